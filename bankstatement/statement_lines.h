// A statement's records turned into its lines by the rules: the date, the
// texts, the amount in pence and the two accounts as the rules name them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bankstatement/csv_reader.h"
#include "bankstatement/csv_rules.h"
#include "bankstatement/statement_values.h"
#include "base/outcome.h"

namespace books {

struct StatementLine {
  int line = 0;  // of the statement file
  StatementDate date;
  std::string description;
  std::string code;  // the bank's own reference, when the rules give one
  std::string comment;
  std::int64_t pence = 0;  // into the bank account (account1) when positive
  std::string account1;
  std::string account2;
  // No if block placed the line: account2 is the top-level one, the
  // suspense account.
  bool in_suspense = false;
  // The bank's balance after the line, when the rules name a balance
  // column and the line has one.
  std::optional<std::int64_t> balance;
};

struct StatementLines {
  std::vector<StatementLine> lines;  // in date order, oldest first
  int skipped = 0;                   // records a skip or end rule passed
};

// Every record after the header lines skipped, through the rules, in file
// order; then in date order as hledger gives them (a statement listed
// newest first, by its newest-first rule or by its dates, is turned round
// first so that lines of one day keep the bank's order). The first line
// that cannot be read refuses the whole statement, naming `file`, the line
// and the field.
Outcome<StatementLines> ReadStatementLines(
    const std::vector<CsvRecord>& records, const CsvRules& rules,
    const std::string& file);

}  // namespace books
