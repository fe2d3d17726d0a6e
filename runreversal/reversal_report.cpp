/*
 * Lays out the report of a reversal line by line, either to the printer or into a string.
 * PrintReversalReport does the layout for both; ReversalReportText runs it between Begin and End
 * of a print and takes the text back. Heading, lines and totals share fixed columns, so a change
 * to one needs the same change in the others.
 */
#include "runreversal/reversal_report.h"

#include "library/entry_checks.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/numeric_text.h"
#include "library/print_policy.h"
#include "library/report.h"

namespace books {
namespace {

void PrintHeading(Context& context) {
  PrintNewPage(context);
  PrintLine(context, EnlargedTitle(context, context.session.company_name));
  PrintLine(context, context.session.session_date);
  NoteReport(context, "NOMINAL POSTINGS");
  PrintLine(context, EnlargedTitle(context, "NOMINAL POSTINGS"));
  PrintLine(context, "");
  PrintLine(context, std::string(79, '-'));
  PrintLine(context,
            "Line     Date       Acc.    Ref.        Debit        Acc"
            "     Ref         Credit");
  PrintLine(context, std::string(79, '-'));
}

// A side whose account is 0 is left blank, so a line made of a single leg shows only its debit or
// its credit half.
std::string LineText(Context& context, int number, const ReportedLine& line) {
  PrintLineBuffer out(0);
  out.Put(1, NumericPrintForm(number)).Put(8, DateToText(line.date));
  if (line.debit_account != 0)
    out.Put(20, NumericPrintForm(line.debit_account))
        .Put(28, line.debit_reference)
        .Put(36, FormatMoney(context, line.debit_amount));
  if (line.credit_account != 0)
    out.Put(53, NumericPrintForm(line.credit_account))
        .Put(61, line.credit_reference)
        .Put(69, FormatMoney(context, line.credit_amount));
  return out.Text();
}

}  // namespace

void PrintReversalReport(Context& context,
                         const std::vector<ReportedLine>& lines,
                         const std::string& narrative) {
  PrintHeading(context);
  double debits = 0;
  double credits = 0;
  int number = 0;
  // Lines are numbered from 1 in the order given, and the totals are summed from the same amounts
  // that are printed.
  for (const ReportedLine& line : lines) {
    PrintLine(context, LineText(context, ++number, line));
    debits += line.debit_amount;
    credits += line.credit_amount;
  }
  PrintLine(context, std::string(79, '-'));
  // Columns 36 and 69 are those of the two amounts in LineText.
  PrintLine(context, PrintLineBuffer(0)
                         .Put(1, "POSTING TOTALS")
                         .Put(36, FormatMoney(context, debits))
                         .Put(69, FormatMoney(context, credits))
                         .Text());
  PrintLine(context, std::string(79, '='));
  PrintLine(context, "");
  PrintLine(context, narrative);
}

std::string ReversalReportText(Context& context,
                               const std::vector<ReportedLine>& lines,
                               const std::string& narrative) {
  // Made ahead of the printing: the report is not yet on its way.
  const std::vector<std::string> printed = context.reports_printed;
  // End must be given the place that Begin returned.
  const int place = context.print.Begin(PrintPolicy::kHeldUntilCommit,
                                        context.platform.printer);
  PrintReversalReport(context, lines, narrative);
  std::string text = context.print.End(place);
  // Making the text must not count as a printed report, so the list goes back to what it was
  // before the layout ran.
  context.reports_printed = printed;
  return text;
}

}  // namespace books
