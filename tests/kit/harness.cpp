/*
 * Points a session at a temporary folder, an in-memory printer and a full set of programs, then
 * runs it on scripted keys and reads back what it left. The constructor does the wiring once, and
 * Run changes only the key source. Nothing here clears the screen, log or printer between runs, so
 * a second Run starts on the same platform.
 */
#include "tests/kit/harness.h"

#include "library/program_names.h"
#include "startup/all_programs.h"
#include "storage/text_file.h"

namespace books::testing {

Harness::Harness() : platform_(std::make_unique<Platform>()) {
  session = DefaultSession("15.03.87", 870315.0f);
  session.company_name = "TEST COMPANY LTD";
  session.system_title = "ACCOUNTS SYSTEM";
  session.printer_new_page = "\f";
  // The data paths carry the closing slash; program_directory does not.
  const std::string prefix = dir_.Path() + "/";
  session.nominal_path = prefix;
  session.stock_path = prefix;
  session.ledger_path = prefix;
  session.units_path = prefix;
  platform_->printer = &printer_;
  platform_->program_directory = dir_.Path();
  // Every program is installed, so the stock menu's program-disk check
  // finds its file; tests of that check remove files themselves.
  for (ProgramName name : kAllProgramNames)
    WriteTextFile(dir_.File(name.str() + ".EXE"), "");
  RegisterAllPrograms(registry);
}

SessionResult Harness::Run(const std::string& program,
                           const std::string& keys) {
  // The platform holds a bare pointer, so keys_ owns the source beyond the call. Keys left from an
  // earlier run are dropped.
  keys_ = std::make_unique<ScriptKeySource>(keys);
  platform_->keys = keys_.get();
  return RunSession(registry, session, *platform_, program);
}

std::string Harness::Row(int row) const {
  return platform_->screen.RowText(row);
}

std::string Harness::Schemes(int row) const {
  return platform_->screen.RowSchemes(row);
}

std::string Harness::ScreenText() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) text += '\n';
    text += Row(row);
  }
  return text;
}

const std::vector<std::string>& Harness::Log() const {
  return platform_->log.Events();
}

// An event shorter than the prefix does not match; an empty prefix matches every event.
std::vector<std::string> Harness::LogEvents(const std::string& prefix) const {
  std::vector<std::string> events;
  for (const std::string& event : Log())
    if (event.compare(0, prefix.size(), prefix) == 0) events.push_back(event);
  return events;
}

long Harness::Bells() const { return platform_->screen.BellCount(); }

}  // namespace books::testing
