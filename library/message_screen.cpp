#include "library/message_screen.h"

#include <sstream>
#include <vector>

#include "library/field_input.h"
#include "library/left_update.h"
#include "library/runtime.h"
#include "library/screen_ops.h"

namespace books {

namespace {

constexpr std::size_t kWidest = 78;

}  // namespace

std::vector<std::string> ScreenLines(const std::string& message) {
  std::vector<std::string> out;
  std::istringstream lines(message);
  for (std::string line; std::getline(lines, line);) {
    while (line.size() > kWidest) {
      std::size_t cut = line.rfind(' ', kWidest);
      if (cut == std::string::npos || cut == 0) cut = kWidest;
      out.push_back(line.substr(0, cut));
      line = line.substr(cut + (line[cut] == ' ' ? 1 : 0));
    }
    out.push_back(line);
  }
  return out;
}

namespace {

void ShowMessage(Context& context, const std::string& title,
                 const std::string& message, const std::string& prompt) {
  ShowScreenHeader(context, title);
  int row = 8;
  for (const std::string& line : ScreenLines(message)) {
    if (row > 20) break;
    WriteAt(context, row++, CentreColumn(line, 80, 1), line);
  }
  RingBell(context);
  WriteAt(context, row + 1, CentreColumn(prompt, 80, 1), prompt);
  context.platform.log.Add("refused: " + message);
  WaitForKey(context);
}

}  // namespace

void RefuseToStart(Context& context, const std::string& title,
                   const std::string& message, ProgramName menu) {
  // A run that held its updates together and is refused on its way lands
  // nothing of them: the books are as they were before it, which is what
  // the message is read against.
  AbandonHeldUpdates(context.platform, context.print);
  ShowMessage(context, title, message, "Press any key to return to the menu");
  context.platform.files.CloseAll();
  TransferTo(context, menu);
}

void ShowRefusal(Context& context, const std::string& title,
                 const std::string& message) {
  ShowMessage(context, title, message, "Press any key to continue");
}

}  // namespace books
