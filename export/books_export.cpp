/*
 * Carries out the export command, from the request to the exit status. ExportBooks judges the
 * output path, extracts the ledger under a reading hold, has Format turn the extract into text,
 * and then writes that text to a file or a stream. The first step that fails ends the run with a
 * message on `err` and a status of its kind. Warnings from the extract and the formatter are
 * printed there too, but leave the status alone.
 */
#include "export/books_export.h"

#include <ostream>
#include <utility>
#include <vector>

#include "export/account_types.h"
#include "export/beancount_format.h"
#include "export/csv_format.h"
#include "export/export_text.h"
#include "export/journal_declarations.h"
#include "export/journal_format.h"
#include "export/ledger_extract.h"
#include "export/owned_files.h"
#include "library/reading_hold.h"
#include "library/runtime.h"
#include "nominal/ledger.h"
#include "storage/file_system.h"
#include "storage/file_table.h"

namespace books {
namespace {

// The file number of the export's own table under which the ledger is held.
constexpr int kLedgerHold = 1;

// Keeps each message on one line, so that every line on `err` begins with the "acct: " prefix.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return text;
}

// The common ending for failures in reading, formatting and writing; a bad output path and a busy
// ledger return their own statuses instead.
int Fail(std::ostream& err, const std::string& message) {
  err << "acct: " << OneLine(message) << "\n";
  return kExitFault;
}

// Why the export may not go to `path`; empty when it may.
std::string OutputProblem(FileSystem& disk, const SessionContext& session,
                          const ExportRequest& request,
                          const std::string& path) {
  const std::string owned = OwnedOutputProblem(
      disk, session, request.session_file, path, "the export");
  if (!owned.empty()) return owned;
  // A missing file passes because the write creates it. Anything else that is not a regular file
  // is refused, since the write renames a new file over the path.
  const FileKind kind = disk.Probe(path).kind;
  if (kind != FileKind::kMissing && kind != FileKind::kRegular)
    return "will not write the export over " + path + ", " +
           FileKindText(kind) +
           "; name a file, or leave out --output for "
           "standard output";
  return "";
}

Outcome<ExportText> Format(FileSystem& disk, const SessionContext& session,
                           const LedgerExtract& ledger, ExportFormat format) {
  // CSV carries neither heading nor kinds, so it returns before the chart is read, and an
  // unreadable chart gives it no warning.
  if (format == ExportFormat::kCsv) return CsvText(ledger);
  JournalHeading heading;
  heading.company_name = session.company_name;
  heading.export_date = IsoDate(session.session_date_number).value_or("");
  JournalDeclared declared;
  declared.commodity = kBooksCommodity;
  // Without the chart the accounts go without their kinds, said below.
  Outcome<std::vector<AccountType>> types = ReadAccountTypes(disk, session);
  // If the chart was refused the list stays empty: Beancount then places every account under
  // Assets, and JournalDeclarations writes no account lines.
  if (types.ok()) declared.account_types = std::move(types.value());
  Outcome<ExportText> text = format == ExportFormat::kBeancount
                                 ? BeancountText(ledger, heading, declared)
                                 : JournalText(ledger, heading, declared);
  if (text.ok() && !types.ok())
    text.value().warnings.push_back(
        "the accounts are exported without their kinds: " + types.reason());
  return text;
}

}  // namespace

int ExportBooks(FileSystem& disk, const SessionContext& session,
                const ExportRequest& request, std::ostream& out,
                std::ostream& err) {
  // The path is checked before the ledger is touched, so a bad one is reported without waiting for
  // another program.
  const bool to_file = request.output && *request.output != "-";
  if (to_file) {
    const std::string problem =
        OutputProblem(disk, session, request, *request.output);
    if (!problem.empty()) {
      err << "acct: " << problem << "\n";
      return kExitUsage;
    }
  }
  // Declared outside the block so that the extract outlives the hold. The hold ends with the
  // block, before formatting and writing, so slow output does not keep writers of the ledger
  // waiting. The starting refusal is only a placeholder until ExtractLedger's result replaces it.
  Outcome<ExtractResult> extract = RefusedWith("the ledger is not read");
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
  if (!extract.ok()) return Fail(err, extract.reason());
  const Outcome<ExportText> formatted =
      Format(disk, session, extract.value().ledger, request.format);
  if (!formatted.ok()) return Fail(err, formatted.reason());
  const ExportText& text = formatted.value();
  // The extract's warnings come first, then the formatter's, and both before any output. as_const
  // gives the two pointers the same type, which the braced list needs to compile.
  for (const std::vector<std::string>* warnings :
       {&std::as_const(extract.value()).warnings, &text.warnings}) {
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
  // The flush comes before the test because a full disk or closed pipe may show only when buffered
  // text is really written; without it a failed export could return kExitOk.
  out << text.text << std::flush;
  if (!out) return Fail(err, "cannot write the export to standard output");
  return kExitOk;
}

}  // namespace books
