/*
 * Checks that an event holding line breaks becomes one line, both in the list the log keeps and in
 * the file it writes.
 */
#include "storage/event_log.h"

#include <gtest/gtest.h>

#include "storage/text_file.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// A message shown on several screen rows is still one event, one log line.
TEST(EventLogTest, LineBreaksAreJoinedIntoOneLine) {
  // In the second case the break and the blanks around it shrink to one blank, and the closing
  // break leaves nothing.
  const struct {
    std::string event;
    std::string line;
  } cases[] = {
      {"refused: The nominal account file\n/d/NOMACC\nholds 0 accounts",
       "refused: The nominal account file /d/NOMACC holds 0 accounts"},
      {"refused: ends with a break \n  then blanks\r\n",
       "refused: ends with a break then blanks"},
      {"transfer LGMENU", "transfer LGMENU"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.File("log.txt");
    {
      // The inner block ends the log's life before the file is read back.
      EventLog log;
      ASSERT_TRUE(log.OpenFile(path));
      log.Add(c.event);
      EXPECT_EQ(log.Events(), (std::vector<std::string>{c.line}));
    }
    EXPECT_EQ(ReadTextFile(path), c.line + "\n");
  }
}

}  // namespace
}  // namespace books::testing
