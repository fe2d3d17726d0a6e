/*
 * Makes a Platform from the session file's settings and runs ImportStatement on it, returning its
 * status. The request is filled first, then the data paths and the printer output are checked, and
 * a failure there ends with kExitUsage before the import starts. The platform only borrows the
 * printer and the key source, so both must live until the import returns.
 */
#include "startup/import_command.h"

#include <memory>

#include "bankimport/import_request.h"
#include "bankimport/statement_import.h"
#include "export/owned_files.h"
#include "library/runtime.h"
#include "platform/platform.h"
#include "platform/printer_factory.h"
#include "screen/key_source.h"
#include "startup/session_file.h"
#include "startup/stop_at_write.h"

namespace books {

int RunImportCommand(const CommandArguments& arguments, std::ostream& out,
                     std::ostream& err) {
  if (!arguments.Has("--rules"))
    return arguments.Refuse(err, "name the rules file: --rules RULES");
  ImportRequest request;
  request.session_file = arguments.Positional(0);
  request.statement = arguments.Positional(1);
  request.rules = *arguments.Value("--rules");
  request.dry_run = arguments.Has("--dry-run");
  auto platform = std::make_unique<Platform>();
  Outcome<SessionFile> read =
      ReadSessionFile(platform->disk, request.session_file);
  if (!read.ok()) {
    err << "acct: " << read.reason() << "\n";
    return kExitUsage;
  }
  SessionFile& file = read.value();
  const Outcome<void> paths =
      CheckDataPaths(platform->disk, file, request.session_file);
  if (!paths.ok()) {
    err << "acct: " << paths.reason() << "\n";
    return kExitUsage;
  }
  const std::string& printing = file.settings.printer;
  // Only a plain path is checked against the company's own files; an empty setting or one that
  // starts with | goes straight to OpenPrinter.
  if (!printing.empty() && printing[0] != '|') {
    const std::string refused =
        OwnedOutputProblem(platform->disk, file.session, request.session_file,
                           printing, "the printer output");
    if (!refused.empty()) {
      err << "acct: " << refused << "\n";
      return kExitUsage;
    }
  }
  platform->program_directory = file.settings.program_directory;
  platform->lock_patience = file.settings.lock_patience;
  InstallStopAtWrite(*platform);
  // Declared after `platform` and so destroyed before it, while the log that the printer's options
  // point to still exists.
  std::unique_ptr<Printer> printer;
  try {
    PrinterOptions options;
    options.texts = {file.session.printer_new_page,
                     file.session.printer_wide_on,
                     file.session.printer_wide_off};
    options.log = &platform->log;
    printer = OpenPrinter(printing, platform->disk, options);
  } catch (const PrinterFault& fault) {
    err << "acct: " << request.session_file << ": " << fault.message << "\n";
    return kExitUsage;
  }
  platform->printer = printer.get();
  // No one is at a keyboard: what the recovery of a stopped update would
  // show waits for no key.
  ScriptKeySource keys(std::string(16, '\r'));
  platform->keys = &keys;
  const int status =
      ImportStatement(*platform, file.session, request, out, err);
  // rfind at position 0 is a test for the prefix, and substr(10) drops the ten characters of
  // "recovered ". An event "recovered X" is told as "finished the X a stopped program left".
  for (const std::string& event : platform->log.Events())
    if (event.rfind("recovered ", 0) == 0)
      err << "acct: finished the " << event.substr(10)
          << " a stopped program left\n";
  return status;
}

}  // namespace books
