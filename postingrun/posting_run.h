// The posting run as LGPOST holds it: the line table of up to 50 lines,
// the run totals and the current page, and the program's own state that
// lives across runs (the ledger and the remembered references).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "library/context.h"
#include "library/numeric_text.h"
#include "nominal/nominal_ledger.h"

namespace books {

inline constexpr int kMaxRunLines = 50;
inline constexpr int kLinesPerPage = 15;
inline constexpr char kPostingTitle[] = "POST NOMINAL TRANSACTIONS";

struct RunLine {
  float date = 0;         // YYMMDD; 0 = the line has been cancelled
  int debit_account = 0;  // 0 = no debit side
  std::string debit_reference;
  double debit_amount = 0;
  int credit_account = 0;  // 0 = no credit side
  std::string credit_reference;
  double credit_amount = 0;
};

struct PostingRun {
  std::array<RunLine, kMaxRunLines + 1> lines;  // slots 1..50
  int line_count = 0;
  double debit_total = 0;
  double credit_total = 0;
  int current_page = 0;
  // Printed under the report before any narrative typed: what an imported
  // run says of its statement.
  std::vector<std::string> given_narrative;
};

struct PostingProgram {
  explicit PostingProgram(Context& c)
      : context(c), ledger(c, kPostingProgramFiles) {}
  Context& context;
  NominalLedger ledger;
  PostingRun run;
  std::string last_debit_reference;
  std::string last_credit_reference;
  int last_run = 0;  // the register's number of the run posted last
};

// The screen row of line `line` while it is entered or amended: 7 to 21.
inline int RowOfLine(int line) {
  const int row = line % kLinesPerPage + 6;
  return row == 6 ? 21 : row;
}

// The page that shows line `line` (0 for no line).
inline int PageOfLine(int line) {
  return (line + kLinesPerPage - 1) / kLinesPerPage;
}

}  // namespace books
