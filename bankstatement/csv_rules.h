// The rules that turn a bank's CSV statement into the lines of a posting
// run: the commonly used subset of hledger's CSV rules format, so that a
// rules file kept for hledger works here unchanged. What is read: skip,
// separator, fields, date-format, decimal-mark, newest-first, include,
// assignments to date, date2, description, code, comment, amount,
// amount-in, amount-out, account1, account2 and balance (a value may take
// CSV fields
// in as %name or %N), and if blocks (matchers one a line, OR'ed, "&" AND'ing
// a matcher with the one before, "%field REGEX" matching one field) with
// their assignments, skip and end. Anything else is refused with the file,
// the line and what is not supported: a rule that was silently passed over
// would post a statement differently from what its owner expects.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "bankstatement/rule_regex.h"
#include "base/outcome.h"

namespace books {

// The fields a rule can set (hledger's names, as spelt in the rules).
enum class RuleField {
  kDate,
  kDate2,
  kDescription,
  kCode,
  kComment,
  kAmount,
  kAmountIn,
  kAmountOut,
  kAccount1,
  kAccount2,
  // The bank's balance after the line (hledger's balance assertion of
  // account1): read for the reconciliation, never posted.
  kBalance,
};
inline constexpr int kRuleFieldCount = 11;
const char* RuleFieldName(RuleField field);

// Where a rule stands, for the messages.
struct RulePlace {
  std::string file;
  int line = 0;
  std::string Said() const { return file + " line " + std::to_string(line); }
};

// A value for a field; "%name" and "%N" in it stand for CSV fields.
struct FieldAssignment {
  RuleField field = RuleField::kDate;
  std::string value;
  RulePlace place;
};

struct RecordMatcher {
  int column = 0;  // 1-based; 0 matches the whole record
  RuleRegex regex;
  bool and_with_previous = false;
};

// A top-level assignment is a block with no matchers, which every record
// meets; an if block has at least one.
struct RuleBlock {
  std::vector<RecordMatcher> matchers;
  std::vector<FieldAssignment> assignments;
  int skip = 0;      // records skipped when the block matches, this one first
  bool end = false;  // no record after this one is read
  RulePlace place;
  bool TopLevel() const { return matchers.empty(); }
};

struct CsvRules {
  int skip_lines = 0;
  char separator = ',';
  // Column names of the fields list, lower case; empty for an unnamed one.
  std::vector<std::string> field_names;
  // The fields list's own assignments (a column named as a field), which
  // any assignment overrides.
  std::vector<FieldAssignment> field_list_assignments;
  std::string date_format;  // empty: YYYY-MM-DD, YYYY/MM/DD or YYYY.MM.DD
  RulePlace date_format_place;
  char decimal_mark = 0;  // 0: either, where unambiguous
  bool newest_first = false;
  std::vector<RuleBlock> blocks;  // in file order, includes inlined
  // The 1-based column of a field name, 0 when none.
  int ColumnOf(const std::string& name) const;
};

// Reads the text of a file (an included rules file), or says why not.
using RulesFileReader = std::function<Outcome<std::string>(const std::string&)>;

// The rules of the file `path`, its includes read through `read` (a path
// relative to the folder of the file that includes it).
Outcome<CsvRules> ReadCsvRules(const std::string& path,
                               const RulesFileReader& read);

}  // namespace books
