/*
 * Reads a statement in a chain: rules, bytes, text, records and last the lines, each step run only
 * when the one before it succeeded and its reason for refusal handed on. The rules come first
 * because cutting the text into records needs their separator.
 */
#include "bankstatement/statement_files.h"

#include <optional>

#include "bankstatement/csv_reader.h"
#include "bankstatement/csv_rules.h"
#include "bankstatement/statement_text.h"

namespace books {

Outcome<std::string> ReadNamedFile(FileSystem& disk, const std::string& path) {
  // Asked first so that a missing file is told apart from one that is there but cannot be read.
  if (disk.Probe(path).kind == FileKind::kMissing)
    return RefusedWith(path + ": no such file");
  std::optional<std::string> text = disk.ReadWhole(path);
  if (!text) return RefusedWith(path + ": cannot be read as a file");
  return std::move(*text);
}

Outcome<StatementLines> ReadStatementFiles(FileSystem& disk,
                                           const std::string& statement,
                                           const std::string& rules_file) {
  // Files the rules reader asks for come through the same `disk` as the statement.
  const Outcome<CsvRules> rules = ReadCsvRules(
      rules_file,
      [&](const std::string& path) { return ReadNamedFile(disk, path); });
  if (!rules.ok()) return RefusedWith(rules.reason());
  const Outcome<std::string> bytes = ReadNamedFile(disk, statement);
  if (!bytes.ok()) return RefusedWith(bytes.reason());
  const Outcome<std::string> text = StatementText(bytes.value(), statement);
  if (!text.ok()) return RefusedWith(text.reason());
  const Outcome<std::vector<CsvRecord>> records =
      ReadCsv(text.value(), rules.value().separator, statement);
  if (!records.ok()) return RefusedWith(records.reason());
  return ReadStatementLines(records.value(), rules.value(), statement);
}

}  // namespace books
