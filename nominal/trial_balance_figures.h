// The figures of the nominal trial balance, apart from where they go: the
// accounts whose balance shows as at least 0.01, each in the debit or the
// credit column, and the grand totals. The printed trial balance, the one
// on the screen and the one `acct report` writes are all made from them.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "library/finding.h"
#include "nominal/ledger.h"

namespace books {

// How the grand totals are added up: the amounts as printed (rounded to two
// decimals) or the balances as held.
enum class TrialBalanceTotals { kAsPrinted, kAsHeld };

struct TrialBalanceLine {
  int account = 0;
  std::string name;  // the 30 stored characters
  double balance = 0;
  bool credit = false;
};

struct TrialBalanceFigures {
  std::vector<TrialBalanceLine> lines;  // in account order
  double debit_total = 0;
  double credit_total = 0;  // added with its minus sign
};

// The trial balance of `accounts` (account n at [n - 1]).
TrialBalanceFigures TrialBalanceOf(Context& context,
                                   const std::vector<Account>& accounts,
                                   TrialBalanceTotals totals);

// Whether the debit and the credit totals agree to the penny.
bool TotalsAgree(const TrialBalanceFigures& figures);

// Why the totals do not agree, in two lines for the operator: by how much
// and which side is more, then the first account whose chain does not add
// up as the soundness checks (`findings`) found it, or that every chain
// does. Empty when the totals agree.
std::vector<std::string> TotalsDisagreement(
    Context& context, const TrialBalanceFigures& figures,
    const std::vector<Finding>& findings);

// The column headings and the lines as the printed trial balance has them,
// 80 characters each: "       ACCOUNT ... DEBIT ... CREDIT", an account's
// line ("[12]  NAME ... 120.00"), and the "GRAND TOTAL" line.
std::string TrialBalanceHeading();
std::string TrialBalanceLineText(Context& context,
                                 const TrialBalanceLine& line);
std::string TrialBalanceTotalText(Context& context,
                                  const TrialBalanceFigures& figures);

}  // namespace books
