/*
 * Builds the lines and messages shown when a prompt wants a nominal account number. The choices
 * come either from the open ledger or from accounts already in memory, and both forms share one
 * line layout. The help objects carry a closure rather than finished lines, so names are fetched
 * when that closure runs.
 */
#include "nominal/account_help.h"

#include <algorithm>

namespace books {

namespace {

std::string AccountChoice(int n, std::string name) {
  std::string number = std::to_string(n);
  if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
  // For an all-blank name the search gives npos, and npos + 1 wraps to 0, so the whole name is
  // erased.
  name.erase(name.find_last_not_of(' ') + 1);
  return number + "  " + name;
}

}  // namespace

std::vector<std::string> AccountChoices(NominalLedger& ledger, int first,
                                        int last) {
  std::vector<std::string> lines;
  for (int n = first; n <= last && n >= 1; ++n)
    lines.push_back(AccountChoice(n, ledger.ReadAccount(n).name));
  return lines;
}

std::vector<std::string> AccountChoices(const std::vector<Account>& accounts,
                                        int first, int last) {
  std::vector<std::string> lines;
  // A first below 1 is raised to 1 and last is cut to the accounts held: 0 to 5 over three
  // accounts lists 1 to 3.
  for (int n = std::max(first, 1);
       n <= last && n <= static_cast<int>(accounts.size()); ++n)
    lines.push_back(
        AccountChoice(n, accounts[static_cast<std::size_t>(n - 1)].name));
  return lines;
}

namespace {

FieldHelp AccountNumberHelp(const std::string& title, int first, int last) {
  FieldHelp help;
  help.title = title;
  help.takes = {"An account number, " + AccountRange(first, last) +
                " (digits only)."};
  help.choices_heading = "Accounts accepted";
  return help;
}

}  // namespace

FieldHelp AccountFieldHelp(const std::vector<Account>& accounts,
                           const std::string& title, int first, int last) {
  FieldHelp help = AccountNumberHelp(title, first, last);
  const std::vector<Account>* read = &accounts;
  help.choices = [read, first, last] {
    return AccountChoices(*read, first, last);
  };
  return help;
}

FieldHelp AccountFieldHelp(NominalLedger& ledger, const std::string& title,
                           int first, int last) {
  FieldHelp help = AccountNumberHelp(title, first, last);
  // The closure copies this pointer, not the ledger, so the ledger must outlive the help.
  NominalLedger* books = &ledger;
  help.choices = [books, first, last] {
    return AccountChoices(*books, first, last);
  };
  return help;
}

std::string AccountRefusal(int account_count, const std::string& typed) {
  const std::string shown = typed.empty() ? "(none)" : typed;
  return "Account " + shown + " is not in the ledger: accounts are " +
         AccountRange(1, account_count);
}

std::string AccountRange(int first, int last) {
  if (first == last) return std::to_string(first);
  return std::to_string(first) + " to " + std::to_string(last);
}

}  // namespace books
