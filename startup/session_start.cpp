#include "startup/session_start.h"

#include <unistd.h>

#include <iostream>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "export/owned_files.h"
#include "library/runtime.h"
#include "platform/platform.h"
#include "platform/printer_factory.h"
#include "screen/terminal.h"
#include "startup/all_programs.h"
#include "startup/run_backups.h"
#include "startup/session_file.h"
#include "startup/stop_at_write.h"

namespace books {

namespace {

// Far more keys than any session types; a key file that runs on (a link to
// an endless device, a pipe that never ends) is refused at this size.
constexpr long kLongestKeyFile = 64L << 20;

// Turns a FileFault into false, so that a failed dump cannot keep StartSession from reporting how
// the session itself ended.
bool WriteScreenFile(FileSystem& disk, const std::string& path,
                     const Screen& screen) {
  try {
    disk.WriteWhole(path, screen.Dump());
    return true;
  } catch (const FileFault&) {
    return false;
  }
}

// Why one of the session's outputs (log, screen dump, printer file) may
// not be written: it leads to a file of the company. Judged before any of
// them is opened, so that a refused session writes nothing at all.
std::string OutputsProblem(Platform& platform, const StartOptions& options,
                           const SessionFile& file) {
  std::vector<std::pair<std::string, std::string>> outputs;
  if (options.log_file) outputs.emplace_back(*options.log_file, "the log");
  if (options.screen_file)
    outputs.emplace_back(*options.screen_file, "the screen file");
  if (!file.settings.printer.empty() && file.settings.printer[0] != '|')
    outputs.emplace_back(file.settings.printer, "the printer output");
  for (const auto& [path, what] : outputs) {
    const std::string problem = OwnedOutputProblem(
        platform.disk, file.session, options.session_file, path, what);
    if (!problem.empty()) return problem;
  }
  return "";
}

// The terminal the session was started from, for the run register: its
// name under /dev ("pts/3"); empty for a session with no terminal.
std::string TerminalName() {
  const char* name = isatty(STDIN_FILENO) ? ttyname(STDIN_FILENO) : nullptr;
  if (name == nullptr) return "";
  const std::string path = name;
  const std::string dev = "/dev/";
  return path.rfind(dev, 0) == 0 ? path.substr(dev.size()) : path;
}

}  // namespace

int StartSession(const StartOptions& options) {
  auto platform = std::make_unique<Platform>();
  Outcome<SessionFile> read =
      ReadSessionFile(platform->disk, options.session_file);
  if (!read.ok()) {
    std::cerr << "acct: " << read.reason() << "\n";
    return kExitUsage;
  }
  SessionFile& file = read.value();
  const Outcome<void> paths =
      CheckDataPaths(platform->disk, file, options.session_file);
  if (!paths.ok()) {
    std::cerr << "acct: " << paths.reason() << "\n";
    return kExitUsage;
  }
  ProgramRegistry registry;
  RegisterAllPrograms(registry);
  if (!registry.Knows(options.program)) {
    std::cerr << "acct: no program named " << options.program << "\n";
    return kExitUsage;
  }

  const std::string refused = OutputsProblem(*platform, options, file);
  if (!refused.empty()) {
    std::cerr << "acct: " << refused << "\n";
    return kExitUsage;
  }
  platform->program_directory = file.settings.program_directory;
  platform->lock_patience = file.settings.lock_patience;
  platform->terminal = TerminalName();
  InstallRunBackups(*platform, options.session_file, file);
  InstallStopAtWrite(*platform);
  if (options.log_file && !platform->log.OpenFile(*options.log_file)) {
    std::cerr << "acct: cannot write the log file " << *options.log_file
              << "\n";
    return kExitUsage;
  }
  std::unique_ptr<Printer> printer;
  try {
    PrinterOptions printing;
    printing.texts = {file.session.printer_new_page,
                      file.session.printer_wide_on,
                      file.session.printer_wide_off};
    printing.log = &platform->log;
    printer = OpenPrinter(file.settings.printer, platform->disk, printing);
  } catch (const PrinterFault& fault) {
    std::cerr << "acct: " << options.session_file << ": " << fault.message
              << "\n";
    return kExitUsage;
  }
  platform->printer = printer.get();

  std::unique_ptr<ScriptKeySource> script;
  std::unique_ptr<Terminal> terminal;
  if (options.keys_file) {
    std::optional<std::string> keys =
        platform->disk.ReadInput(*options.keys_file, kLongestKeyFile);
    if (!keys) {
      std::cerr << "acct: cannot read the key file " << *options.keys_file
                << "\n";
      return kExitUsage;
    }
    script = std::make_unique<ScriptKeySource>(*keys);
    platform->keys = script.get();
  } else {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      std::cerr << "acct: the session needs a terminal (standard input and "
                   "output); for a run without one give --keys FILE\n";
      return kExitUsage;
    }
    try {
      terminal = std::make_unique<Terminal>(platform->screen);
    } catch (const std::runtime_error& error) {
      std::cerr << "acct: " << error.what() << "\n";
      return kExitUsage;
    }
    platform->keys = terminal.get();
  }

  SessionResult result =
      RunSession(registry, file.session, *platform, options.program);
  terminal.reset();  // the terminal is itself again before anything is said
  if (options.screen_file &&
      !WriteScreenFile(platform->disk, *options.screen_file,
                       platform->screen)) {
    std::cerr << "acct: cannot write the screen file " << *options.screen_file
              << "\n";
    if (result.status == kExitOk) result.status = kExitFault;
  }
  if (!result.message.empty()) std::cerr << "acct: " << result.message << "\n";
  return result.status;
}

}  // namespace books
