/*
 * Runs a stock import from a CSV file against the company that a session file describes. The
 * session is read and its data paths checked first, then a printer is chosen, and
 * ImportStockMovements does the work and supplies the exit status. A refusal before that point
 * returns kExitUsage with a message on the error stream.
 */
#include "startup/stock_import_command.h"

#include <memory>
#include <ostream>

#include "export/owned_files.h"
#include "library/runtime.h"
#include "platform/platform.h"
#include "platform/printer_factory.h"
#include "startup/session_file.h"
#include "startup/stop_at_write.h"
#include "stockimport/stock_import.h"

namespace books {

int RunStockImportCommand(const CommandArguments& arguments, std::ostream& out,
                          std::ostream& errors) {
  StockImportRequest request;
  request.dry_run = arguments.Has("--dry-run");
  const std::string session_file = arguments.Positional(0);
  request.csv_path = arguments.Positional(1);

  auto platform = std::make_unique<Platform>();
  Outcome<SessionFile> read = ReadSessionFile(platform->disk, session_file);
  if (!read.ok()) {
    errors << "acct: " << read.reason() << "\n";
    return kExitUsage;
  }
  SessionFile& file = read.value();
  const Outcome<void> paths =
      CheckDataPaths(platform->disk, file, session_file);
  if (!paths.ok()) {
    errors << "acct: " << paths.reason() << "\n";
    return kExitUsage;
  }
  platform->program_directory = file.settings.program_directory;
  platform->lock_patience = file.settings.lock_patience;
  // A dry run's report is for the one who asked, on standard output; a
  // saved run's goes to the session's printer, as INMOVE prints it.
  MemoryPrinter preview;
  // The platform holds a plain pointer to the printer, so the owner has to live until the import
  // returns. Being declared after platform, it is also destroyed first, while the log it was given
  // still exists.
  std::unique_ptr<Printer> printer;
  if (request.dry_run) {
    platform->printer = &preview;
  } else {
    const std::string& setting = file.settings.printer;
    // The output file is judged before OpenPrinter gets to it; a | command names no file and skips
    // the test.
    if (!setting.empty() && setting[0] != '|') {
      const std::string problem =
          OwnedOutputProblem(platform->disk, file.session, session_file,
                             setting, "the printer output");
      if (!problem.empty()) {
        errors << "acct: " << problem << "\n";
        return kExitUsage;
      }
    }
    try {
      PrinterOptions printing;
      printing.texts = {file.session.printer_new_page,
                        file.session.printer_wide_on,
                        file.session.printer_wide_off};
      printing.log = &platform->log;
      printer = OpenPrinter(setting, platform->disk, printing);
    } catch (const PrinterFault& fault) {
      errors << "acct: " << session_file << ": " << fault.message << "\n";
      return kExitUsage;
    }
    platform->printer = printer.get();
  }
  InstallStopAtWrite(*platform);
  // In a dry run the import's messages go to the error stream, leaving the report alone on out.
  const int status = ImportStockMovements(
      file.session, *platform, request, request.dry_run ? errors : out, errors);
  // Written whatever the status, so a failed dry run still shows what had been printed.
  if (request.dry_run) out << preview.Output() << std::flush;
  return status;
}

}  // namespace books
