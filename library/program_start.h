// The common start-up that every program runs before its own work.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"

namespace books {

struct VersionLabels {
  std::string when_option_45_is_3 = "v2.00";
  std::string otherwise = "v4.00";
};

// Sets the program values and the session's control characters, or ends
// the program at once (nothing shown, no file opened) when start_status is
// not exactly "O.K.".
void ProgramStart(Context& context, const VersionLabels& labels = {});

// Copies the installation options `numbers` into one-character flags, in
// the same order (an option beyond the text reads as empty).
std::vector<std::string> LoadInstallationOptions(
    const Context& context, const std::vector<int>& numbers);

}  // namespace books
