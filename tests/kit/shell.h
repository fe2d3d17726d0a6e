// Commands run through the shell for tests that drive whole programs: the
// installed acct, CMake, and the tools that read what acct writes.
#pragma once

#include <string>

#include "tests/kit/temp_dir.h"

namespace books::testing {

struct ShellOutcome {
  int status = -1;  // the exit status, -1 when the command did not exit
  std::string out;
  std::string err;
};

// Runs `command` with no input; its output streams pass through files in
// `scratch`.
ShellOutcome RunShell(const TempDir& scratch, const std::string& command);

// Whether `tool` is a command on the PATH.
bool OnPath(const std::string& tool);

// `text` in single quotes for the shell (it must hold none).
std::string ShellQuoted(const std::string& text);

// The whole file, empty when it cannot be read.
std::string Slurp(const std::string& path);

}  // namespace books::testing
