#include "platform/printer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/kit/harness.h"

namespace books::testing {
namespace {

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PrinterTest, FilePrinterAppends) {
  TempDir dir;
  const std::string path = dir.File("printer.txt");
  std::ofstream(path) << "EARLIER\n";
  {
    auto printer = OpenPrinter(path);
    printer->Send("\fPAGE");
    printer->LineBreak();
  }
  EXPECT_EQ(Slurp(path), "EARLIER\n\fPAGE\n");
}

TEST(PrinterTest, PipeStartsTheCommandWithoutAShell) {
  TempDir dir;
  const std::string path = dir.File("piped.txt");
  {
    // A shell would expand the $; started directly it is just a file name
    // argument of tee.
    auto printer = OpenPrinter("|tee " + path + " " + dir.File("$HOME"));
    printer->Send("LINE ONE\n");
  }
  EXPECT_EQ(Slurp(path), "LINE ONE\n");
  EXPECT_EQ(Slurp(dir.File("$HOME")), "LINE ONE\n");
}

TEST(PrinterTest, FailuresAreReported) {
  EXPECT_THROW(OpenPrinter(""), PrinterFault);
  EXPECT_THROW(OpenPrinter("/no/such/folder/printer.txt"), PrinterFault);
  auto missing = OpenPrinter("|/no/such/command");
  EXPECT_THROW(missing->Send("x"), PrinterFault);
}

}  // namespace
}  // namespace books::testing
