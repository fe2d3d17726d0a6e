/*
 * Prints the trial balance in one pass over the accounts: each is read, put in the debit or credit
 * column by the sign of its balance, and added to that column's total as it is printed. An account
 * left out as near zero adds nothing to the totals either. The totals are complete only after the
 * loop, when the closing lines print them.
 */
#include "nominal/trial_balance.h"

#include "library/help_line.h"
#include "library/money_format.h"
#include "library/report.h"
#include "library/screen_ops.h"

namespace books {

namespace {

constexpr double kShownLimit = 0.009;

std::vector<std::string> Headings(Context& context) {
  NoteReport(context, "NOMINAL TRIAL BALANCE");
  return {EnlargedTitle(context, context.session.company_name),
          context.session.session_date,
          EnlargedTitle(context, "NOMINAL TRIAL BALANCE"),
          "",
          std::string(79, '-'),
          "       ACCOUNT                               DEBIT              "
          "CREDIT",
          std::string(79, '-')};
}

// "[" in column 2, the number and "]", five places at most.
std::string BracketedNumber(int account) {
  // Account 1234 gives "[1234]", cut to "[1234" so that it ends in column 6, clear of the name in
  // column 8.
  return ("[" + std::to_string(account) + "]").substr(0, 5);
}

// Balances are added with their sign, so credit is zero or negative.
struct Totals {
  double debit = 0;
  double credit = 0;
};

void PrintAccountLine(Context& context, ReportState& report,
                      const Account& account, int n, TrialBalanceTotals mode,
                      Totals& totals) {
  const double balance = account.balance;
  const bool credit = balance < -kShownLimit;
  if (!credit && balance <= kShownLimit) return;
  PrintLineBuffer line;
  line.Put(2, BracketedNumber(n)).Put(8, account.name.substr(0, 30));
  line.Put(credit ? 61 : 41, FormatMoney(context, balance));
  // Three balances of 0.014 add 0.03 as printed and 0.042 as held; only the first agrees with the
  // column on paper.
  const double added = mode == TrialBalanceTotals::kAsPrinted
                           ? RoundedMoney(context, balance)
                           : balance;
  (credit ? totals.credit : totals.debit) += added;
  PrintReportLine(context, report, line.Text());
}

}  // namespace

void PrintTrialBalance(Context& context, NominalLedger& ledger,
                       TrialBalanceTotals totals_mode) {
  ReportState report;
  StartReport(report, Headings(context), "Y", 60);
  WriteAt(context, 23, 28, "TRIAL BALANCE PRINTING");
  Totals totals;
  const int count = context.session.account_count;
  for (int n = 1; n <= count; ++n) {
    PrintAccountLine(context, report, ledger.ReadAccount(n), n, totals_mode,
                     totals);
  }
  PrintReportLine(context, report, std::string(80, '-'));
  PrintLineBuffer line;
  line.Put(1, "GRAND TOTAL")
      .Put(41, FormatMoney(context, totals.debit))
      .Put(61, FormatMoney(context, totals.credit));
  PrintReportLine(context, report, line.Text());
  PrintReportLine(context, report, std::string(80, '='));
}

}  // namespace books
