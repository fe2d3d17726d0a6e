/*
 * Carries out the reconciliation command and turns each outcome into an exit status. The statement
 * is read first, so one that cannot be used is refused before a context is made or the ledger
 * opened. Then either Report sets it against a snapshot of the books, or Mark does so under the
 * ledger's hold and records the result. The report goes to `out` and reasons go to `err`; `out` is
 * flushed and tested once, after either path.
 */
#include "reconcile/reconcile_command.h"

#include "bankstatement/imported_lines.h"
#include "bankstatement/statement_files.h"
#include "books/session_recovery.h"
#include "library/file_locks.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "reconcile/reconcile_books.h"
#include "reconcile/reconciliation_marking.h"
#include "reconcile/reconciliation_report.h"

namespace books {
namespace {

// The largest amount in pence: a limit of 1000 gives 100000. MarkReconciliation works out the same
// bound for itself, so a change here must be made there too, or a report and a marking could judge
// one statement differently.
std::int64_t MostPence(const Context& context) {
  return static_cast<std::int64_t>(context.values.money_size_limit * 100);
}

int Report(Context& context, const StatementLines& statement,
           const ReconcileRequest& request, std::ostream& out,
           std::ostream& err) {
  const ReconcileBooksRead read =
      ReadReconcileBooks(context, context.platform.lock_patience);
  if (!read.ok) {
    err << "acct: " << read.reason << "\n";
    return read.busy ? kExitReconcileBusy : kExitFault;
  }
  const Outcome<ReconciledStatement> done =
      ReconcileStatement(statement, request, read.books, MostPence(context));
  if (!done.ok()) {
    err << "acct: " << done.reason() << "\n";
    return kExitNotReconciled;
  }
  WriteReconciliation(context, request.statement, done.value(), out);
  // A statement that does not agree still gets its whole report; only the status tells the two
  // cases apart.
  return done.value().figures.Agrees() ? kExitOk : kExitNotReconciled;
}

int Mark(Context& context, const StatementLines& statement,
         const ReconcileRequest& request, std::ostream& out,
         std::ostream& err) {
  // These steps come before MarkReconciliation opens the ledger. Report has none of them, as it
  // writes nothing to the books.
  ProgramStart(context);
  FinishLeftUpdatesAtStart(context);
  context.finish_left_updates = FinishLeftUpdates;
  const MarkingOutcome marked = MarkReconciliation(
      context, statement, request, [&](const ReconciledStatement& done) {
        // Runs under the hold, before it is known whether the marks are refused, so a refusal over
        // the figures still leaves the report on `out`.
        WriteReconciliation(context, request.statement, done, out);
      });
  if (!marked.refusal.empty()) {
    err << "acct: " << marked.refusal << "; nothing was marked\n";
    return marked.fault ? kExitFault : kExitNotReconciled;
  }
  // Reached as well when the reconciliation was marked already: the marks are filled in before
  // that early return, so a second run prints its counts in the same way.
  out << SeenFilePath(context.session) << ": " << marked.marks.reconciled.size()
      << (marked.marks.reconciled.size() == 1 ? " line" : " lines")
      << " marked as reconciled at " << ShownDate(marked.marks.date) << ", "
      << marked.marks.outstanding.size()
      << (marked.marks.outstanding.size() == 1 ? " posting" : " postings")
      << " outstanding\n";
  return kExitOk;
}

}  // namespace

int ReconcileStatementCommand(Platform& platform, SessionContext& session,
                              const ReconcileRequest& request, bool mark,
                              std::ostream& out, std::ostream& err) {
  const Outcome<StatementLines> statement =
      ReadStatementFiles(platform.disk, request.statement, request.rules);
  if (!statement.ok()) {
    err << "acct: " << statement.reason() << "\n";
    return kExitNotReconciled;
  }
  Context context(session, platform, "RECONCILE");
  try {
    const int status =
        mark ? Mark(context, statement.value(), request, out, err)
             : Report(context, statement.value(), request, out, err);
    // Flushing brings out a write error still hidden in the buffer, such as a full disk. It
    // overrides `status`; with `mark`, the update has been committed by then if Mark returned
    // kExitOk.
    out << std::flush;
    if (!out) {
      err << "acct: cannot write the reconciliation to standard output\n";
      return kExitFault;
    }
    return status;
  } catch (const FileInUse& in_use) {
    err << "acct: " << in_use.message << "; nothing was marked\n";
    return kExitReconcileBusy;
  } catch (const FileFault& fault) {
    err << "acct: " << fault.message << "\n";
    return kExitFault;
  } catch (const SessionEndSignal& end) {
    err << "acct: " << end.message << "\n";
    return end.status;
  }
}

}  // namespace books
