/*
 * Gathers accounts into a vector, has TrialBalanceOf turn them into figures, and prints those
 * figures line by line. The overload that takes the ledger only reads and hands over; the one that
 * takes figures does all the printing, so figures made elsewhere come out in the same layout.
 */
#include "nominal/trial_balance.h"

#include <algorithm>

#include "library/help_line.h"
#include "library/report.h"
#include "library/screen_ops.h"

namespace books {

namespace {

std::vector<std::string> Headings(Context& context) {
  NoteReport(context, "NOMINAL TRIAL BALANCE");
  return {EnlargedTitle(context, context.session.company_name),
          context.session.session_date,
          EnlargedTitle(context, "NOMINAL TRIAL BALANCE"),
          "",
          std::string(79, '-'),
          TrialBalanceHeading(),
          std::string(79, '-')};
}

}  // namespace

void PrintTrialBalance(Context& context, NominalLedger& ledger,
                       TrialBalanceTotals totals_mode) {
  std::vector<Account> accounts;
  const int count = context.session.account_count;
  // A negative count would turn into a huge size, so it is raised to 0 first.
  accounts.reserve(static_cast<std::size_t>(std::max(count, 0)));
  // Account n must land at [n - 1], because TrialBalanceOf takes the number from the position.
  for (int n = 1; n <= count; ++n) accounts.push_back(ledger.ReadAccount(n));
  PrintTrialBalance(context, TrialBalanceOf(context, accounts, totals_mode));
}

void PrintTrialBalance(Context& context, const TrialBalanceFigures& figures) {
  ReportState report;
  StartReport(report, Headings(context), "Y", 60);
  WriteAt(context, 23, 28, "TRIAL BALANCE PRINTING");
  for (const TrialBalanceLine& line : figures.lines)
    PrintReportLine(context, report, TrialBalanceLineText(context, line));
  PrintReportLine(context, report, std::string(80, '-'));
  PrintReportLine(context, report, TrialBalanceTotalText(context, figures));
  PrintReportLine(context, report, std::string(80, '='));
}

}  // namespace books
