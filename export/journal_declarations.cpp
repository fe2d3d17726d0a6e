/*
 * Builds the journal's opening declarations, the commodity first and then the accounts, leaving
 * out whichever part `declared` does not supply.
 */
#include "export/journal_declarations.h"

namespace books {

std::string JournalDeclarations(const LedgerExtract& ledger,
                                const JournalDeclared& declared) {
  std::string text;
  if (!declared.commodity.empty())
    text += "\ncommodity 1000.00 " + declared.commodity + "\n";
  if (declared.account_types.empty()) return text;
  text += "\n";
  for (const ExtractedAccount& account : ledger.accounts) {
    const std::size_t index = static_cast<std::size_t>(account.number - 1);
    // An account beyond the list of kinds is left undeclared, whereas the Beancount export counts
    // it as an asset.
    if (index >= declared.account_types.size()) continue;
    text += "account " + JournalAccountName(account.number, account.name) +
            "  ; type: " + AccountTypeLetter(declared.account_types[index]) +
            "\n";
  }
  return text;
}

}  // namespace books
