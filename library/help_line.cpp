#include "library/help_line.h"

#include "library/screen_ops.h"
#include "platform/screen.h"

namespace books {

void ShowHint(Context& context, const std::string& text) {
  context.platform.screen.SetHelpLine(
      text.substr(0, static_cast<std::size_t>(kScreenColumns)));
  context.platform.log.Add("hint " + text);
}

void RefuseAnswer(Context& context, const std::string& reason) {
  ShowHint(context, reason);
  RingBell(context);
}

void ClearHint(Context& context) { context.platform.screen.SetHelpLine(""); }

}  // namespace books
