/*
 * Sets up two independent ways of ending a session early, each switched on by its own environment
 * setting when InstallStopAtWrite runs. The power cut replaces the platform's disk storage with a
 * PowerCut model and counts changes there; the kill hooks the platform's files and counts write
 * points.
 */
#include "startup/stop_at_write.h"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include "storage/crash_model.h"

namespace books {
namespace {

// A number from the environment, or 0 when it is not one.
long Setting(const char* name) {
  const char* setting = std::getenv(name);
  if (setting == nullptr) return 0;
  char* end = nullptr;
  const long value = std::strtol(setting, &end, 10);
  // The whole text must be a number of at least 1: "12x", "-3" and an empty text all give 0, which
  // the callers take as not set.
  return end == setting || *end != '\0' || value < 1 ? 0 : value;
}

std::string Text(const char* name) {
  const char* setting = std::getenv(name);
  return setting == nullptr ? "" : setting;
}

// The model of the disk under a session whose power is cut: at its chosen
// change, or else once the session is over and its platform goes.
class PowerCut : public CrashModel {
 public:
  PowerCut(const std::string& folder, const std::string& paper,
           std::string keep)
      : CrashModel(RealFiles(), {folder},
                   paper.empty() ? std::set<std::string>{}
                                 : std::set<std::string>{paper}),
        keep_(std::move(keep)) {}
  ~PowerCut() override { Cut(); }

  void Cut() {
    // The first argument is how many unsynced changes survive: of 5, "half" keeps 2. Any other
    // word, or none, keeps nothing.
    const std::size_t unsynced = Unsynced();
    if (keep_ == "all" || keep_ == "torn")
      CutPower(unsynced, keep_ == "torn");
    else if (keep_ == "half")
      CutPower(unsynced / 2, false);
    else
      CutPower(0, false);
  }

 private:
  std::string keep_;
};

void InstallPowerCut(Platform& platform) {
  const long at = Setting("ACCT_CUT_POWER_AT");
  const std::string folder = Text("ACCT_CUT_POWER_FOLDER");
  if (at == 0 || folder.empty()) return;
  auto model = std::make_unique<PowerCut>(folder, Text("ACCT_CUT_POWER_PAPER"),
                                          Text("ACCT_CUT_POWER_KEEP"));
  // The reference is taken before the pointer is moved away; the model itself stays at the same
  // address.
  PowerCut& cut = *model;
  cut.BeforeEveryChange([&cut, at](long change) {
    if (change != at) return;
    // _exit runs no destructors, so ~PowerCut does not cut a second time.
    cut.Cut();
    ::_exit(kPowerCutExit);
  });
  platform.disk.UseStorage(std::move(model));
}

}  // namespace

void InstallStopAtWrite(Platform& platform) {
  InstallPowerCut(platform);
  const long stop = Setting("ACCT_STOP_AT_WRITE");
  if (stop == 0) return;
  // Shared, so that copies of the hook would still advance one count.
  auto seen = std::make_shared<long>(0);
  platform.files.SetFaultHook([stop, seen](FileOperation op, int, long) {
    if (IsWritePoint(op) && ++*seen == stop) std::raise(SIGKILL);
    return false;
  });
}

}  // namespace books
