/*
 * Draws the run on the entry screen from the state held in PostingProgram. ShowPage clears
 * everything below the headings, redraws the totals and then the page's lines; ShowTotals can also
 * be called alone when only the sums have changed. None of these routines changes the lines or
 * totals, and ShowPage alone writes to the run, recording the current page.
 */
#include "postingrun/run_screen.h"

#include <algorithm>
#include <cstdio>

#include "library/entry_checks.h"
#include "library/field_input.h"
#include "library/money_format.h"
#include "library/screen_ops.h"

namespace books {
namespace {

// An amount in the form #######.##.
std::string AmountColumn(double amount) {
  // 1234.5 becomes three spaces and 1234.50. The width is a minimum, so a longer amount is not cut
  // but runs on to the right.
  char text[32];
  std::snprintf(text, sizeof text, "%10.2f", amount);
  return text;
}

// Account, reference and amount stand 0, 8 and 16 columns from `column`, so a debit side at 20
// uses 20, 28 and 36, under its headings.
void ShowSide(Context& context, int row, int column, int account,
              const std::string& reference, double amount) {
  WriteAt(context, row, column, NumericPrintForm(account));
  WriteAt(context, row, column + 8, reference);
  WriteAt(context, row, column + 16, AmountColumn(amount));
}

}  // namespace

std::string FieldAt(Context& context, int row, int column, int width,
                    bool keep) {
  AT(context, row, column);
  return InputField(context, width,
                    keep ? PreRead::kKeepOnEnter : PreRead::kOff);
}

void ShowRunHeadings(Context& context) {
  SetColours(context, Scheme::kTitle);
  WriteAt(context, 5, 1,
          "Line     Date       Acc.    Ref.        "
          "Debit        Acc.    Ref.        Credit");
  SetColours(context, Scheme::kNormal);
}

void ShowTotals(PostingProgram& program) {
  Context& context = program.context;
  const PostingRun& run = program.run;
  WriteAt(context, 24, 3, "DEBITS =" + FormatMoney(context, run.debit_total));
  WriteAt(context, 24, 30,
          "CREDITS =" + FormatMoney(context, run.credit_total));
  WriteAt(context, 24, 55,
          "DIFFERENCE =" +
              FormatMoney(context, run.debit_total - run.credit_total));
}

void ShowPage(PostingProgram& program, int page) {
  Context& context = program.context;
  PostingRun& run = program.run;
  run.current_page = page;
  // This also wipes the totals on row 24, so ShowTotals has to come after it.
  ClearToEndOfScreen(context, 6, 1);
  ShowTotals(program);
  const int first = kLinesPerPage * (page - 1) + 1;
  const int last = std::min(kLinesPerPage * page, run.line_count);
  for (int line = first; line <= last; ++line) {
    const int row = 7 + (line - first);
    const RunLine& l = run.lines[line];
    WriteAt(context, row, 1, NumericPrintForm(line));
    if (l.date == 0) continue;
    WriteAt(context, row, 8, DateToText(l.date));
    if (l.debit_account != 0)
      ShowSide(context, row, 20, l.debit_account, l.debit_reference,
               l.debit_amount);
    if (l.credit_account != 0)
      ShowSide(context, row, 53, l.credit_account, l.credit_reference,
               l.credit_amount);
  }
}

}  // namespace books
