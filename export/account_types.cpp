/*
 * Sorts nominal accounts into five accounting kinds by category code and spells a kind the way
 * each export format wants it. ReadAccountTypes loads the chart's categories through a context
 * built for that purpose and passes each account's code to AccountTypeOf. The resulting list is
 * ordered by account number, and the formatters index it by number - 1. A chart that does not load
 * is returned as a refusal, not as a list of guesses.
 */
#include "export/account_types.h"

#include <map>

#include "library/context.h"
#include "nominal/nominal_ledger.h"
#include "platform/platform.h"

namespace books {

// The whole code is looked up first, and a code the table lacks goes by its first letter: KD is a
// liability by the table, while KB, not listed, is equity by its K.
AccountType AccountTypeOf(const std::string& code) {
  using enum AccountType;
  // Codes whose letter alone would place them wrongly.
  static const std::map<std::string, AccountType> kByCode = {
      {"KA", kEquity},    {"KC", kEquity},    {"KZ", kEquity},
      {"KD", kLiability}, {"KE", kLiability}, {"KF", kExpense},
      {"KG", kLiability}, {"KH", kLiability}, {"LA", kExpense},
      {"LB", kExpense},   {"LC", kExpense},   {"LD", kExpense},
      {"LE", kLiability}, {"LF", kLiability}, {"LG", kEquity},
      {"LK", kLiability}, {"ZA", kAsset},     {"ZB", kAsset},
      {"ZC", kEquity},    {"ZD", kRevenue},   {"ZE", kExpense},
      {"ZF", kExpense},   {"ZG", kAsset},     {"ZH", kExpense},
      {"ZJ", kEquity},    {"ZK", kEquity},
  };
  const auto found = kByCode.find(code);
  if (found != kByCode.end()) return found->second;
  // An empty code is read as a blank, which no case names, so it ends in the default as an asset.
  switch (code.empty() ? ' ' : code[0]) {
    case 'A':
      return kRevenue;
    case 'B':
    case 'C':
    case 'L':
      return kExpense;
    case 'G':
      return kLiability;
    case 'J':
    case 'K':
      return kEquity;
    default:  // D, E, F, X and what else a chart holds
      return kAsset;
  }
}

char AccountTypeLetter(AccountType type) {
  switch (type) {
    case AccountType::kAsset:
      return 'A';
    case AccountType::kLiability:
      return 'L';
    case AccountType::kEquity:
      return 'E';
    case AccountType::kRevenue:
      return 'R';
    case AccountType::kExpense:
      return 'X';
  }
  // Reached only by a value outside the enum. With no default in the switch, a compiler can warn
  // when a new kind has no letter.
  return 'A';
}

const char* BeancountRoot(AccountType type) {
  switch (type) {
    case AccountType::kAsset:
      return "Assets";
    case AccountType::kLiability:
      return "Liabilities";
    case AccountType::kEquity:
      return "Equity";
    case AccountType::kRevenue:
      return "Income";
    case AccountType::kExpense:
      return "Expenses";
  }
  return "Assets";
}

Outcome<std::vector<AccountType>> ReadAccountTypes(
    FileSystem& disk, const SessionContext& session) {
  Platform platform;
  platform.disk.ReportTo(disk);
  SessionContext copy = session;
  Context context(copy, platform, "EXPORT");
  NominalLedger ledger(context, kPostingProgramFiles);
  const Outcome<void> loaded = ledger.LoadCategories();
  if (!loaded.ok()) return RefusedWith(loaded.reason());
  std::vector<AccountType> types;
  // Account numbers start at 1; a skipped account here would shift the kind of each one after it.
  for (int n = 1; n <= session.account_count; ++n)
    types.push_back(AccountTypeOf(ledger.Categories().CategoryOf(n)));
  return types;
}

}  // namespace books
