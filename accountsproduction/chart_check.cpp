#include "accountsproduction/chart_check.h"

#include "accountsproduction/production_state.h"
#include "yearend/chain_ledger.h"

namespace books {

namespace {

bool Has(const NominalLedger& ledger, int account_count,
         const std::string& code) {
  const int first = ledger.FindCategory(code).first_account;
  return first >= 1 && first <= account_count;
}

}  // namespace

Outcome<void> CheckChainAccounts(const NominalLedger& ledger,
                                 int account_count) {
  std::string missing;
  auto need = [&](const std::string& code, const std::string& what) {
    if (!Has(ledger, account_count, code))
      missing += "no " + code + " account (" + what + ")\n";
  };
  need("ZD", "the trading account result");
  need("ZC", "the reserves");
  if (!CategoryAccounts(ledger, account_count, "DA").Empty())
    need("ZE", "the depreciation expense");
  if (missing.empty()) return {};
  return RefusedWith("The chart of accounts has\n" + missing +
                     "Accounts production cannot run until the chart has "
                     "them.");
}

long MostChainPostings(int account_count) {
  // Two legs for every closing value, and at most three pairs per account
  // for the depreciation, the closing of the statements and the roll-in of
  // the asset groups, and one pair per partner.
  return 2L * kMaxAdjustmentLines + 7L * account_count;
}

}  // namespace books
