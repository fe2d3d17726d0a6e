#include "library/message_screen.h"

#include <sstream>

#include "library/field_input.h"
#include "library/runtime.h"
#include "library/screen_ops.h"

namespace books {

void RefuseToStart(Context& context, const std::string& title,
                   const std::string& message, const std::string& menu) {
  ShowScreenHeader(context, title);
  std::istringstream lines(message);
  int row = 8;
  for (std::string line; std::getline(lines, line) && row <= 20; ++row) {
    if (line.size() > 78) line = line.substr(0, 78);
    WriteAt(context, row, CentreColumn(line, 80, 1), line);
  }
  RingBell(context);
  const std::string prompt = "Press any key to return to the menu";
  WriteAt(context, row + 1, CentreColumn(prompt, 80, 1), prompt);
  context.platform.log.Add("refused: " + message);
  WaitForKey(context);
  context.platform.files.CloseAll();
  TransferTo(context, menu);
}

}  // namespace books
