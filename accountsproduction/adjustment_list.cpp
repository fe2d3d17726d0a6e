/*
 * Posts the closing values as double entries and then prints the list of them. PostAdjustments
 * goes through state.lines twice: first PostLeg writes both legs to the ledger and adds them to
 * the work file in memory, then, after the commit, the same lines are printed. The ledger and the
 * work file's text share one CompanyUpdate, so the record has to be encoded after the last leg and
 * before Commit.
 */
#include "accountsproduction/adjustment_list.h"

#include "accountsproduction/closing_items.h"
#include "books/company_files.h"
#include "books/company_update.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/numeric_text.h"
#include "library/report.h"
#include "library/screen_ops.h"

namespace books {

namespace {

void PrintListHeading(Context& context) {
  PrintLine(context, context.session.printer_new_page +
                         EnlargedTitle(context, context.session.company_name));
  PrintLine(context, context.session.session_date);
  NoteReport(context, "ACCOUNTS PRODUCTION ADJUSTMENTS");
  PrintLine(context, EnlargedTitle(context, "ACCOUNTS PRODUCTION ADJUSTMENTS"));
  PrintLine(context, "");
  PrintLine(context, std::string(79, '-'));
  PrintLine(context,
            "LINE        TYPE             DEBIT A/C         CREDIT A/C"
            "          AMOUNT");
  PrintLine(context, std::string(79, '-'));
}

// Posts one leg and records it in the work file.
void PostLeg(ProductionState& state, int account, int other, double amount) {
  const float date = state.context.session.session_date_number;
  const std::string reference = ContraReference(other);
  state.ledger.PostToAccount(account, date, reference, amount);
  state.work_file.postings.push_back(
      YearEndPosting{account, date, reference, amount});
}

}  // namespace

void PostAdjustments(ProductionState& state) {
  Context& context = state.context;
  if (state.lines.empty()) return;
  WriteAt(context, 23, 28, "POSTING TO NOMINAL");
  // The postings and the work file's record of them go in together, and
  // the list is printed from what has been posted.
  CompanyUpdate update(context, "adjustments posting",
                       {LedgerPart(state.ledger)}, PrintPolicy::kAtOnce);
  for (const AdjustmentLine& line : state.lines) {
    // A line of zero or less posts nothing, but still appears on the list as cancelled.
    if (line.amount <= 0) continue;
    PostLeg(state, line.debit_account, line.credit_account, line.amount);
    // The credit is the same amount negated, so the two legs add up to zero: 150.00 and -150.00.
    PostLeg(state, line.credit_account, line.debit_account, -line.amount);
  }
  update.ReplaceText(YearEndFilePath(context.session),
                     EncodeYearEndFile(state.work_file));
  update.Commit();
  PrintListHeading(context);
  double total = 0;
  int number = 0;
  for (const AdjustmentLine& line : state.lines) {
    PrintLineBuffer text;
    // Cancelled lines take a number too, which keeps the numbering in step with state.lines.
    text.Put(1, NumericPrintForm(++number))
        .Put(7, ClosingItemNumber(line.item).type_name)
        .Put(32, NumericPrintForm(line.debit_account))
        .Put(51, NumericPrintForm(line.credit_account));
    if (line.amount > 0) {
      // Only posted lines count, so the total equals the debits posted above.
      total += line.amount;
      text.Put(62, "  " + FormatMoney(context, line.amount));
    } else {
      text.Put(62, "** CANCELLED **");
    }
    PrintLine(context, text.Text());
  }
  PrintLine(context, std::string(79, '-'));
  PrintLineBuffer total_line;
  total_line.Put(1, "          TOTAL").Put(64, FormatMoney(context, total));
  PrintLine(context, total_line.Text());
  PrintLine(context, std::string(79, '-'));
}

}  // namespace books
