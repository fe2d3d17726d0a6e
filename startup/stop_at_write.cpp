/*
 * Reads a positive whole number from the environment and sets a hook on the platform's files that
 * counts write points and kills the process when the count reaches that number.
 */
#include "startup/stop_at_write.h"

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

namespace books {

void InstallStopAtWrite(Platform& platform) {
  const char* setting = std::getenv("ACCT_STOP_AT_WRITE");
  if (setting == nullptr) return;
  char* end = nullptr;
  const long stop = std::strtol(setting, &end, 10);
  // Text such as "5x", "0" or "-1" installs nothing.
  if (end == setting || *end != '\0' || stop < 1) return;
  // Shared with the hook, which goes on counting after this function has returned.
  auto seen = std::make_shared<long>(0);
  platform.files.SetFaultHook([stop, seen](FileOperation op, int, long) {
    if (IsWritePoint(op) && ++*seen == stop) std::raise(SIGKILL);
    return false;
  });
}

}  // namespace books
