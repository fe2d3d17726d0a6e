#include "stockimport/stock_import.h"

#include <ostream>

#include "books/movement_books.h"
#include "books/movement_save.h"
#include "books/session_recovery.h"
#include "library/file_locks.h"
#include "library/left_update.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "stock/movement_csv.h"
#include "stockimport/import_lines.h"

namespace books {

namespace {

// Far beyond any delivery note or stock count; a file that runs on is
// refused at this size rather than read into memory without end.
constexpr long kLargestImport = 32L << 20;
// Refusals said one a line, up to this many, then how many more.
constexpr std::size_t kRefusalsSaid = 50;

// No operator sits at an import: a screen that waits for a key (the word
// that a left update was finished) goes on at once.
class NoOperator : public KeySource {
 public:
  int NextKey() override { return ' '; }
};

// Puts the platform's keys back however the import ends.
class KeysInPlace {
 public:
  KeysInPlace(Platform& platform, KeySource& keys)
      : platform_(platform), before_(platform.keys) {
    platform.keys = &keys;
  }
  ~KeysInPlace() { platform_.keys = before_; }

 private:
  Platform& platform_;
  KeySource* before_;
};

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

std::string Count(std::size_t n, const std::string& one) {
  return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

class Import {
 public:
  Import(Context& context, const StockImportRequest& request, std::ostream& out,
         std::ostream& err)
      : context_(context), request_(request), out_(out), err_(err) {}

  int Run() {
    FinishLeftUpdatesSaying();
    ProgramStart(context_);
    const std::optional<std::string> text =
        context_.platform.disk.ReadInput(request_.csv_path, kLargestImport);
    if (!text)
      return Say(kExitUsage, "cannot read " + request_.csv_path +
                                 " (a readable file of at most 32 MB)");
    const Outcome<std::vector<MovementCsvRow>> rows = ReadMovementCsv(*text);
    if (!rows.ok()) return Refuse(rows.reason());
    if (rows.value().empty())
      return Refuse("there are no movements under the header");
    const Outcome<MovementBooks, RunRefusal> books =
        OpenMovementBooks(context_);
    if (!books.ok())
      return Say(Busy(books.refusal()) ? kExitImportBusy : kExitFault,
                 books.reason());
    // A movement file that cannot be used is said as the fault it is, not
    // as a refusal of the import's lines.
    const Outcome<MovementHistory> history =
        ReadMovementFile(context_.platform.disk, MovementPath(context_));
    if (!history.ok())
      return Say(kExitFault, history.reason() + " Nothing has been imported.");
    const ImportLines checked =
        CheckImportRows(context_, books.value(), rows.value());
    if (!checked.refused.empty()) return RefuseRows(checked.refused);
    return Save(books.value(), checked);
  }

 private:
  void FinishLeftUpdatesSaying() {
    const std::size_t before = context_.platform.log.Events().size();
    FinishLeftUpdatesAtStart(context_);
    context_.finish_left_updates = FinishLeftUpdates;
    const std::vector<std::string>& events = context_.platform.log.Events();
    const std::string recovered = "recovered ";
    for (std::size_t i = before; i < events.size(); ++i)
      if (events[i].rfind(recovered, 0) == 0)
        err_ << "acct: recovered " << events[i].substr(recovered.size())
             << ": an earlier program was stopped after its commit, and the "
                "update is now in the files whole\n";
  }

  int Save(const MovementBooks& books, const ImportLines& checked) {
    const bool trial = request_.dry_run;
    const Outcome<SavedRun, RunRefusal> saved = SaveMovementRun(
        context_, books, checked.lines,
        trial ? MovementRunMode::kTrial : MovementRunMode::kSave);
    if (!saved.ok()) return SaveRefused(saved.refusal(), checked);
    const long run = static_cast<long>(saved.value().run);
    if (!trial)
      context_.platform.log.Add("saved movement run " + std::to_string(run));
    std::string printed;
    try {
      const std::optional<PrintRunSummary> summary = EndPrintRun(context_);
      if (summary)
        printed = "; its report printed to " + summary->destination + ", " +
                  Count(static_cast<std::size_t>(summary->pages), "page");
    } catch (const PrinterFault& fault) {
      // The run is in the books; only the paper is missing.
      err_ << "acct: " << request_.csv_path << ": run " << run
           << (trial ? " tried" : " saved")
           << ", but its report was not printed: " << fault.message << "\n";
      return kExitFault;
    }
    const std::string lines = Count(checked.lines.size(), "movement");
    if (trial)
      out_ << "acct: " << request_.csv_path << ": " << lines
           << " checked as run " << run << " (a dry run: nothing saved)"
           << printed << "\n";
    else
      out_ << "acct: " << request_.csv_path << ": " << lines
           << " saved as movement run " << run << printed << "\n";
    return kExitOk;
  }

  static bool Busy(const RunRefusal& refusal) {
    return refusal.cause == RunRefusal::Cause::kBusy;
  }

  // The run saves what was checked, reading the items again under its
  // hold: another terminal may have moved them, or run a month end, since;
  // the refusal's line counts the run's lines, said here as the file's.
  int SaveRefused(const RunRefusal& refusal, const ImportLines& checked) {
    if (Busy(refusal)) return Say(kExitImportBusy, refusal.reason);
    if (refusal.cause == RunRefusal::Cause::kLine && refusal.line >= 1 &&
        refusal.line <= checked.file_lines.size())
      return RefuseRows({ImportRefusal{checked.file_lines[refusal.line - 1],
                                       MovementColumnName(refusal.field),
                                       refusal.line_reason}});
    // The books as they stand take no such run (a posting file without
    // room): said as the save says it, nothing changed.
    return Say(kExitImportRefused, refusal.reason);
  }

  int RefuseRows(const std::vector<ImportRefusal>& refused) {
    for (std::size_t i = 0; i < refused.size() && i < kRefusalsSaid; ++i)
      err_ << "acct: " << request_.csv_path << " " << refused[i].Text() << "\n";
    if (refused.size() > kRefusalsSaid)
      err_ << "acct: " << request_.csv_path << ": and "
           << Count(refused.size() - kRefusalsSaid, "more line")
           << " refused\n";
    err_ << "acct: " << request_.csv_path << ": "
         << Count(refused.size(), "line") << " refused; nothing has been "
         << (request_.dry_run ? "changed" : "imported") << "\n";
    return kExitImportRefused;
  }

  int Refuse(const std::string& reason) {
    const bool at_line = reason.rfind("line ", 0) == 0;
    err_ << "acct: " << request_.csv_path << (at_line ? " " : ": ")
         << OneLine(reason) << "; nothing has been "
         << (request_.dry_run ? "changed" : "imported") << "\n";
    return kExitImportRefused;
  }

  int Say(int status, const std::string& message) {
    err_ << "acct: " << OneLine(message) << "\n";
    return status;
  }

  Context& context_;
  const StockImportRequest& request_;
  std::ostream& out_;
  std::ostream& err_;
};

}  // namespace

int ImportStockMovements(SessionContext& session, Platform& platform,
                         const StockImportRequest& request, std::ostream& out,
                         std::ostream& err) {
  NoOperator no_operator;
  const KeysInPlace keys(platform, no_operator);
  int status = kExitFault;
  {
    Context context(session, platform, kStockImportName);
    try {
      status = Import(context, request, out, err).Run();
    } catch (const SessionEndSignal& end) {
      status = end.status;
      if (!end.message.empty()) err << "acct: " << end.message << "\n";
    } catch (const FileFault& fault) {
      err << "acct: " << OneLine(fault.message) << "\n";
    } catch (const FileInUse& in_use) {
      err << "acct: " << OneLine(in_use.message) << "\n";
      status = kExitImportBusy;
    } catch (const PrinterFault& fault) {
      err << "acct: " << OneLine(fault.message) << "\n";
    }
    // Whatever stopped the run holds nothing back for later.
    AbandonHeldUpdates(platform, context.print);
  }
  platform.files.CloseAll();
  return status;
}

}  // namespace books
