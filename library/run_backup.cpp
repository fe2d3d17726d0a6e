/*
 * Calls the platform's backup hook before a run, refusing the start if it fails and doing nothing
 * if none is set.
 */
#include "library/run_backup.h"

#include "library/help_line.h"
#include "library/message_screen.h"

namespace books {

void BackUpBeforeRun(Context& context, const std::string& title,
                     const std::string& run, ProgramName menu) {
  if (!context.platform.back_up_before_run) return;
  // The hook's text serves both outcomes, as reason or as destination.
  std::string said;
  if (!context.platform.back_up_before_run(said))
    RefuseToStart(context, title,
                  "No backup could be made before the " + run +
                      ", so nothing has been changed:\n" + said,
                  menu);
  if (!said.empty()) ShowHint(context, "Backed up to " + said);
}

}  // namespace books
