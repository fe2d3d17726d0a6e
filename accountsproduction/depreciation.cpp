#include "accountsproduction/depreciation.h"

#include <cmath>

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/money_format.h"
#include "library/screen_ops.h"

namespace books {

namespace {

constexpr int kGroupSize = 4;
constexpr double kPerDayOfYear = 1.0 / 36500.0;

}  // namespace

double Depreciation(double base, float rate, int days) {
  return -base * static_cast<double>(rate) * static_cast<double>(days) *
         kPerDayOfYear;
}

void PostDepreciation(ProductionState& state) {
  Context& context = state.context;
  NominalLedger& ledger = state.ledger;
  WriteAt(context, 23, 31, "POSTING TO NOMINAL");
  const int count = context.session.account_count;
  const AccountSpan groups = CategoryAccounts(ledger, count, "DA");
  const int expense = ledger.FindCategory("ZE").first_account;
  if (groups.Empty() || expense < 1 || expense > count) return;
  const float date = context.session.session_date_number;
  const std::string reference = ContraReference(expense);
  CompanyUpdate update(context, "depreciation", {LedgerPart(ledger)},
                       PrintPolicy::kAtOnce);
  // A group needs its four accounts in the ledger.
  for (int group = groups.first; group <= groups.last && group + 3 <= count;
       group += kGroupSize) {
    double base = 0;
    for (int account = group; account < group + 3; ++account)
      base += ledger.ReadAccount(account).balance;
    const float rate = ledger.ReadAccount(group + 3).rate;
    // A group is depreciated only when its amount comes to a penny before
    // rounding: rounding first would post a penny for 0.005 and more.
    const double exact = Depreciation(base, rate, state.period_days);
    if (std::fabs(exact) < 0.01) continue;
    // Posted in whole pence, rounded as the statements round, so that the
    // schedule's groups and the balance sheet's lines add up to their
    // totals; unrounded amounts left fractions of a penny in the ledger.
    const double amount = RoundedMoney(context, exact);
    ledger.PostToAccount(group + 3, date, reference, amount);
    ledger.PostToAccount(expense, date, reference, -amount);
  }
  update.Commit();
}

}  // namespace books
