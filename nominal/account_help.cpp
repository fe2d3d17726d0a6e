/*
 * Builds the help and refusal texts for account number prompts. AccountFieldHelp stores a function
 * that calls AccountChoices later, so names are read from the ledger at that time.
 */
#include "nominal/account_help.h"

namespace books {

std::vector<std::string> AccountChoices(NominalLedger& ledger, int first,
                                        int last) {
  std::vector<std::string> lines;
  // A range with first above last, or first below 1, gives an empty list.
  for (int n = first; n <= last && n >= 1; ++n) {
    std::string number = std::to_string(n);
    if (number.size() < 4) number.insert(0, 4 - number.size(), ' ');
    std::string name = ledger.ReadAccount(n).name;
    // For a name of blanks only, find_last_not_of gives npos, and adding 1 makes it 0, so the
    // whole name is erased.
    name.erase(name.find_last_not_of(' ') + 1);
    lines.push_back(number + "  " + name);
  }
  return lines;
}

FieldHelp AccountFieldHelp(NominalLedger& ledger, const std::string& title,
                           int first, int last) {
  FieldHelp help;
  help.title = title;
  help.takes = {"An account number, " + AccountRange(first, last) +
                " (digits only)."};
  help.choices_heading = "Accounts accepted";
  // The stored function keeps this pointer, so the ledger must outlive the help.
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
