#include "reconcile/reconciliation_marking.h"

#include "books/company_files.h"
#include "books/company_update.h"
#include "nominal/nominal_ledger.h"
#include "reconcile/reconcile_books.h"

namespace books {

namespace {

// The ledger's files are the marking's own: a program that marks goes on
// to read the books again through a snapshot, on the same file numbers.
struct ClosedAfter {
  Context& context;
  std::vector<int> files;
  ~ClosedAfter() {
    for (int file : files) context.platform.files.Close(file);
  }
};

}  // namespace

MarkingOutcome MarkReconciliation(
    Context& context, const StatementLines& statement,
    const ReconcileRequest& request,
    const std::function<void(const ReconciledStatement&)>& show) {
  MarkingOutcome outcome;
  NominalLedger ledger(context, kPostingProgramFiles);
  const ClosedAfter closed{context, ledger.HeldFiles()};
  Outcome<void> opened = ledger.LoadCategories();
  if (opened.ok()) opened = ledger.OpenCheckedFiles();
  if (!opened.ok()) {
    outcome.refusal = opened.reason();
    outcome.fault = true;
    return outcome;
  }
  CompanyUpdate update(context, "bank reconciliation", {LedgerPart(ledger)});
  update.Hold();
  // Read under the hold: an import or a posting run may have landed since
  // the report was looked at.
  update.ReadAhead(ledger.AccountHandle());
  ledger.RefreshControl();
  const Outcome<ReconcileBooks> books = HeldReconcileBooks(context, ledger);
  if (!books.ok()) {
    outcome.refusal = books.reason();
    outcome.fault = true;
    return outcome;
  }
  const auto most_pence =
      static_cast<std::int64_t>(context.values.money_size_limit * 100);
  const Outcome<ReconciledStatement> done =
      ReconcileStatement(statement, request, books.value(), most_pence);
  if (!done.ok()) {
    outcome.refusal = done.reason();
    return outcome;
  }
  if (show) show(done.value());
  outcome.refusal = done.value().figures.MarkRefusal();
  if (!outcome.refusal.empty()) return outcome;
  outcome.marks = done.value().figures.Marks();
  // Marked already: the file stays as it is, so that marking twice is
  // marking once.
  if (done.value().figures.MarkedAlready()) return outcome;
  update.ReplaceText(
      SeenFilePath(context.session),
      ReconciliationMarksText(books.value().seen, outcome.marks));
  update.Commit();
  return outcome;
}

}  // namespace books
