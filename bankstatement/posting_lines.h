// A statement's lines as lines of a posting run: each one two-sided, the
// bank account on one side and the account the rules place it to on the
// other, with the accounts found in the ledger by number or by the name
// the ledger's export gives them ("046 BANK CURRENT ACCOUNT").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bankstatement/statement_lines.h"
#include "base/outcome.h"

namespace books {

inline constexpr int kPostingReferenceWidth = 6;

struct ImportLine {
  StatementLine source;
  int date_number = 0;  // YYMMDD
  int debit_account = 0;
  int credit_account = 0;
  std::int64_t pence = 0;  // never negative: the side says which way
  std::string reference;   // up to six printable ASCII characters
};

// The account `text` names among `names` (the stored names, account 1
// first): "46", "046", "046 BANK CURRENT ACCOUNT" or the name alone, blanks
// and the case of letters not counting.
Outcome<int> FindStatementAccount(const std::string& text,
                                  const std::vector<std::string>& names);

// Every line, or the first that cannot be posted, named by `file`, line
// and field: an account the ledger does not have, both sides on one
// account, a date outside 1950 to 2049 (the ledger keeps two-digit years),
// an amount of `most_pence` or more.
Outcome<std::vector<ImportLine>> PostingLinesOf(
    const StatementLines& statement, const std::vector<std::string>& names,
    const std::string& file, std::int64_t most_pence);

// The posting reference of a line: the bank's code when it has one, else
// the start of the description.
std::string PostingReference(const StatementLine& line);

}  // namespace books
