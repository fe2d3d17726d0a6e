// Help for prompts that take a nominal account number: the accounts the
// prompt accepts, with their names, and the reason for a refused number.
#pragma once

#include <string>
#include <vector>

#include "library/field_help.h"
#include "nominal/nominal_ledger.h"

namespace books {

// "  34  SALES" for accounts first..last, their names read from the open
// account file. The current account is left as it was.
std::vector<std::string> AccountChoices(NominalLedger& ledger, int first,
                                        int last);

// The same lines from accounts already read (account n at [n - 1]), for a
// program that looks at the ledger without holding its files open.
std::vector<std::string> AccountChoices(const std::vector<Account>& accounts,
                                        int first, int last);

// Help for an account number prompt that takes accounts first..last (the
// names are read only when the help is shown).
FieldHelp AccountFieldHelp(NominalLedger& ledger, const std::string& title,
                           int first, int last);

// The same from accounts already read; `accounts` must outlive the help.
FieldHelp AccountFieldHelp(const std::vector<Account>& accounts,
                           const std::string& title, int first, int last);

// "Account 999 is not in the ledger: accounts are 1 to 120".
std::string AccountRefusal(int account_count, const std::string& typed);

// "91 to 92", or "91" for a range of one account.
std::string AccountRange(int first, int last);

}  // namespace books
