// The percentage screens of accounts production: a list of accounts with
// the percentage each keeps in its rate field, amended line by line. Lists
// longer than the eleven rows of the screen are shown a page at a time.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "nominal/nominal_ledger.h"

namespace books {

inline constexpr int kPercentageRowsPerPage = 11;  // rows 11 to 21

struct PercentageScreen {
  std::string title;  // shown on row 7 from title_column
  int title_column = 0;
  std::string line_word;      // "LINE" or "Line", row 9
  std::vector<int> accounts;  // the accounts listed, line 1 first
  // Profit shares: "E" is taken only when they add up to 100.
  bool shares = false;
};

// Shows the screen and takes amendments until "E" is accepted; the
// amendments are then written to their accounts, all in one update.
// Returns whether any line was amended.
bool AmendPercentages(Context& context, NominalLedger& ledger,
                      const PercentageScreen& screen);

// The accounts first, first + step, ... up to last.
std::vector<int> EveryNthAccount(int first, int last, int step);

}  // namespace books
