// `acct start`: builds the session context from a session file and runs
// the programs, in the terminal or headless.
#pragma once

#include <optional>
#include <string>

#include "library/program_names.h"

namespace books {

struct StartOptions {
  std::string session_file;
  std::string program = TOPMENU.str();
  std::optional<std::string> keys_file;    // headless when set
  std::optional<std::string> screen_file;  // final screen dump
  std::optional<std::string> log_file;     // one line per event
};

// Runs a session and returns the process exit status. Errors go to
// standard error.
int StartSession(const StartOptions& options);

}  // namespace books
