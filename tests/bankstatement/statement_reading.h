// Rules and statements read from texts in memory, for the reader tests.
#pragma once

#include <map>
#include <string>

#include "bankstatement/csv_reader.h"
#include "bankstatement/csv_rules.h"
#include "bankstatement/statement_lines.h"

namespace books::testing {

// Rules files by name; "bank.rules" is the one read first.
inline Outcome<CsvRules> RulesFrom(
    const std::map<std::string, std::string>& files) {
  return ReadCsvRules("bank.rules",
                      [&](const std::string& path) -> Outcome<std::string> {
                        const auto found = files.find(path);
                        if (found == files.end())
                          return RefusedWith(path + ": no such file");
                        return found->second;
                      });
}

inline Outcome<CsvRules> RulesFrom(const std::string& text) {
  return RulesFrom(std::map<std::string, std::string>{{"bank.rules", text}});
}

// The statement's lines by the rules, or the first refusal of either.
inline Outcome<StatementLines> LinesFrom(const std::string& rules_text,
                                         const std::string& csv) {
  const Outcome<CsvRules> rules = RulesFrom(rules_text);
  if (!rules.ok()) return RefusedWith(rules.reason());
  const Outcome<std::vector<CsvRecord>> records =
      ReadCsv(csv, rules.value().separator, "bank.csv");
  if (!records.ok()) return RefusedWith(records.reason());
  return ReadStatementLines(records.value(), rules.value(), "bank.csv");
}

}  // namespace books::testing
