/*
 * Shows a list of accounts by page and lets the operator change the rate held in each, line by
 * line. AmendPercentages opens one update and then loops: AskLineNumber returns a line, a page
 * turn or an end, AmendLine writes the new rate through the ledger, and MayEnd decides whether the
 * end is accepted. ScreenState carries the page, the running total and the amended mark between
 * them. The update is committed only on an accepted end.
 */
#include "accountsproduction/percentage_screen.h"

#include <algorithm>

#include "accountsproduction/production_state.h"
#include "books/company_files.h"
#include "books/company_update.h"
#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/screen_ops.h"

namespace books {

namespace {

// Eleven lines from row 11 end on row 21, just above the prompt; a change here or to
// kPercentageRowsPerPage must keep them clear of it.
constexpr int kFirstRow = 11;
constexpr int kPromptRow = 22;
constexpr int kMessageRow = 23;
constexpr int kPageRow = 24;

struct ScreenState {
  Context& context;
  NominalLedger& ledger;
  const PercentageScreen& screen;
  int page = 0;  // from 0
  // Sum of the percentages, started from ShownTotal and read by MayEnd for profit shares only.
  double total = 0;
  bool amended = false;  // a line was written
  int Lines() const { return static_cast<int>(screen.accounts.size()); }
  // Rounds up, so a part-filled page counts: 23 lines give (23 + 10) / 11 = 3 pages, and an empty
  // list gives 0.
  int Pages() const {
    return (Lines() + kPercentageRowsPerPage - 1) / kPercentageRowsPerPage;
  }
};

int RowOfLine(int line) {
  return kFirstRow + (line - 1) % kPercentageRowsPerPage;
}

int PageOfLine(int line) { return (line - 1) / kPercentageRowsPerPage; }

void ShowPage(ScreenState& state) {
  Context& context = state.context;
  // All eleven rows are cleared first, because the last page may have fewer lines than the page it
  // replaces.
  for (int row = kFirstRow; row < kFirstRow + kPercentageRowsPerPage; ++row)
    ClearToEndOfLine(context, row, 1);
  const int first = state.page * kPercentageRowsPerPage + 1;
  // The last page stops at the end of the list: with 14 lines, the second page runs from 12 to 14
  // instead of 22.
  const int last = std::min(state.Lines(), first + kPercentageRowsPerPage - 1);
  for (int line = first; line <= last; ++line) {
    const Account account = state.ledger.ReadAccount(
        state.screen.accounts[static_cast<std::size_t>(line - 1)]);
    const int row = RowOfLine(line);
    WriteAt(context, row, 1, std::to_string(line));
    WriteAt(context, row, 20, account.name.substr(0, 30));
    WriteAt(context, row, 60, FormatMoney(context, account.rate));
  }
  if (state.Pages() > 1) {
    WriteAt(context, kPageRow, 25,
            "Page " + std::to_string(state.page + 1) + " of " +
                std::to_string(state.Pages()) +
                ": press Enter for the next page");
  }
}

void ShowScreen(ScreenState& state) {
  Context& context = state.context;
  ShowScreenHeader(context, kProductionTitle);
  WriteAt(context, 7, state.screen.title_column, state.screen.title);
  WriteAt(context, 9, 1, state.screen.line_word);
  WriteAt(context, 9, 67, "%");
  ShowPage(state);
}

// The shares as shown, each rounded to two decimals with its sign.
double ShownTotal(ScreenState& state) {
  double total = 0;
  for (int account : state.screen.accounts)
    total +=
        RoundedMoney(state.context, state.ledger.ReadAccount(account).rate);
  return total;
}

// Reads a new percentage for `line` and writes it to its account (within
// the screen's update).
void AmendLine(ScreenState& state, int line) {
  Context& context = state.context;
  const int row = RowOfLine(line);
  FormField<AmountCheck> field;
  field.row = row;
  field.column = 60;
  field.width = 5;
  field.help.title = "Percentage of line " + std::to_string(line);
  field.help.takes = {state.screen.shares
                          ? "The partner's share of the profit in per cent, "
                            "e.g. 50 or 33.33; the shares must add up to 100."
                          : "The depreciation rate in per cent a year, e.g. 25 "
                            "or 12.50."};
  field.help.takes.push_back(
      "Digits with two decimals or none, up to 5 characters.");
  field.bell = false;
  field.check = [](const std::string& answer) -> Outcome<AmountCheck> {
    const AmountCheck check = ValidateAmount(answer);
    if (!check.ok)
      return RefusedWith(
          "Percentage: digits with two decimals or none, e.g. 25 or 12.50");
    return check;
  };
  // The value is taken without a test: the field has no answers of its own, so this relies on Ask
  // coming back only with an accepted percentage.
  const AmountCheck check = *Ask(context, field).value;
  WriteAt(context, row, 60, check.display);
  const int n = state.screen.accounts[static_cast<std::size_t>(line - 1)];
  // The whole account is read, changed in its rate alone and written back, so its other fields
  // keep what they held.
  Account account = state.ledger.ReadAccount(n);
  // Must come before the new rate is stored, since the old one is taken out of the total here: 100
  // with a line going from 40 to 35 becomes 95. Small single-precision remainders may stay in the
  // sum; MayEnd rounds them away.
  state.total = state.total - static_cast<double>(account.rate) + check.amount;
  account.rate = static_cast<float>(check.amount);
  state.ledger.WriteAccount(n, account);
  state.amended = true;
}

// Whether "E" may end the screen; says why not when it may not.
bool MayEnd(ScreenState& state) {
  Context& context = state.context;
  if (!state.screen.shares) return true;
  // Shares are compared as shown, at two decimals: single-precision rates
  // such as 33.33 + 33.33 + 33.34 do not add up to exactly 100.
  if (RoundedMoney(context, state.total) == 100.0) {
    // Removes the message that an earlier refused "E" may have left on this row.
    ClearToEndOfLine(context, kMessageRow, 24);
    return true;
  }
  ShowHint(
      context,
      "The shares add up to " +
          FormatMoney(context, state.total)
              .substr(
                  FormatMoney(context, state.total).find_first_not_of(' ')) +
          ", not 100: amend a line first");
  RingBell(context);
  WriteAt(context, kMessageRow, 25, "Total MUST equal 100%");
  RingBell(context);
  return false;
}

// The line number typed at "Enter amendment line number ", 0 for Enter
// alone, -1 for "E"; anything else is refused and asked again.
int AskLineNumber(ScreenState& state, int width) {
  FormField<int> field;
  field.prompt = "Enter amendment line number ";
  field.prompt_column = 25;
  field.row = kPromptRow;
  field.column = 53;
  field.width = width;
  // Enter is listed as an answer of its own so that it can turn the page; the check below would
  // refuse it as no line number.
  field.own_answers = {"E", ""};
  field.help.title = "Enter amendment line number";
  field.help.takes = {"The number of the line to amend, 1 to " +
                      std::to_string(state.Lines()) + "."};
  if (state.Pages() > 1) field.help.enter = "shows the next page of lines";
  field.help.keys = {{"E", state.screen.shares
                               ? "ends the screen once the shares add up to 100"
                               : "ends the screen"}};
  field.bell = false;
  field.check = [&state](const std::string& answer) -> Outcome<int> {
    const int line = CheckDigits(answer) ? std::stoi(answer) : 0;
    if (line < 1 || line > state.Lines())
      return RefusedWith("Line number: 1 to " + std::to_string(state.Lines()) +
                         ", or E to end");
    return line;
  };
  const FieldAnswer<int> answer = Ask(state.context, field);
  if (answer.value) return *answer.value;
  return answer.Is("E") ? -1 : 0;
}

}  // namespace

// The step must be above 0, or the loop would not move on. From 41 to 52 by 4 gives 41, 45 and 49;
// a first account below 1, or a last one below the first, gives an empty list.
std::vector<int> EveryNthAccount(int first, int last, int step) {
  std::vector<int> accounts;
  if (first < 1) return accounts;
  for (int account = first; account <= last; account += step)
    accounts.push_back(account);
  return accounts;
}

bool AmendPercentages(Context& context, NominalLedger& ledger,
                      const PercentageScreen& screen) {
  ScreenState state{context, ledger, screen};
  // The screen's amendments reach the account file together when it is
  // left: a stop part way leaves every rate as it was, and profit shares
  // that do not add up to 100 are never stored.
  CompanyUpdate update(context,
                       screen.shares ? "profit shares" : "depreciation rates",
                       {LedgerPart(ledger)}, PrintPolicy::kAtOnce);
  ShowScreen(state);
  if (screen.shares) state.total = ShownTotal(state);
  // Two characters hold line numbers up to 99; longer lists need a third.
  const int width = state.Lines() > 99 ? 3 : 2;
  for (;;) {
    const int line = AskLineNumber(state, width);
    // A refused end goes back to the question with the update still open, so the amendments made
    // so far are kept and can be put right.
    if (line < 0) {
      if (!MayEnd(state)) continue;
      update.Commit();
      return state.amended;
    }
    if (line == 0) {
      // Enter alone turns the page, where there is more than one.
      if (state.Pages() > 1) {
        // The last page is followed by the first again.
        state.page = (state.page + 1) % state.Pages();
        ShowPage(state);
      }
      continue;
    }
    if (PageOfLine(line) != state.page) {
      state.page = PageOfLine(line);
      ShowPage(state);
    }
    AmendLine(state, line);
  }
}

}  // namespace books
