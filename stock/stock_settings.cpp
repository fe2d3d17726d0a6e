/*
 * Turns the text settings of a session into a checked StockSettings, stopping at the first one
 * that is not acceptable. One table pairs each account's setting name with its text in the session
 * and its number in the result, and both public functions walk it. The chart's size is not known
 * while the text is read, so the upper bound is tested separately, by CheckLedgerAccounts.
 */
#include "stock/stock_settings.h"

#include <array>

#include "library/entry_checks.h"

namespace books {

namespace {

constexpr int kLargestAccount = 32767;

struct AccountSetting {
  const char* name;
  std::string SessionContext::*text;
  int StockLedgerAccounts::*account;
};

// The order here decides which account is refused first when several are wrong.
const std::array<AccountSetting, 4> kAccountSettings = {{
    {"stock_account", &SessionContext::stock_account,
     &StockLedgerAccounts::stock},
    {"stock_received_account", &SessionContext::stock_received_account,
     &StockLedgerAccounts::received},
    {"stock_cost_of_sales_account",
     &SessionContext::stock_cost_of_sales_account,
     &StockLedgerAccounts::cost_of_sales},
    {"stock_difference_account", &SessionContext::stock_difference_account,
     &StockLedgerAccounts::difference},
}};

Outcome<int> AccountNumber(const std::string& name, const std::string& text) {
  if (text.empty())
    return RefusedWith("The session has stock_ledger = yes but no " + name +
                       ": the number of that account in the chart.");
  // The tests run left to right, so stol sees at most five characters. "32768" passes the length
  // test and is refused by the last one; "0" is refused by the one before it.
  if (!CheckDigits(text) || text.size() > 5 || std::stol(text) < 1 ||
      std::stol(text) > kLargestAccount)
    return RefusedWith("The session's " + name +
                       " must be an account number, "
                       "not \"" +
                       text + "\".");
  return static_cast<int>(std::stol(text));
}

}  // namespace

Outcome<StockSettings> StockSettingsOf(const SessionContext& session) {
  StockSettings settings;
  const Outcome<ValuationMethod> method =
      ParseValuationMethod(session.valuation);
  if (!method.ok())
    return RefusedWith("The session's " + method.reason() + ".");
  settings.valuation = method.value();
  if (session.negative_stock != "" && session.negative_stock != "yes" &&
      session.negative_stock != "no")
    return RefusedWith("The session's negative_stock must be yes or no.");
  // An empty setting passes the test above and counts as no here.
  settings.negative_stock = session.negative_stock == "yes";
  if (session.stock_ledger != "" && session.stock_ledger != "yes" &&
      session.stock_ledger != "no")
    return RefusedWith("The session's stock_ledger must be yes or no.");
  settings.joined_to_ledger = session.stock_ledger == "yes";
  // Without the join the account settings are not looked at, even malformed ones, and the four
  // numbers stay 0.
  if (!settings.joined_to_ledger) return settings;
  for (const AccountSetting& setting : kAccountSettings) {
    const Outcome<int> number =
        AccountNumber(setting.name, session.*setting.text);
    if (!number.ok()) return RefusedWith(number.reason());
    settings.accounts.*setting.account = number.value();
  }
  return settings;
}

Outcome<void> CheckLedgerAccounts(const StockLedgerAccounts& accounts,
                                  int account_count) {
  // Only the upper bound is tested, since AccountNumber has already refused numbers below 1. With
  // 200 accounts in the chart, 200 passes and 201 is refused. Accounts left at 0 because there is
  // no join pass too.
  for (const AccountSetting& setting : kAccountSettings) {
    const int number = accounts.*setting.account;
    if (number > account_count)
      return RefusedWith("The session's " + std::string(setting.name) + " " +
                         std::to_string(number) +
                         " is not in the chart, whose accounts run from 1 "
                         "to " +
                         std::to_string(account_count) + ".");
  }
  return {};
}

}  // namespace books
