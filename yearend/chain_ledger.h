// How the programs of the year-end chain post: the reference layout of
// their postings, the accounts of a category as they exist in the ledger,
// and the moving of a balance, or a whole category, into a collector.
#pragma once

#include <functional>
#include <string>

#include "library/context.h"
#include "nominal/nominal_ledger.h"

namespace books {

// "AC" followed by the other account's number with its leading sign blank
// and two blanks after it, cut to the 4 places that fit: 34 gives "AC 34 ",
// 123 and 1234 both give "AC 123".
std::string ContraReference(int account);

// The accounts of a category that exist: its range cut to 1..account_count.
// A category missing from the chart (range 0..0) holds none.
struct AccountSpan {
  int first = 0;
  int last = -1;
  bool Empty() const { return first < 1 || last < first; }
};
AccountSpan CategoryAccounts(const NominalLedger& ledger, int account_count,
                             const std::string& code);

// Moves `balance` out of `account` into `into`: the pair of postings dated
// `date` whose references name the other account.
void PostBalanceInto(NominalLedger& ledger, float date, int account, int into,
                     double balance);

// Closes every account of category `code` whose balance is 0.01 or more in
// magnitude into `collector` (with the session date), calling `each` with
// the account as read before its postings. A collector of 0 (missing from
// the chart) receives nothing and the accounts keep their balances. Returns
// the sum of the balances met.
double CloseCategoryInto(Context& context, NominalLedger& ledger,
                         const std::string& code, int collector,
                         const std::function<void(const Account&)>& each);

}  // namespace books
