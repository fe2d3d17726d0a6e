/*
 * Runs a shell command with its two output streams redirected to files in the test's folder, then
 * reads those files back beside the decoded exit status.
 */
#include "tests/kit/shell.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/kit/file_bytes.h"

namespace books::testing {

ShellOutcome RunShell(const TempDir& scratch, const std::string& command) {
  // The file names are fixed, so a second run in the same folder writes over the first.
  const std::string full = command + " >" + scratch.File("shell-out") + " 2>" +
                           scratch.File("shell-err") + " </dev/null";
  ShellOutcome outcome;
  const int raw = std::system(full.c_str());
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.out = Slurp(scratch.File("shell-out"));
  outcome.err = Slurp(scratch.File("shell-err"));
  return outcome;
}

bool OnPath(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ShellQuoted(const std::string& text) { return "'" + text + "'"; }

std::string Slurp(const std::string& path) { return ReadBytes(path); }

}  // namespace books::testing
