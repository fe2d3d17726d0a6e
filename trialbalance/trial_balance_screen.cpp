/*
 * Shows the trial balance in a scrolling window and answers single keys until the operator ends.
 * RunTrialBalanceScreen reads a snapshot of the ledger, works out the figures and any disagreement
 * once, and keeps them in a Shown. Drawing, going to an account and printing all work from that
 * Shown, so they agree with each other even if the ledger changes meanwhile. The ScrollWindow
 * holds the one thing that changes, the position in the lines.
 */
#include "trialbalance/trial_balance_screen.h"

#include <memory>
#include <string>
#include <vector>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/scroll_keys.h"
#include "library/scroll_window.h"
#include "nominal/account_help.h"
#include "nominal/ledger_snapshot.h"
#include "nominal/trial_balance.h"
#include "storage/file_lock.h"

namespace books {
namespace {

constexpr char kTitle[] = "NOMINAL TRIAL BALANCE";
// The account file is held open under this number only for the read.
constexpr int kReadFile = 1;
// The lines fill rows 7 to 19 (7 + 13 - 1), ending just above the rule on row 20; a change to one
// of these rows has to keep them apart.
constexpr int kFirstLineRow = 7;
constexpr int kLineRows = 13;
constexpr int kRuleRow = 20;
constexpr int kTotalRow = 21;
constexpr int kAgreementRow = 22;
constexpr int kLegendRow = 24;
constexpr char kLegend[] =
    "Cursor keys, PgUp, PgDn scroll   A=Go to account   P=Print   E=End";
constexpr char kKeysTaken[] =
    "Keys here: cursor keys and PgUp/PgDn scroll, A goes to an account, P "
    "prints, E ends";

// Filled once at the start and only read afterwards. An empty disagreement means the totals agree;
// otherwise it must hold at least two texts, as DrawScreen shows the first two.
struct Shown {
  std::vector<Account> accounts;
  TrialBalanceFigures figures;
  std::vector<std::string> disagreement;
};

// The key loop has no exit of its own, so this transfer is what ends the screen.
void Leave(Context& context) {
  context.platform.files.CloseAll();
  TransferTo(context, LGMENU);
}

std::string Fitted(const std::string& text) {
  return text.size() > 79 ? text.substr(0, 79) : text;
}

void DrawLines(Context& context, const Shown& shown,
               const ScrollWindow& window) {
  for (int i = 0; i < window.Rows(); ++i) {
    const int row = window.FirstRow() + i;
    // Cleared even when no line follows, so that rows past the end of the list do not keep text
    // from the previous position.
    ClearToEndOfLine(context, row, 1);
    const int index = window.Top() + i;
    if (index < window.Count())
      WriteAt(
          context, row, 1,
          Fitted(TrialBalanceLineText(
              context, shown.figures.lines[static_cast<std::size_t>(index)])));
  }
  const std::string position = window.Position();
  // Dashes, a space and the position fill 79 columns: a position of 12 characters gets 66 dashes.
  // It may have at most 78 characters, since the subtraction is unsigned.
  WriteAt(context, kRuleRow, 1,
          std::string(79 - position.size() - 1, '-') + " " + position);
}

void DrawScreen(Context& context, const Shown& shown,
                const ScrollWindow& window) {
  ShowScreenHeader(context, kTitle);
  SetColours(context, Scheme::kTitle);
  WriteAt(context, 6, 1, Fitted(TrialBalanceHeading()));
  SetColours(context, Scheme::kNormal);
  DrawLines(context, shown, window);
  WriteAt(context, kTotalRow, 1,
          Fitted(TrialBalanceTotalText(context, shown.figures)));
  if (shown.disagreement.empty()) {
    WriteAt(context, kAgreementRow, 1, "The debit and credit totals agree");
  } else {
    SetColours(context, Scheme::kReverse);
    WriteAt(context, kAgreementRow, 1, Fitted(shown.disagreement[0]));
    SetColours(context, Scheme::kNormal);
    WriteAt(context, kAgreementRow + 1, 1, Fitted(shown.disagreement[1]));
  }
  WriteAt(context, kLegendRow, 1, kLegend);
}

// "Go to account": the first line from account n on is put at the top.
void GoToAccount(Context& context, const Shown& shown, ScrollWindow& window) {
  const int count = context.session.account_count;
  for (;;) {
    ClearToEndOfLine(context, kLegendRow, 1);
    WriteAt(context, kLegendRow, 1, "Go to account number ? ");
    FieldHelp help =
        AccountFieldHelp(shown.accounts, "Go to account number ?", 1, count);
    help.enter = "goes back to the trial balance";
    help.keys = {{"E", "goes back to the trial balance"}};
    SetFieldHelp(context, help);
    const std::string answer = InputField(context, 3);
    if (answer.empty() || answer == "E") break;
    // The digit check comes first because std::stoi throws on text that does not start with a
    // number. A refused answer goes round again, with the prompt drawn afresh.
    if (!CheckDigits(answer) || std::stoi(answer) < 1 ||
        std::stoi(answer) > count) {
      RefuseAnswer(context, AccountRefusal(count, answer));
      continue;
    }
    const int n = std::stoi(answer);
    const std::vector<TrialBalanceLine>& lines = shown.figures.lines;
    int index = 0;
    // Relies on the lines being in ascending account order. With lines for accounts 10, 20 and 35,
    // asking for 20 stops at index 1, and 25 stops at index 2, account 35.
    while (index < static_cast<int>(lines.size()) &&
           lines[static_cast<std::size_t>(index)].account < n)
      ++index;
    window.ShowFrom(index);
    // The end test has to come first: past the last account, index equals the size and there is no
    // line to look at.
    if (index == static_cast<int>(lines.size()) ||
        lines[static_cast<std::size_t>(index)].account != n)
      ShowHint(context, "Account " + std::to_string(n) +
                            " has no balance to show; the accounts after it "
                            "are shown");
    break;
  }
  ClearToEndOfLine(context, kLegendRow, 1);
  WriteAt(context, kLegendRow, 1, kLegend);
  DrawLines(context, shown, window);
}

// Prints the figures already in memory, so the pages match the screen, then draws the whole screen
// again to replace whatever the print run left on it.
void Print(Context& context, const Shown& shown, const ScrollWindow& window) {
  PrintTrialBalance(context, shown.figures);
  EndPrintRun(context);
  DrawScreen(context, shown, window);
}

// These texts have to be kept in step with the keys that the loop in RunTrialBalanceScreen
// answers.
FieldHelp ScreenKeys() {
  FieldHelp help;
  help.title = kTitle;
  help.takes = {
      "One key. The trial balance is the ledger as it stood when this "
      "screen was opened."};
  help.keys = {{"Up, Down", "moves one line"},
               {"PgUp, PgDn", "moves one screen"},
               {"A", "goes to an account by its number"},
               {"P", "prints the trial balance on report pages"},
               {"E", "returns to the menu"}};
  return help;
}

}  // namespace

void RunTrialBalanceScreen(Context& context) {
  ProgramStart(context);
  ShowScreenHeader(context, kTitle);
  LedgerSnapshotRead read =
      ReadLedgerSnapshot(context.platform.files, kReadFile, context.session,
                         kLockPatience, SnapshotPostings::kAsStored);
  // Everything below uses the snapshot, so a failed read must go no further than this.
  if (!read.ok)
    RefuseToStart(context, kTitle,
                  "The trial balance cannot be shown:\n" + read.reason +
                      ".\nNothing has been changed.",
                  LGMENU);
  Shown shown;
  // Only the accounts are moved out; the snapshot's findings are still needed for the disagreement
  // below.
  shown.accounts = std::move(read.snapshot.image.accounts);
  shown.figures =
      TrialBalanceOf(context, shown.accounts, TrialBalanceTotals::kAsPrinted);
  shown.disagreement =
      TotalsDisagreement(context, shown.figures, read.snapshot.findings);
  ScrollWindow window(kFirstLineRow, kLineRows);
  window.SetCount(static_cast<int>(shown.figures.lines.size()));
  DrawScreen(context, shown, window);
  // The redraw function holds references to shown and window, so both must outlive the keys.
  const ScrollKeys keys{[&] { DrawLines(context, shown, window); },
                        std::make_shared<const FieldHelp>(ScreenKeys()),
                        kLegendRow, 79};
  for (;;) {
    const int key = NextKeyAfterScrolling(context, window, keys);
    if (key == 'E' || key == 'e') {
      Leave(context);
    } else if (key == 'P' || key == 'p') {
      Print(context, shown, window);
    } else if (key == 'A' || key == 'a') {
      GoToAccount(context, shown, window);
    } else {
      RefuseAnswer(context, kKeysTaken);
    }
  }
}

}  // namespace books
