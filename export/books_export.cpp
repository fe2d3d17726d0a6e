#include "export/books_export.h"

#include <ostream>

#include "export/csv_format.h"
#include "export/export_text.h"
#include "export/journal_format.h"
#include "export/ledger_extract.h"
#include "library/runtime.h"
#include "platform/file_table.h"
#include "platform/text_file.h"

namespace books {
namespace {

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

// The files an export must never write over.
bool IsLedgerFile(const SessionContext& session, const std::string& path) {
  for (const std::string& name :
       {session.account_file_name, session.posting_file_name,
        session.chart_file_name}) {
    if (SameFile(path, session.nominal_path + name)) return true;
  }
  return false;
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

int ExportBooks(const SessionContext& session, const ExportRequest& request,
                std::ostream& out, std::ostream& err) {
  if (request.output && IsLedgerFile(session, *request.output))
    return Fail(err, "will not write the export over the ledger file " +
                         *request.output);
  const ExtractResult extract = ExtractLedger(session);
  if (!extract.ok) return Fail(err, extract.message);
  const ExportText text = Format(session, extract.ledger, request.format);
  if (!text.ok) return Fail(err, text.message);
  for (const auto* warnings : {&extract.warnings, &text.warnings}) {
    for (const std::string& warning : *warnings)
      err << "acct: warning: " << OneLine(warning) << "\n";
  }
  if (request.output) {
    try {
      WriteTextFile(*request.output, text.text);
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
