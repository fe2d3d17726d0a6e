#include "bankimport/statement_import.h"

#include <algorithm>
#include <optional>
#include <set>

#include "bankstatement/csv_reader.h"
#include "bankstatement/csv_rules.h"
#include "bankstatement/imported_lines.h"
#include "bankstatement/posting_lines.h"
#include "bankstatement/statement_lines.h"
#include "bankstatement/statement_text.h"
#include "books/company_files.h"
#include "books/company_update.h"
#include "books/registered_run.h"
#include "books/session_recovery.h"
#include "library/file_locks.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "postingrun/posting_run.h"
#include "postingrun/run_report.h"

namespace books {
namespace {

// The reason an import stops, with the exit status it ends with.
struct Stop {
  int status = kExitImportRefused;
  std::string message;
};

Outcome<std::string> ReadNamedFile(FileSystem& disk, const std::string& path) {
  if (disk.Probe(path).kind == FileKind::kMissing)
    return RefusedWith(path + ": no such file");
  std::optional<std::string> text = disk.ReadWhole(path);
  if (!text) return RefusedWith(path + ": cannot be read as a file");
  return std::move(*text);
}

// The statement's lines by its rules, read before anything of the books.
Outcome<StatementLines> ReadStatement(FileSystem& disk,
                                      const ImportRequest& request) {
  const Outcome<CsvRules> rules = ReadCsvRules(
      request.rules,
      [&](const std::string& path) { return ReadNamedFile(disk, path); });
  if (!rules.ok()) return RefusedWith(rules.reason());
  const Outcome<std::string> bytes = ReadNamedFile(disk, request.statement);
  if (!bytes.ok()) return RefusedWith(bytes.reason());
  const Outcome<std::string> text =
      StatementText(bytes.value(), request.statement);
  if (!text.ok()) return RefusedWith(text.reason());
  const Outcome<std::vector<CsvRecord>> records =
      ReadCsv(text.value(), rules.value().separator, request.statement);
  if (!records.ok()) return RefusedWith(records.reason());
  return ReadStatementLines(records.value(), rules.value(), request.statement);
}

std::string FileName(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

std::string Lines(long count) {
  return std::to_string(count) + (count == 1 ? " line" : " lines");
}

struct Counts {
  long new_lines = 0;
  long known = 0;
  long suspense = 0;
};

std::string Said(const Counts& counts, bool dry_run) {
  return Lines(counts.new_lines) + (dry_run ? " to post" : " posted") + ", " +
         Lines(counts.known) + " already imported, " + Lines(counts.suspense) +
         " placed in suspense" +
         (dry_run ? " (a dry run: nothing posted)" : "");
}

class StatementImport {
 public:
  StatementImport(Context& context, const ImportRequest& request)
      : context_(context), request_(request), program_(context) {}

  // The books opened and the statement's lines found on their accounts.
  Outcome<void> Prepare(const StatementLines& statement) {
    Outcome<void> opened = program_.ledger.LoadCategories();
    if (opened.ok()) opened = program_.ledger.OpenCheckedFiles();
    if (!opened.ok()) return Fail(kExitFault, opened.reason());
    // Taken for use as LGPOST takes them: the month end and accounts
    // production, which need the ledger alone, are kept out meanwhile.
    for (int handle : program_.ledger.HeldFiles()) {
      const std::string refused = TakeFile(context_, handle, LockKind::kShared);
      if (!refused.empty()) return Fail(kExitImportBusy, refused);
    }
    std::vector<std::string> names;
    for (int n = 1; n <= context_.session.account_count; ++n)
      names.push_back(program_.ledger.ReadAccount(n).name);
    const auto most_pence =
        static_cast<std::int64_t>(context_.values.money_size_limit * 100);
    Outcome<std::vector<ImportLine>> lines =
        PostingLinesOf(statement, names, request_.statement, most_pence);
    if (!lines.ok()) return Fail(kExitImportRefused, lines.reason());
    lines_ = std::move(lines.value());
    fingerprints_ = LineFingerprints(lines_);
    return {};
  }

  // Shows the run as it would be posted, on the ledger as it stands.
  Outcome<void> DryRun() {
    const Outcome<std::string> seen = SeenText();
    if (!seen.ok()) return Fail(kExitFault, seen.reason());
    const Outcome<void> chosen = ChooseNew(seen.value());
    if (!chosen.ok()) return chosen;
    PrintRuns();
    return {};
  }

  // Posts what is new in one whole update with its BANKSEEN lines.
  Outcome<void> Post() {
    CompanyUpdate update(context_, "bank statement import",
                         {LedgerPart(program_.ledger)});
    update.Hold();
    // Read again under the hold: another terminal may have posted, or
    // imported this very statement, since the start.
    update.ReadAhead(program_.ledger.AccountHandle());
    program_.ledger.RefreshControl();
    const Outcome<std::string> seen = SeenText();
    if (!seen.ok()) return Fail(kExitFault, seen.reason());
    const Outcome<void> chosen = ChooseNew(seen.value());
    if (!chosen.ok()) return chosen;
    if (chosen_.empty()) return {};
    const Outcome<void> postable = Postable();
    if (!postable.ok()) return postable;
    // Each run's entry in the run register goes in the same update, so
    // that an imported run can be listed and reversed as a typed one.
    const Outcome<RunRegister> registered = RegisterForRun(context_);
    if (!registered.ok()) return Fail(kExitFault, registered.reason());
    PostRegisteredRuns(context_, update, program_.ledger, PrintRuns(),
                       registered.value());
    std::vector<std::string> added;
    for (std::size_t i : chosen_) added.push_back(fingerprints_[i]);
    update.ReplaceText(SeenPath(), ImportedLinesText(seen.value(), added));
    update.Commit();
    return {};
  }

  const Counts& counts() const { return counts_; }
  const Stop& stop() const { return stop_; }

 private:
  RefusalReason Fail(int status, const std::string& message) {
    stop_ = {status, message};
    return RefusedWith(message);
  }

  std::string SeenPath() const {
    return context_.session.nominal_path + kImportedLinesFile;
  }

  Outcome<std::string> SeenText() {
    FileSystem& disk = context_.platform.disk;
    if (disk.Probe(SeenPath()).kind == FileKind::kMissing) return std::string();
    return ReadNamedFile(disk, SeenPath());
  }

  Outcome<void> ChooseNew(const std::string& seen) {
    const Outcome<std::set<std::string>> known =
        ReadImportedLines(seen, SeenPath());
    if (!known.ok()) return Fail(kExitFault, known.reason());
    chosen_.clear();
    counts_ = {};
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      if (known.value().count(fingerprints_[i]) != 0) {
        ++counts_.known;
        continue;
      }
      chosen_.push_back(i);
      ++counts_.new_lines;
      counts_.suspense += lines_[i].source.in_suspense;
    }
    return {};
  }

  Outcome<void> Postable() {
    NominalLedger& ledger = program_.ledger;
    const long needed = 2 * static_cast<long>(chosen_.size());
    if (!ledger.HasRoomFor(needed))
      return Fail(kExitImportRefused,
                  "the posting file has room for " +
                      std::to_string(kMaxPostingRecord - ledger.LastRecord()) +
                      " postings and the statement needs " +
                      std::to_string(needed) + "; run the month end first");
    std::set<int> accounts;
    for (std::size_t i : chosen_) {
      accounts.insert(lines_[i].debit_account);
      accounts.insert(lines_[i].credit_account);
    }
    for (int account : accounts) {
      const Outcome<void> chain = ledger.CheckPosting(account);
      if (!chain.ok())
        return Fail(kExitFault, "the nominal ledger is damaged: " +
                                    chain.reason() + "; run acct check");
    }
    return {};
  }

  // The chosen lines as posting runs of up to LGPOST's 50 lines, each
  // printed as its "NOMINAL POSTINGS" report with a narrative naming the
  // statement; the runs to post, the narrative's first line in each.
  std::vector<RunToPost> PrintRuns() {
    std::vector<RunToPost> runs;
    const std::size_t total = chosen_.size();
    for (std::size_t first = 0; first < total; first += kMaxRunLines) {
      const std::size_t last =
          std::min(total, first + static_cast<std::size_t>(kMaxRunLines));
      FillRun(first, last);
      // The register's list is narrow: it names the files without their
      // folders, which the printed narrative keeps as they were given.
      runs.push_back({LegsOfRun(program_.run),
                      RunNote{"Bank statement " + FileName(request_.statement) +
                              ", by the rules " + FileName(request_.rules)}});
      PrintRunReport(program_);
      PrintLine(context_, "Bank statement " + request_.statement +
                              ", by the rules " + request_.rules);
      PrintLine(context_, "New lines " + std::to_string(first + 1) + " to " +
                              std::to_string(last) + " of " +
                              std::to_string(total) + "; " +
                              Lines(counts_.known) +
                              " imported before were left out");
    }
    return runs;
  }

  void FillRun(std::size_t first, std::size_t last) {
    PostingRun& run = program_.run;
    run = PostingRun{};
    std::int64_t pence = 0;
    for (std::size_t k = first; k < last; ++k) {
      const ImportLine& line = lines_[chosen_[k]];
      RunLine& slot = run.lines[++run.line_count];
      slot.date = static_cast<float>(line.date_number);
      slot.debit_account = line.debit_account;
      slot.debit_reference = line.reference;
      slot.debit_amount = static_cast<double>(line.pence) / 100.0;
      slot.credit_account = line.credit_account;
      slot.credit_reference = line.reference;
      slot.credit_amount = slot.debit_amount;
      pence += line.pence;
    }
    run.debit_total = static_cast<double>(pence) / 100.0;
    run.credit_total = run.debit_total;
  }

  Context& context_;
  const ImportRequest& request_;
  PostingProgram program_;
  std::vector<ImportLine> lines_;
  std::vector<std::string> fingerprints_;
  std::vector<std::size_t> chosen_;  // indices of the lines not seen before
  Counts counts_;
  Stop stop_;
};

}  // namespace

int ImportStatement(Platform& platform, SessionContext& session,
                    const ImportRequest& request, std::ostream& out,
                    std::ostream& err) {
  const Outcome<StatementLines> statement =
      ReadStatement(platform.disk, request);
  if (!statement.ok()) {
    err << "acct: " << statement.reason() << "; nothing was posted\n";
    return kExitImportRefused;
  }
  // A dry run prints its report on standard output, never on paper.
  MemoryPrinter shown;
  Printer* const printer = platform.printer;
  if (request.dry_run) platform.printer = &shown;
  struct PutBack {
    Platform& platform;
    Printer* printer;
    ~PutBack() { platform.printer = printer; }
  } put_back{platform, printer};
  Context context(session, platform, "IMPORT");
  try {
    ProgramStart(context);
    FinishLeftUpdatesAtStart(context);
    context.finish_left_updates = FinishLeftUpdates;
    StatementImport import(context, request);
    Outcome<void> done = import.Prepare(statement.value());
    if (done.ok()) done = request.dry_run ? import.DryRun() : import.Post();
    if (!done.ok()) {
      err << "acct: " << import.stop().message << "; nothing was posted\n";
      return import.stop().status;
    }
    const std::optional<PrintRunSummary> printed = EndPrintRun(context);
    if (request.dry_run) out << shown.Output();
    out << request.statement << ": " << Said(import.counts(), request.dry_run)
        << "\n";
    if (printed && !request.dry_run)
      out << "NOMINAL POSTINGS printed to " << printed->destination << ", "
          << printed->pages << (printed->pages == 1 ? " page" : " pages")
          << "\n";
    return kExitOk;
  } catch (const FileInUse& in_use) {
    err << "acct: " << in_use.message << "; nothing was posted\n";
    return kExitImportBusy;
  } catch (const FileFault& fault) {
    err << "acct: " << fault.message << "\n";
    return kExitFault;
  } catch (const PrinterFault& fault) {
    // Only after the commit does anything reach the printer.
    err << "acct: the lines are posted, but their report did not print: "
        << fault.message << "\n";
    return kExitFault;
  } catch (const SessionEndSignal& end) {
    err << "acct: " << end.message << "\n";
    return end.status;
  }
}

}  // namespace books
