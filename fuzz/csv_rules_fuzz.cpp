// A rules file is written by hand, or copied from someone else's: any
// text. The input is a rules file, then after a line "---" a statement
// that the rules are applied to when both read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bankstatement/csv_reader.h"
#include "bankstatement/csv_rules.h"
#include "bankstatement/imported_lines.h"
#include "bankstatement/posting_lines.h"
#include "bankstatement/reconciliation.h"
#include "bankstatement/statement_lines.h"

namespace {

// The lines of one bank account all imported, the ledger holding them and
// the bank's balance their sum: the reconciliation agrees with nothing
// left to explain, and the fingerprints the import writes read back.
void CheckReconciliation(const std::vector<books::ImportLine>& all) {
  if (all.empty()) return;
  const auto bank = [](const books::ImportLine& line) {
    return line.source.pence > 0 ? line.debit_account : line.credit_account;
  };
  books::ReconciliationInput input;
  input.account = bank(all.front());
  for (const books::ImportLine& line : all)
    if (bank(line) == input.account) input.lines.push_back(line);
  input.fingerprints = books::LineFingerprints(input.lines);
  const books::Outcome<books::SeenMarks> marks = books::ReadSeenMarks(
      books::ImportedLinesText("", input.fingerprints), "BANKSEEN");
  if (!marks.ok()) std::abort();
  input.marks = marks.value();
  for (const books::ImportLine& line : input.lines) {
    input.postings.push_back(
        {line.date_number, line.reference, line.source.pence});
    input.balance_pence += line.source.pence;
  }
  input.closing_pence = input.balance_pence;
  const books::Reconciliation result = books::Reconcile(input);
  if (!result.Agrees() || !result.not_on_statement.empty() ||
      !result.not_in_ledger.empty() ||
      result.imported != static_cast<long>(input.lines.size()) ||
      !result.MarkRefusal().empty())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find("\n---\n");
  const std::string rules_text = input.substr(0, cut);
  const std::string statement = cut == std::string::npos
                                    ? "2027-01-02,shop,-1.00\n"
                                    : input.substr(cut + 5);
  // Every include reads the same small file, so that includes nest.
  const books::Outcome<books::CsvRules> rules = books::ReadCsvRules(
      "bank.rules",
      [&](const std::string& path) -> books::Outcome<std::string> {
        if (path == "bank.rules") return rules_text;
        if (path.size() > 200) return books::RefusedWith(path + ": too long");
        return std::string("if shop\n account2 12\n");
      });
  if (!rules.ok()) {
    if (rules.reason().empty()) std::abort();
    return 0;
  }
  if (statement.find('\0') != std::string::npos) return 0;
  const books::Outcome<std::vector<books::CsvRecord>> records =
      books::ReadCsv(statement, rules.value().separator, "statement.csv");
  if (!records.ok()) return 0;
  const books::Outcome<books::StatementLines> lines = books::ReadStatementLines(
      records.value(), rules.value(), "statement.csv");
  if (!lines.ok()) return 0;
  const std::vector<std::string> names(20, "ACCOUNT");
  const books::Outcome<std::vector<books::ImportLine>> posted =
      books::PostingLinesOf(lines.value(), names, "statement.csv", 1000000000);
  if (!posted.ok()) return 0;
  for (const books::ImportLine& line : posted.value()) {
    if (line.pence <= 0 || line.debit_account == line.credit_account ||
        line.reference.size() > 6)
      std::abort();
  }
  CheckReconciliation(posted.value());
  return 0;
}
