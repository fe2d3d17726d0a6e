/*
 * Carries a bank statement into posting runs in steps. PlaceStatement matches its lines to the
 * ledger's accounts and fingerprints them, ChooseNewLines drops those whose fingerprint is in the
 * text from SeenText, and FillRunFromStatement makes a run of one stretch of the rest. Choices are
 * passed on as indices into the placed lines, so the same StatementOnLedger must be kept through
 * all the steps.
 */
#include "postingrun/statement_run.h"

#include <cstdint>
#include <set>

#include "bankstatement/imported_lines.h"
#include "bankstatement/statement_files.h"

namespace books {

Outcome<StatementOnLedger> PlaceStatement(Context& context,
                                          NominalLedger& ledger,
                                          const StatementLines& statement,
                                          const std::string& file) {
  // Built in account order, so the name of account n is at index n - 1.
  std::vector<std::string> names;
  for (int n = 1; n <= context.session.account_count; ++n)
    names.push_back(ledger.ReadAccount(n).name);
  const auto most_pence =
      static_cast<std::int64_t>(context.values.money_size_limit * 100);
  Outcome<std::vector<ImportLine>> lines =
      PostingLinesOf(statement, names, file, most_pence);
  if (!lines.ok()) return RefusedWith(lines.reason());
  StatementOnLedger placed;
  placed.lines = std::move(lines.value());
  // Made from the lines in their final place, which keeps both vectors in step by index, as
  // ChooseNewLines needs.
  placed.fingerprints = LineFingerprints(placed.lines);
  return placed;
}

std::string SeenPath(const Context& context) {
  return context.session.nominal_path + kImportedLinesFile;
}

Outcome<std::string> SeenText(Context& context) {
  FileSystem& disk = context.platform.disk;
  // A missing file is no failure: it means that no line has been imported yet. A failure to read
  // an existing file is passed on.
  if (disk.Probe(SeenPath(context)).kind == FileKind::kMissing)
    return std::string();
  return ReadNamedFile(disk, SeenPath(context));
}

Outcome<NewLines> ChooseNewLines(const Context& context,
                                 const StatementOnLedger& statement,
                                 const std::string& seen) {
  const Outcome<std::set<std::string>> known =
      ReadImportedLines(seen, SeenPath(context));
  if (!known.ok()) return RefusedWith(known.reason());
  NewLines chosen;
  for (std::size_t i = 0; i < statement.lines.size(); ++i) {
    if (known.value().count(statement.fingerprints[i]) != 0) {
      ++chosen.known;
      continue;
    }
    chosen.chosen.push_back(i);
    // in_suspense counts as 1 or 0, and only for lines that are new.
    chosen.suspense += statement.lines[i].source.in_suspense;
  }
  return chosen;
}

void FillRunFromStatement(PostingRun& run, const StatementOnLedger& statement,
                          const std::vector<std::size_t>& chosen,
                          std::size_t first, std::size_t last) {
  // Everything in the run is reset, the given narrative too, so a narrative has to be set after
  // this call. The range may hold at most kMaxRunLines lines, because the slots are filled without
  // a check.
  run = PostingRun{};
  std::int64_t pence = 0;
  for (std::size_t k = first; k < last; ++k) {
    const ImportLine& line = statement.lines[chosen[k]];
    RunLine& slot = run.lines[++run.line_count];
    slot.date = static_cast<float>(line.date_number);
    slot.debit_account = line.debit_account;
    slot.debit_reference = line.reference;
    slot.debit_amount = static_cast<double>(line.pence) / 100.0;
    slot.credit_account = line.credit_account;
    slot.credit_reference = line.reference;
    slot.credit_amount = slot.debit_amount;
    // Summed in whole pence so that no rounding builds up: 1050 and 1999 give 3049, then 30.49.
    // Both sides carry the same amount, so the run balances.
    pence += line.pence;
  }
  run.debit_total = static_cast<double>(pence) / 100.0;
  run.credit_total = run.debit_total;
}

std::string LinesCounted(long count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

std::string FileNameOf(const std::string& path) {
  // With no slash in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path
  // is returned.
  return path.substr(path.find_last_of('/') + 1);
}

}  // namespace books
