/*
 * Reads the ledger as one snapshot, works out the trial balance and writes it as text or CSV.
 * Findings about the totals go to `err` after the report, so standard output holds nothing but the
 * report itself. The exit status separates a busy ledger, a fault, totals that disagree and a good
 * run.
 */
#include "report/trial_balance_report.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "library/context.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "nominal/ledger_snapshot.h"
#include "nominal/trial_balance_figures.h"

namespace books {
namespace {

// The file number the account file is held open under for the read.
constexpr int kReadFile = 1;
// As `acct check` says it: the files were kept by a writer.
constexpr int kExitLedgerBusy = 6;

std::string TrimmedRight(std::string text) {
  // Blanks only give npos, and npos + 1 is 0, so the text becomes empty.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Centred(const std::string& text) {
  const int column = CentreColumn(text, 80, 1);
  // CentreColumn's result counts from 1, hence one blank fewer; the test keeps a small or negative
  // result from becoming a huge size.
  return std::string(static_cast<std::size_t>(column > 1 ? column - 1 : 0),
                     ' ') +
         text;
}

// The printed report's lines, without the printer's control texts and
// page breaks.
void WriteText(Context& context, const TrialBalanceFigures& figures,
               std::ostream& out) {
  out << Centred(TrimmedRight(context.session.company_name)) << "\n"
      << context.session.session_date << "\n"
      << Centred("NOMINAL TRIAL BALANCE") << "\n\n"
      << std::string(79, '-') << "\n"
      << TrimmedRight(TrialBalanceHeading()) << "\n"
      << std::string(79, '-') << "\n";
  for (const TrialBalanceLine& line : figures.lines)
    out << TrimmedRight(TrialBalanceLineText(context, line)) << "\n";
  out << std::string(80, '-') << "\n"
      << TrimmedRight(TrialBalanceTotalText(context, figures)) << "\n"
      << std::string(80, '=') << "\n";
}

std::string CsvField(const std::string& text) {
  // Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
  // inside: 5" PIPE becomes "5"" PIPE".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

// The magnitude with two decimals, as the columns show it.
std::string Amount(double amount) {
  char text[64];
  // The sign is dropped because the column, debit or credit, already carries it: -12.5 gives
  // 12.50.
  std::snprintf(text, sizeof text, "%.2f", amount < 0 ? -amount : amount);
  return text;
}

void WriteCsv(const TrialBalanceFigures& figures, std::ostream& out) {
  out << "account,name,debit,credit\r\n";
  // The credit flag, not the sign of the balance, chooses the column. The other is left empty
  // rather than 0.00, and each row keeps its four fields.
  for (const TrialBalanceLine& line : figures.lines)
    out << line.account << "," << CsvField(TrimmedRight(line.name)) << ","
        << (line.credit ? "" : Amount(line.balance)) << ","
        << (line.credit ? Amount(line.balance) : "") << "\r\n";
  // The leading comma leaves the account field empty, so the totals stand under their own columns.
  out << ",GRAND TOTAL," << Amount(figures.debit_total) << ","
      << Amount(figures.credit_total) << "\r\n";
}

}  // namespace

int ReportTrialBalance(const SessionContext& session, ReportFormat format,
                       std::ostream& out, std::ostream& err,
                       std::chrono::milliseconds patience) {
  // The session is copied because the context takes one it may change, while the caller's is
  // const. Platform and copy are declared before the context built on them, so they outlive it.
  Platform platform;
  SessionContext own = session;
  Context context(own, platform, "REPORT");
  const LedgerSnapshotRead read =
      ReadLedgerSnapshot(platform.files, kReadFile, session, patience,
                         SnapshotPostings::kAsStored);
  if (!read.ok) {
    err << "acct: " << read.reason << "\n";
    return read.busy ? kExitLedgerBusy : kExitFault;
  }
  const TrialBalanceFigures figures = TrialBalanceOf(
      context, read.snapshot.image.accounts, TrialBalanceTotals::kAsPrinted);
  if (format == ReportFormat::kCsv)
    WriteCsv(figures, out);
  else
    WriteText(context, figures, out);
  // Flushed before the test, so that a write error held back by buffering is seen here and not
  // lost after a good exit status.
  out << std::flush;
  if (!out) {
    err << "acct: cannot write the trial balance to standard output\n";
    return kExitFault;
  }
  // Judged only once the report is out: totals that disagree do not hold it back, but each finding
  // is named on `err` and the status differs from kExitOk.
  const std::vector<std::string> disagreement =
      TotalsDisagreement(context, figures, read.snapshot.findings);
  for (const std::string& line : disagreement) err << "acct: " << line << "\n";
  return disagreement.empty() ? kExitOk : kExitTotalsDisagree;
}

}  // namespace books
