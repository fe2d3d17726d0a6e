#include "bankimport/statement_import.h"

#include <algorithm>
#include <set>

#include "bankstatement/imported_lines.h"
#include "bankstatement/statement_files.h"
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
#include "postingrun/statement_run.h"

namespace books {
namespace {

// The reason an import stops, with the exit status it ends with.
struct Stop {
  int status = kExitImportRefused;
  std::string message;
};

struct Counts {
  long new_lines = 0;
  long known = 0;
  long suspense = 0;
};

std::string Said(const Counts& counts, bool dry_run) {
  return LinesCounted(counts.new_lines) + (dry_run ? " to post" : " posted") +
         ", " + LinesCounted(counts.known) + " already imported, " +
         LinesCounted(counts.suspense) + " placed in suspense" +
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
      const Outcome<void> taken = TakeFile(context_, handle, LockKind::kShared);
      if (!taken.ok()) return Fail(kExitImportBusy, taken.reason());
    }
    Outcome<StatementOnLedger> placed = PlaceStatement(
        context_, program_.ledger, statement, request_.statement);
    if (!placed.ok()) return Fail(kExitImportRefused, placed.reason());
    statement_ = std::move(placed.value());
    return {};
  }

  // Shows the run as it would be posted, on the ledger as it stands.
  Outcome<void> DryRun() {
    const Outcome<std::string> seen = SeenText(context_);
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
    const Outcome<std::string> seen = SeenText(context_);
    if (!seen.ok()) return Fail(kExitFault, seen.reason());
    const Outcome<void> chosen = ChooseNew(seen.value());
    if (!chosen.ok()) return chosen;
    if (new_.chosen.empty()) return {};
    const Outcome<void> postable = Postable();
    if (!postable.ok()) return postable;
    // Each run's entry in the run register goes in the same update, so
    // that an imported run can be listed and reversed as a typed one.
    const Outcome<RunRegister> registered = RegisterForRun(context_);
    if (!registered.ok()) return Fail(kExitFault, registered.reason());
    PostRegisteredRuns(context_, update, program_.ledger, PrintRuns(),
                       registered.value());
    std::vector<std::string> added;
    for (std::size_t i : new_.chosen)
      added.push_back(statement_.fingerprints[i]);
    update.ReplaceText(SeenPath(context_),
                       ImportedLinesText(seen.value(), added));
    update.Commit();
    return {};
  }

  Counts counts() const {
    return {static_cast<long>(new_.chosen.size()), new_.known, new_.suspense};
  }
  const Stop& stop() const { return stop_; }

 private:
  RefusalReason Fail(int status, const std::string& message) {
    stop_ = {status, message};
    return RefusedWith(message);
  }

  Outcome<void> ChooseNew(const std::string& seen) {
    Outcome<NewLines> chosen = ChooseNewLines(context_, statement_, seen);
    if (!chosen.ok()) return Fail(kExitFault, chosen.reason());
    new_ = std::move(chosen.value());
    return {};
  }

  Outcome<void> Postable() {
    NominalLedger& ledger = program_.ledger;
    const long needed = 2 * static_cast<long>(new_.chosen.size());
    if (!ledger.HasRoomFor(needed))
      return Fail(kExitImportRefused,
                  "the posting file has room for " +
                      std::to_string(kMaxPostingRecord - ledger.LastRecord()) +
                      " postings and the statement needs " +
                      std::to_string(needed) + "; run the month end first");
    std::set<int> accounts;
    for (std::size_t i : new_.chosen) {
      accounts.insert(statement_.lines[i].debit_account);
      accounts.insert(statement_.lines[i].credit_account);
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
    const std::size_t total = new_.chosen.size();
    for (std::size_t first = 0; first < total; first += kMaxRunLines) {
      const std::size_t last =
          std::min(total, first + static_cast<std::size_t>(kMaxRunLines));
      PostingRun& run = program_.run;
      FillRunFromStatement(run, statement_, new_.chosen, first, last);
      run.given_narrative = {
          "Bank statement " + request_.statement + ", by the rules " +
              request_.rules,
          "New lines " + std::to_string(first + 1) + " to " +
              std::to_string(last) + " of " + std::to_string(total) + "; " +
              LinesCounted(new_.known) + " imported before were left out"};
      // The register's list is narrow: it names the files without their
      // folders, which the printed narrative keeps as they were given.
      runs.push_back(
          {LegsOfRun(run),
           RunNote{"Bank statement " + FileNameOf(request_.statement) +
                   ", by the rules " + FileNameOf(request_.rules)}});
      PrintRunReport(program_);
    }
    return runs;
  }

  Context& context_;
  const ImportRequest& request_;
  PostingProgram program_;
  StatementOnLedger statement_;
  NewLines new_;
  Stop stop_;
};

}  // namespace

int ImportStatement(Platform& platform, SessionContext& session,
                    const ImportRequest& request, std::ostream& out,
                    std::ostream& err) {
  const Outcome<StatementLines> statement =
      ReadStatementFiles(platform.disk, request.statement, request.rules);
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
