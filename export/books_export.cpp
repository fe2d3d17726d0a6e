#include "export/books_export.h"

#include <ostream>
#include <utility>
#include <vector>

#include "export/csv_format.h"
#include "export/export_text.h"
#include "export/journal_format.h"
#include "export/ledger_extract.h"
#include "library/reading_hold.h"
#include "library/runtime.h"
#include "nominal/ledger.h"
#include "nominal/ledger_files.h"
#include "platform/file_system.h"
#include "platform/file_table.h"
#include "stock/stock_file.h"
#include "stock/supplier_files.h"
#include "stock/unit_table.h"

namespace books {
namespace {

// The file number of the export's own table under which the ledger is held.
constexpr int kLedgerHold = 1;

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

int Fail(std::ostream& err, const std::string& message) {
  err << "acct: " << OneLine(message) << "\n";
  return kExitFault;
}

// The company's own files, which an export must never write over.
std::vector<std::string> CompanyFiles(const SessionContext& session,
                                      const std::string& session_file) {
  const std::string account_file =
      session.nominal_path + session.account_file_name;
  return {session_file,
          account_file,
          account_file + ".JNL",
          session.nominal_path + session.posting_file_name,
          session.nominal_path + session.chart_file_name,
          session.nominal_path + "FYETRANS",
          CloseRecordPath(session),
          session.stock_path + kStockFileName,
          session.stock_path + kStockFileName + ".JNL",
          session.units_path + kUnitTableFileName,
          session.ledger_path + session.ledger_name_file,
          session.ledger_path + session.ledger_control_file,
          session.ledger_path + session.ledger_transaction_file,
          session.ledger_path + kSupplierNameFileName,
          session.ledger_path + kSupplierTransactionFileName};
}

// Why the export may not go to `path`; empty when it may.
std::string OutputProblem(FileSystem& disk, const SessionContext& session,
                          const ExportRequest& request,
                          const std::string& path) {
  for (const std::string& file : CompanyFiles(session, request.session_file)) {
    if (disk.SameFile(path, file))
      return "will not write the export over the company's file " + file;
  }
  const FileKind kind = disk.Probe(path).kind;
  if (kind != FileKind::kMissing && kind != FileKind::kRegular)
    return "will not write the export over " + path + ", " +
           FileKindText(kind) +
           "; name a file, or leave out --output for "
           "standard output";
  return "";
}

ExportText Format(const SessionContext& session, const LedgerExtract& ledger,
                  ExportFormat format) {
  if (format == ExportFormat::kCsv) return CsvText(ledger);
  JournalHeading heading;
  heading.company_name = session.company_name;
  heading.export_date = IsoDate(session.session_date_number).value_or("");
  return JournalText(ledger, heading);
}

}  // namespace

int ExportBooks(FileSystem& disk, const SessionContext& session,
                const ExportRequest& request, std::ostream& out,
                std::ostream& err) {
  const bool to_file = request.output && *request.output != "-";
  if (to_file) {
    const std::string problem =
        OutputProblem(disk, session, request, *request.output);
    if (!problem.empty()) {
      err << "acct: " << problem << "\n";
      return kExitUsage;
    }
  }
  ExtractResult extract;
  {
    FileTable files(disk);
    const ReadingHold hold(files, kLedgerHold,
                           session.nominal_path + session.account_file_name,
                           kAccountRecordLength, request.lock_patience,
                           "nothing has been exported");
    if (!hold.Busy().empty()) {
      err << "acct: " << hold.Busy() << "\n";
      return kExitFilesBusy;
    }
    extract = ExtractLedger(disk, session);
  }
  if (!extract.ok) return Fail(err, extract.message);
  const ExportText text = Format(session, extract.ledger, request.format);
  if (!text.ok) return Fail(err, text.message);
  for (const std::vector<std::string>* warnings :
       {&std::as_const(extract).warnings, &text.warnings}) {
    for (const std::string& warning : *warnings)
      err << "acct: warning: " << OneLine(warning) << "\n";
  }
  if (to_file) {
    try {
      disk.ReplaceWhole(*request.output, text.text);
    } catch (const FileFault& fault) {
      return Fail(err, fault.message);
    }
    return kExitOk;
  }
  out << text.text << std::flush;
  if (!out) return Fail(err, "cannot write the export to standard output");
  return kExitOk;
}

}  // namespace books
