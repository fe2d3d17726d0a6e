// A bank statement's lines as lines of posting runs on this ledger, and
// which of them BANKSEEN (bankstatement/imported_lines.h) already knows:
// what the import command and the review of an imported run on the
// posting screen share, so that both offer and post the same lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bankstatement/posting_lines.h"
#include "bankstatement/statement_lines.h"
#include "base/outcome.h"
#include "library/context.h"
#include "postingrun/posting_run.h"

namespace books {

struct StatementOnLedger {
  std::vector<ImportLine> lines;          // every line of the statement
  std::vector<std::string> fingerprints;  // [i] of lines[i]
};

// The statement's lines placed on the ledger's accounts (the names read
// from `ledger`), or the first that cannot be, named by `file`, line and
// field.
Outcome<StatementOnLedger> PlaceStatement(Context& context,
                                          NominalLedger& ledger,
                                          const StatementLines& statement,
                                          const std::string& file);

// BANKSEEN beside the ledger, and its text ("" while there is none).
std::string SeenPath(const Context& context);
Outcome<std::string> SeenText(Context& context);

// The lines BANKSEEN (`seen`) does not know yet, in statement order, and
// how many it knows and how many of the new ones go to suspense.
struct NewLines {
  std::vector<std::size_t> chosen;  // indices into StatementOnLedger::lines
  long known = 0;
  long suspense = 0;
};
Outcome<NewLines> ChooseNewLines(const Context& context,
                                 const StatementOnLedger& statement,
                                 const std::string& seen);

// `run` made of the chosen lines [first, last): each one line of two
// sides, the totals their sum.
void FillRunFromStatement(PostingRun& run, const StatementOnLedger& statement,
                          const std::vector<std::size_t>& chosen,
                          std::size_t first, std::size_t last);

// "1 line", "3 lines".
std::string LinesCounted(long count);

// The file's name without its folders.
std::string FileNameOf(const std::string& path);

}  // namespace books
