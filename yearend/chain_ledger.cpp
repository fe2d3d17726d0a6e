/*
 * Empties the accounts of a category into one collecting account, using pairs of postings equal in
 * size and opposite in sign, so that the ledger's total stays as it was. CloseCategoryInto gets
 * the account numbers from CategoryAccounts, hands each account with a balance to the callback,
 * and only then lets PostBalanceInto move that balance.
 */
#include "yearend/chain_ledger.h"

#include <algorithm>
#include <cmath>

namespace books {

std::string ContraReference(int account) {
  std::string number = (account < 0 ? "" : " ") + std::to_string(account);
  return "AC" + (number + "  ").substr(0, 4);
}

AccountSpan CategoryAccounts(const NominalLedger& ledger, int account_count,
                             const std::string& code) {
  const CategoryRange range = ledger.FindCategory(code);
  AccountSpan span;
  if (range.first_account < 1) return span;
  span.first = range.first_account;
  // A chart range of 10..20 in a ledger of 15 accounts gives 10..15; with 8 accounts it gives
  // 10..8, which Empty() reports as holding none.
  span.last = std::min(range.last_account, account_count);
  return span;
}

void PostBalanceInto(NominalLedger& ledger, float date, int account, int into,
                     double balance) {
  ledger.PostToAccount(account, date, ContraReference(into), -balance);
  ledger.PostToAccount(into, date, ContraReference(account), balance);
}

double CloseCategoryInto(Context& context, NominalLedger& ledger,
                         const std::string& code, int collector,
                         const std::function<void(const Account&)>& each) {
  const AccountSpan span =
      CategoryAccounts(ledger, context.session.account_count, code);
  if (span.Empty()) return 0;
  const float date = context.session.session_date_number;
  double sum = 0;
  for (int number = span.first; number <= span.last; ++number) {
    const Account account = ledger.ReadAccount(number);
    const double balance = account.balance;
    if (std::fabs(balance) < 0.01) continue;
    each(account);
    if (collector != 0)
      PostBalanceInto(ledger, date, number, collector, balance);
    sum += balance;
  }
  return sum;
}

}  // namespace books
