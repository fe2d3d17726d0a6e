// A FIFO planted where the system opens a file of its own (a journal, the
// printer file, the key file) is refused at once, never waited on: the
// `acct` process is given ten seconds and must end by itself, saying why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/durability/fault_scenarios.h"
#include "tests/durability/processes.h"
#include "tests/durability/stock_scenarios.h"

namespace books::testing {
namespace {

struct FifoCase {
  std::string name;
  std::function<void(Harness&)> make;
  std::string fifo;  // the name in the company's folder made a FIFO
  std::string program;
  std::string keys;
  bool key_file_is_the_fifo = false;
  std::string said;  // what stderr or the screen says
};

void Ledger(Harness& h) { LedgerFiles files(h, 6); }

TEST(FifoTest, AFifoAtAnyNameOfTheSystemIsRefusedWithoutWaiting) {
  const FifoCase cases[] = {
      {"ledger journal", Ledger, "NOMACC.JNL", "LGPOST", "", false,
       "is damaged (it is not a regular file)"},
      {"stock journal", WriteStockCompany, "STOCK.JNL", "INITEM", "", false,
       "is damaged (it is not a regular file)"},
      {"printer file", Ledger, "printer.txt", "LGPOST", TwoLineRunKeys(), false,
       "printer.txt"},
      {"key file", Ledger, "keys.fifo", "LGPOST", "", true,
       "cannot read the key file"},
  };
  for (const FifoCase& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    c.make(h);
    const std::string session = WriteSessionFile(h);
    WriteTextFile(h.Dir().File("keys"), c.keys);
    ASSERT_EQ(::mkfifo(h.Dir().File(c.fifo).c_str(), 0600), 0);
    const std::string keys =
        c.key_file_is_the_fifo ? h.Dir().File(c.fifo) : h.Dir().File("keys");
    const std::string command =
        "exec timeout -s KILL 10 " + AcctBinary() + " start " + session + " " +
        c.program + " --keys " + keys + " --screen " + h.Dir().File("screen") +
        " >/dev/null 2>" + h.Dir().File("said");
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << raw;
    EXPECT_NE(WEXITSTATUS(raw), 128 + SIGKILL) << "it waited on the FIFO";
    const std::string said =
        ReadBytes(h.Dir().File("said")) + ReadBytes(h.Dir().File("screen"));
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace books::testing
