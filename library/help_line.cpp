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

std::string PrintedNews(const std::string& what, const std::string& destination,
                        int pages) {
  const std::string count =
      ", " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
  std::string news = what + " printed to " + destination + count;
  const std::size_t slash = destination.find_last_of('/');
  if (news.size() > static_cast<std::size_t>(kScreenColumns) &&
      slash != std::string::npos)
    news = what + " printed to " + destination.substr(slash + 1) + count;
  return news;
}

void ClearHint(Context& context) { context.platform.screen.SetHelpLine(""); }

}  // namespace books
