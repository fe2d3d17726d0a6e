/*
 * Sorts account balances into a debit or a credit column, adds up the two totals, and words the
 * result as text. Credits keep their minus sign throughout, so the two totals cancel when the
 * books balance, and the agreement check and its explanation both work on their plain sum.
 */
#include "nominal/trial_balance_figures.h"

#include <cmath>

#include "library/money_format.h"
#include "library/report.h"

namespace books {
namespace {

// Just under a penny, so that a stored 0.01 that falls slightly short in binary still gets its
// line.
constexpr double kShownLimit = 0.009;

// "[" in column 2, the number and "]", five places at most.
std::string BracketedNumber(int account) {
  // Account 12 gives "[12]"; account 1234 gives "[1234", without its closing bracket.
  return ("[" + std::to_string(account) + "]").substr(0, 5);
}

}  // namespace

TrialBalanceFigures TrialBalanceOf(Context& context,
                                   const std::vector<Account>& accounts,
                                   TrialBalanceTotals totals) {
  TrialBalanceFigures figures;
  for (std::size_t i = 0; i < accounts.size(); ++i) {
    const double balance = accounts[i].balance;
    // A balance of -5.00 is a credit and 5.00 a debit; from -0.009 to 0.009 an account gets no
    // line and adds to neither total, even under kAsHeld.
    const bool credit = balance < -kShownLimit;
    if (!credit && balance <= kShownLimit) continue;
    figures.lines.push_back(TrialBalanceLine{static_cast<int>(i + 1),
                                             accounts[i].name.substr(0, 30),
                                             balance, credit});
    // Rounding first makes a total equal the sum of the lines above it: three balances of 10.004
    // add up to 30.00 as printed, but to 30.012 as held.
    const double added = totals == TrialBalanceTotals::kAsPrinted
                             ? RoundedMoney(context, balance)
                             : balance;
    (credit ? figures.credit_total : figures.debit_total) += added;
  }
  return figures;
}

bool TotalsAgree(const TrialBalanceFigures& figures) {
  // Debits of 150.00 and credits of -150.00 sum to 0; half a penny of leeway absorbs the error of
  // adding doubles.
  return std::fabs(figures.debit_total + figures.credit_total) < 0.005;
}

std::vector<std::string> TotalsDisagreement(
    Context& context, const TrialBalanceFigures& figures,
    const std::vector<Finding>& findings) {
  if (TotalsAgree(figures)) return {};
  const double difference = figures.debit_total + figures.credit_total;
  std::string by = FormatMoney(context, difference);
  by.erase(0, by.find_first_not_of(' '));
  std::vector<std::string> words = {
      std::string("THE TOTALS DO NOT AGREE: the ") +
      (difference > 0 ? "debits exceed the credits"
                      : "credits exceed the debits") +
      " by " + by};
  // The first finding that names an account is preferred; failing that, the first of any kind is
  // shown. Only an empty list leads to the words about balances brought forward.
  const Finding* named = nullptr;
  for (const Finding& finding : findings)
    if (finding.where.rfind("account ", 0) == 0 ||
        finding.problem.find("account ") != std::string::npos) {
      named = &finding;
      break;
    }
  if (named == nullptr && !findings.empty()) named = &findings.front();
  if (named != nullptr)
    words.push_back("First out of step: " +
                    (named->where.empty() ? "" : named->where + ": ") +
                    named->problem);
  else
    words.push_back(
        "Every account's postings add up to its balance: the difference "
        "lies in the balances brought forward");
  return words;
}

std::string TrialBalanceHeading() {
  return "       ACCOUNT                               DEBIT              "
         "CREDIT";
}

std::string TrialBalanceLineText(Context& context,
                                 const TrialBalanceLine& line) {
  PrintLineBuffer text;
  text.Put(2, BracketedNumber(line.account)).Put(8, line.name);
  // The total line uses the same columns, 41 and 61, so the two must be changed together.
  text.Put(line.credit ? 61 : 41, FormatMoney(context, line.balance));
  return text.Text();
}

std::string TrialBalanceTotalText(Context& context,
                                  const TrialBalanceFigures& figures) {
  PrintLineBuffer text;
  text.Put(1, "GRAND TOTAL")
      .Put(41, FormatMoney(context, figures.debit_total))
      .Put(61, FormatMoney(context, figures.credit_total));
  return text.Text();
}

}  // namespace books
