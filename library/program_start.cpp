/*
 * Prepares the context's program values and the session's control characters before a program's
 * own work. The enter key and version label are set before the start check, the rest only once it
 * has passed.
 */
#include "library/program_start.h"

#include "library/runtime.h"

namespace books {

std::vector<std::string> LoadInstallationOptions(
    const Context& context, const std::vector<int>& numbers) {
  std::vector<std::string> flags;
  flags.reserve(numbers.size());
  for (int n : numbers) flags.push_back(InstallationOption(context.session, n));
  return flags;
}

void ProgramStart(Context& context, const VersionLabels& labels) {
  ProgramValues& values = context.values;
  values.enter_key = 13;
  const std::string option_45 = LoadInstallationOptions(context, {45})[0];
  values.version_label =
      option_45 == "3" ? labels.when_option_45_is_3 : labels.otherwise;
  if (context.session.start_status != "O.K.") {
    context.platform.log.Add("start refused " + context.program_name);
    // EndSession throws, so nothing below runs after a refused start.
    EndSession(context, kExitStartRefused);
  }
  // EnlargedTitle centres with this factor: 2 when the session has a text for switching wide print
  // on, else 1.
  values.print_width_factor = context.session.printer_wide_on.empty() ? 1 : 2;
  context.session.cursor_left = std::string(1, '\x1d');
  context.session.cursor_left_2 = std::string(1, '\x1d');
  context.session.backspace_key = std::string(1, '\x08');
  // The printer never breaks lines itself: every line break on paper is one
  // the program sends.
  values.month_lengths = StandardMonthLengths();
  values.sign_suffixes = SignSuffixTable{};
}

}  // namespace books
