// A session run in-process for tests: a fresh data folder, a session
// context, scripted keys, a printer kept in memory, and the screen, log and
// printer output to look at afterwards.
#pragma once

#include <string>
#include <vector>

#include "library/runtime.h"
#include "platform/platform.h"
#include "startup/session_file.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_registry.h"

namespace books::testing {

class Harness {
 public:
  Harness();

  // The session context the run starts with: data paths in Dir(), date
  // 15.03.87, bell "\a", new page "\f", no enlarged print.
  SessionContext session;
  Platform& platform() { return *platform_; }
  const TempDir& Dir() const { return dir_; }

  // Runs programs from `program` with `keys`; returns the session result.
  SessionResult Run(const std::string& program, const std::string& keys);

  // Screen after the run, row from 1, as text (80 characters).
  std::string Row(int row) const;
  std::string Schemes(int row) const;
  std::string ScreenText() const;  // 25 rows joined by '\n'
  // Printer output and its lines.
  const std::string& Printed() const { return printer_.Output(); }
  std::vector<std::string> PrintedLines() const { return printer_.Lines(); }
  const std::vector<std::string>& Log() const;
  // Events of the log that start with `prefix` (e.g. "transfer").
  std::vector<std::string> LogEvents(const std::string& prefix) const;
  long Bells() const;

  // Registry with every program; tests may register more, or their own in
  // the place of one, before Run.
  TestRegistry registry;

 private:
  TempDir dir_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<ScriptKeySource> keys_;
  MemoryPrinter printer_;
};

}  // namespace books::testing
