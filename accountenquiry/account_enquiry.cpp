/*
 * Shows one nominal account at a time and lets the operator scroll, search and print its postings.
 * RunAccountEnquiry loops: ChooseAccount gives a number, ReadLedger takes a fresh snapshot, and
 * ShowAccount runs the key loop on an AccountShown filled from it. That struct and a ScrollWindow
 * are the state which the drawing and finding functions share; the window counts list lines, which
 * run one ahead of the posting indexes. ShowAccount hands back a Next to say whether to choose
 * again or to go through Leave, which does not return.
 */
#include "accountenquiry/account_enquiry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accountenquiry/posting_search.h"
#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/numeric_text.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/scroll_keys.h"
#include "library/scroll_window.h"
#include "nominal/account_help.h"
#include "nominal/ledger_sheet.h"
#include "nominal/ledger_snapshot.h"
#include "storage/file_lock.h"

namespace books {
namespace {

constexpr char kTitle[] = "NOMINAL ACCOUNT ENQUIRY";
// The account file is held open under this number only for the read.
constexpr int kReadFile = 1;
constexpr int kAccountRow = 6;
constexpr int kHeadingRow = 7;
constexpr int kFirstLineRow = 8;
// The list fills rows 8 to 21, so kFirstLineRow + kLineRows must come to kRuleRow (8 + 14 = 22);
// one row more would draw over the rule.
constexpr int kLineRows = 14;
constexpr int kRuleRow = 22;
constexpr int kStatusRow = 23;
constexpr int kLegendRow = 24;
constexpr char kLegend[] =
    "PgUp PgDn cursor T=Top L=Last F=Find N=Next P=Print A=Account E=End";
// Shown for a key that ShowAccount has no branch for, so it has to change along with those
// branches.
constexpr char kKeysTaken[] =
    "Keys here: cursor keys, PgUp, PgDn, T, L scroll; F finds, N finds the "
    "next; P prints; A; E";

// One account as read: its record and its postings, first to last. Line 0
// of the screen's list is the balance brought forward, line i + 1 posting
// i.
struct AccountShown {
  // Counted from 1, unlike the vector of accounts it is looked up in.
  int n = 0;
  Account account;
  std::vector<Posting> postings;
  std::optional<int> found;  // the posting last found
  // Kept after a find so that N can repeat it; empty until F has been given an answer.
  std::optional<PostingSearch> search;
};

// RunAccountEnquiry relies on this not returning: it reads the chosen number straight after
// testing that there is one.
[[noreturn]] void Leave(Context& context) {
  context.platform.files.CloseAll();
  TransferTo(context, LGMENU);
}

// The ledger as it stands now: read again for every account chosen, so
// that what another terminal has posted meanwhile is shown.
LedgerSnapshot ReadLedger(Context& context) {
  LedgerSnapshotRead read =
      ReadLedgerSnapshot(context.platform.files, kReadFile, context.session,
                         kLockPatience, SnapshotPostings::kAsStored);
  // RefuseToStart does not come back, so the return below is reached only with a snapshot that was
  // read.
  if (!read.ok)
    RefuseToStart(context, kTitle,
                  "The ledger cannot be shown:\n" + read.reason +
                      ".\nNothing has been changed.",
                  LGMENU);
  // The snapshot is a member of a local, which a plain return would copy; the move avoids that for
  // a whole ledger.
  return std::move(read.snapshot);
}

// The names of F1's list, read only when it is shown: the ledger is read
// whole once the account is chosen, not for the question too.
std::vector<std::string> AccountNamesNow(Context& context) {
  const LedgerSnapshotRead read =
      ReadLedgerSnapshot(context.platform.files, kReadFile, context.session,
                         kLockPatience, SnapshotPostings::kAsStored);
  // A failed read becomes the single line of the list, where ReadLedger would end the enquiry.
  if (!read.ok) return {"The accounts cannot be listed: " + read.reason};
  return AccountChoices(read.snapshot.image.accounts, 1,
                        context.session.account_count);
}

// "Account number ? ": the account chosen, or none to leave.
std::optional<int> ChooseAccount(Context& context) {
  ShowScreenHeader(context, kTitle);
  const int count = context.session.account_count;
  FormField<int> field;
  field.prompt = "Account number ? ";
  field.prompt_column = 20;
  field.row = 8;
  field.column = 37;
  field.width = 3;
  field.name = "Account number";
  field.takes = "an account number, " + AccountRange(1, count);
  field.check = [count](const std::string& answer) -> Outcome<int> {
    // The digit test has to come first, because std::stoi throws on text that does not start with
    // a number.
    if (!CheckDigits(answer) || std::stoi(answer) < 1 ||
        std::stoi(answer) > count)
      return RefusedWith(AccountRefusal(count, answer));
    return std::stoi(answer);
  };
  field.own_answers = {"E", ""};
  const std::vector<Account> none;
  field.help = AccountFieldHelp(none, "Account number ?", 1, count);
  field.help.choices = [&context] { return AccountNamesNow(context); };
  field.help.enter = "returns to the menu";
  field.help.keys = {{"E", "returns to the menu"}};
  const FieldAnswer<int> answer = Ask(context, field);
  // E and an empty answer carry no value, and that is what tells the caller to leave.
  if (!answer.value) return std::nullopt;
  return *answer.value;
}

std::string Trimmed(std::string text) {
  // Text that is all blanks comes out empty: find_last_not_of gives npos, npos + 1 wraps to 0, and
  // everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// A line of the list in the ledger sheet's columns.
std::string ListLine(Context& context, const AccountShown& shown, int index) {
  PrintLineBuffer line(0);
  if (index == 0)
    return line.Put(1, "          BROUGHT FORWARD")
        .Put(60, FormatMoneySigned(context, shown.account.brought_forward))
        .Text();
  const Posting& posting = shown.postings[static_cast<std::size_t>(index - 1)];
  line.Put(1, DateToText(posting.date)).Put(12, posting.reference);
  // The column tells the side: debits start at 26, credits at 40, and a zero amount counts as a
  // debit.
  line.Put(posting.amount >= 0 ? 26 : 40, FormatMoney(context, posting.amount));
  line.Put(60, FormatMoneySigned(context, posting.running_balance));
  return line.Text();
}

void DrawLines(Context& context, const AccountShown& shown,
               const ScrollWindow& window) {
  // Goes by screen rows, not by postings, so that rows past the end of the list are blanked: three
  // postings make four lines, and the other ten of the 14 rows are cleared.
  for (int i = 0; i < window.Rows(); ++i) {
    const int row = window.FirstRow() + i;
    const int index = window.Top() + i;
    if (index >= window.Count()) {
      ClearToEndOfLine(context, row, 1);
      continue;
    }
    // The line and the blanks after it in one write, as a page key redraws
    // every row.
    std::string line = ListLine(context, shown, index);
    line.resize(79, ' ');
    const bool found = shown.found && *shown.found + 1 == index;
    if (found) SetColours(context, Scheme::kReverse);
    WriteAt(context, row, 1, line);
    if (found) SetColours(context, Scheme::kNormal);
  }
  const std::string position = window.Position();
  // Dashes, one blank and the position together fill 79 columns: a position of 12 characters
  // leaves 66 dashes.
  WriteAt(context, kRuleRow, 1,
          std::string(79 - position.size() - 1, '-') + " " + position);
}

void ShowStatus(Context& context, const std::string& text) {
  // Cleared first, as a shorter text would otherwise leave the tail of the one before it.
  ClearToEndOfLine(context, kStatusRow, 1);
  WriteAt(context, kStatusRow, 1, text.substr(0, 79));
}

std::string PostingCount(const AccountShown& shown) {
  const std::size_t count = shown.postings.size();
  if (count == 0) return "No postings since the month end";
  return std::to_string(count) + (count == 1 ? " posting" : " postings") +
         " since the month end";
}

void DrawScreen(Context& context, const AccountShown& shown,
                const ScrollWindow& window) {
  ShowScreenHeader(context, kTitle);
  WriteAt(context, kAccountRow, 1,
          "Account" + NumericPrintForm(shown.n) + " " +
              Trimmed(shown.account.name));
  WriteAt(context, kAccountRow, 50,
          "Balance " + FormatMoneySigned(context, shown.account.balance));
  SetColours(context, Scheme::kTitle);
  WriteAt(context, kHeadingRow, 1,
          "  DATE    REFERENCE           DEBIT        CREDIT             "
          "BALANCE");
  SetColours(context, Scheme::kNormal);
  DrawLines(context, shown, window);
  ShowStatus(context, PostingCount(shown));
  WriteAt(context, kLegendRow, 1, kLegend);
}

// Needs shown.found to be set. Postings are counted from 1 for the operator, so index 4 of 12
// reads "Found posting 5 of 12".
std::string FoundWords(Context& context, const AccountShown& shown) {
  const int i = *shown.found;
  const Posting& posting = shown.postings[static_cast<std::size_t>(i)];
  std::string amount = FormatMoney(context, posting.amount);
  amount.erase(0, amount.find_first_not_of(' '));
  return "Found posting " + std::to_string(i + 1) + " of " +
         std::to_string(shown.postings.size()) + ": " +
         DateToText(posting.date) + " " + Trimmed(posting.reference) + " " +
         amount + (posting.amount < 0 ? " Cr" : " Dr");
}

// Finds from the posting after the one last found, or from the first
// shown; the posting found is put at the top and marked.
void FindNext(Context& context, AccountShown& shown, ScrollWindow& window) {
  const int from =
      shown.found ? *shown.found + 1 : std::max(window.Top() - 1, 0);
  const std::optional<int> found =
      FindPosting(shown.postings, *shown.search, from);
  if (!found) {
    // The window and shown.found stay as they were, so pressing N again searches the same stretch;
    // the search does not wrap round to the first posting.
    RefuseAnswer(context,
                 "No posting " +
                     std::string(from == 0 ? "" : "after this one ") +
                     "has \"" + shown.search->text + "\" in its reference" +
                     (shown.search->amount ? " or as its amount" : ""));
    return;
  }
  shown.found = *found;
  // The window must move before the lines are drawn, and the status comes from the new
  // shown.found.
  window.ShowFrom(*found + 1);
  DrawLines(context, shown, window);
  ShowStatus(context, FoundWords(context, shown));
}

// A new search leaves shown.found alone, so it too goes on from the posting last found, even when
// its text is different.
void AskAndFind(Context& context, AccountShown& shown, ScrollWindow& window) {
  ClearToEndOfLine(context, kStatusRow, 1);
  WriteAt(context, kStatusRow, 1, "Find reference text or amount ? ");
  FieldHelp help;
  help.title = "Find reference text or amount ?";
  help.takes = {
      "A text that the reference holds (upper and lower case alike), or an "
      "amount: 25.00 finds a debit or a credit of 25.00, -25.00 a credit.",
      "The search starts after the posting last found."};
  help.enter = "finds nothing and goes back";
  SetFieldHelp(context, help);
  const std::optional<PostingSearch> search =
      SearchFor(InputField(context, 10));
  // The question was asked on the status row, so the row gets its usual text back whatever the
  // answer; a successful find then writes over it.
  ShowStatus(context,
             shown.found ? FoundWords(context, shown) : PostingCount(shown));
  // A blank answer leaves the earlier search in place, and N still repeats that one.
  if (!search) return;
  shown.search = search;
  FindNext(context, shown, window);
}

FieldHelp ScreenKeys() {
  FieldHelp help;
  help.title = kTitle;
  help.takes = {
      "One key. The account is shown as the ledger stood when it was "
      "chosen; A chooses it, or another, again."};
  help.keys = {{"Up, Down", "moves one line"},
               {"PgUp, PgDn", "moves one screen"},
               {"T, L", "goes to the top, or to the last posting"},
               {"F", "finds a posting by its reference or amount"},
               {"N", "finds the next posting the same way"},
               {"P", "prints the account's ledger sheet"},
               {"A", "chooses an account"},
               {"E", "returns to the menu"}};
  return help;
}

enum class Next { kChooseAccount, kLeave };

Next ShowAccount(Context& context, AccountShown& shown) {
  ScrollWindow window(kFirstLineRow, kLineRows);
  // One more than the postings, for the balance brought forward; an account without postings still
  // has one line to show.
  window.SetCount(static_cast<int>(shown.postings.size()) + 1);
  DrawScreen(context, shown, window);
  // The redraw captures by reference, so it draws the window and the found mark as they are at the
  // time of the key.
  const ScrollKeys keys{[&] { DrawLines(context, shown, window); },
                        std::make_shared<const FieldHelp>(ScreenKeys()),
                        kLegendRow, 79};
  for (;;) {
    const int key = NextKeyAfterScrolling(context, window, keys);
    // Only a to z are folded to capitals ('f', 102, becomes 70, 'F'); other key codes pass through
    // unchanged.
    const int upper = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    if (upper == 'T' || upper == 'L') {
      if (upper == 'T') window.ShowFrom(0);
      if (upper == 'L') window.ShowLast();
      DrawLines(context, shown, window);
    } else if (upper == 'F') {
      AskAndFind(context, shown, window);
    } else if (upper == 'N') {
      if (shown.search)
        FindNext(context, shown, window);
      else
        RefuseAnswer(context, "Nothing to find again yet: F finds a posting");
    } else if (upper == 'P') {
      // Prints from the postings already in memory, so the sheet agrees with the screen even if
      // the ledger has moved on.
      PrintLedgerSheet(context, shown.n, shown.account, shown.postings);
      EndPrintRun(context);
      // Draws everything again, with the posting count on the status row; a posting found earlier
      // keeps its mark.
      DrawScreen(context, shown, window);
    } else if (upper == 'A') {
      return Next::kChooseAccount;
    } else if (upper == 'E') {
      return Next::kLeave;
    } else {
      RefuseAnswer(context, kKeysTaken);
    }
  }
}

}  // namespace

void RunAccountEnquiry(Context& context) {
  ProgramStart(context);
  ShowScreenHeader(context, kTitle);
  for (;;) {
    const std::optional<int> n = ChooseAccount(context);
    if (!n) Leave(context);
    // Read once the account is chosen, as the ledger stands then.
    const LedgerSnapshot ledger = ReadLedger(context);
    // Made anew on each pass, so neither the search nor the found posting carries over to the next
    // account.
    AccountShown shown;
    shown.n = *n;
    // ChooseAccount has checked the number against 1 to account_count; account 1 is accounts[0].
    shown.account = ledger.image.accounts[static_cast<std::size_t>(*n - 1)];
    shown.postings = AccountChain(ledger, shown.account);
    if (ShowAccount(context, shown) == Next::kLeave) Leave(context);
  }
}

}  // namespace books
