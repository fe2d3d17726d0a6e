#include "platform/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "tests/kit/temp_dir.h"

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
  FileSystem disk;
  const std::string path = dir.File("printer.txt");
  std::ofstream(path) << "EARLIER\n";
  {
    auto printer = OpenPrinter(path, disk);
    printer->Send("\fPAGE");
    printer->LineBreak();
  }
  EXPECT_EQ(Slurp(path), "EARLIER\n\fPAGE\n");
}

TEST(PrinterTest, PipeStartsTheCommandWithoutAShell) {
  TempDir dir;
  FileSystem disk;
  const std::string path = dir.File("piped.txt");
  {
    // A shell would expand the $; started directly it is just a file name
    // argument of tee.
    auto printer = OpenPrinter("|tee " + path + " " + dir.File("$HOME"), disk);
    printer->Send("LINE ONE\n");
  }
  EXPECT_EQ(Slurp(path), "LINE ONE\n");
  EXPECT_EQ(Slurp(dir.File("$HOME")), "LINE ONE\n");
}

TEST(PrinterTest, FailuresAreReported) {
  TempDir dir;
  FileSystem disk;
  EXPECT_THROW(OpenPrinter("", disk), PrinterFault);
  EXPECT_THROW(OpenPrinter("/no/such/folder/printer.txt", disk), PrinterFault);
  EXPECT_THROW(OpenPrinter(dir.Path(), disk), PrinterFault);
}

TEST(PrinterTest, TheFileIsMadeAtTheFirstTextAndCountsItsPages) {
  TempDir dir;
  FileSystem disk;
  const std::string path = dir.File("printer.txt");
  auto printer = OpenPrinter(path, disk);
  EXPECT_FALSE(printer->EndRun());
  EXPECT_NE(access(path.c_str(), F_OK), 0);
  printer->Send("\fONE\n\fTWO\n");
  std::optional<PrintRunSummary> run = printer->EndRun();
  ASSERT_TRUE(run);
  EXPECT_EQ(run->destination, "printer.txt");
  EXPECT_EQ(run->pages, 2);
  EXPECT_EQ(Slurp(path), "\fONE\n\fTWO\n");
}

TEST(PrinterTest, PagesAreCountedByTheirNewPageTexts) {
  struct Case {
    std::string new_page;
    std::vector<std::string> texts;
    int pages;
  } cases[] = {
      {"\f", {}, 0},
      {"\f", {"\fA\n", "B\n"}, 1},
      {"\f", {"A\n", "\fB\n"}, 2},  // text before the first new page
      {"\f", {"\fA\n\fB\n\f", "C\n"}, 3},
      {"\x1b[NP]", {"\x1b[N", "P]A\n\x1b", "[NP]B"}, 2},  // split texts
      {"", {"A\n", "B\n"}, 1},
  };
  for (const Case& c : cases) {
    PageCounter counter(c.new_page);
    for (const std::string& text : c.texts) counter.Add(text);
    EXPECT_EQ(counter.Pages(), c.pages) << ::testing::PrintToString(c.texts);
  }
}

}  // namespace
}  // namespace books::testing
