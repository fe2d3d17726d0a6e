#include "print/printer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "platform/printer_factory.h"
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

// A file printer counts the pages of what it writes, a piece at a time:
// new-page texts that straddle two pieces are counted once.
TEST(PrinterTest, AFilePrinterCountsPagesAcrossItsPieces) {
  for (const std::string new_page : {"\f", "\x1b[NP]"}) {
    TempDir dir;
    FileSystem disk;
    PrinterOptions options;
    options.texts.new_page = new_page;
    auto printer = OpenPrinter(dir.File("printer.txt"), disk, options);
    std::string sent;
    for (int page = 0; page < 3000; ++page) {
      // The new-page text sent in two parts, in pages of 85 bytes: the
      // file printer writes once it holds 64 KB (65 536 = 771 * 85 + 1),
      // so its first piece ends inside a new-page text.
      const std::string rest =
          new_page.substr(1) + std::string(85 - 5 - new_page.size(), 'x');
      printer->Send(new_page.substr(0, 1));
      printer->Send(rest);
      printer->SendLine("LINE");
      sent += new_page.substr(0, 1) + rest + "LINE\n";
    }
    const std::optional<PrintRunSummary> run = printer->EndRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->pages, 3000);
    EXPECT_TRUE(Slurp(dir.File("printer.txt")) == sent);
  }
}

// In front of a printer, deliveries asked for after every text are handed
// on only once a piece has been sent; what a file printer holds meanwhile
// stays bounded, so the file grows while the texts come.
TEST(PrinterTest, PiecesAreDeliveredWhenFullAndTheRestOnRequest) {
  class Recording : public MemoryPrinter {
   public:
    void Flush() override { flushed.push_back(Output().size()); }
    std::vector<std::size_t> flushed;
  } memory;
  PrintInPieces pieces(memory, 1000);
  const std::string line(99, 'x');
  for (int i = 0; i < 25; ++i) {
    pieces.Send(line);
    pieces.LineBreak();
    pieces.Flush();
  }
  EXPECT_EQ(memory.flushed, (std::vector<std::size_t>{1000, 2000}));
  pieces.DeliverAll();
  pieces.DeliverAll();  // nothing new: nothing handed on
  EXPECT_EQ(memory.flushed, (std::vector<std::size_t>{1000, 2000, 2500}));

  TempDir dir;
  FileSystem disk;
  const std::string path = dir.File("printer.txt");
  auto file = OpenPrinter(path, disk);
  PrintInPieces file_pieces(*file, 1 << 18);
  std::string sent;
  for (int i = 0; i < 10000; ++i) {
    const std::string text = "LINE " + std::to_string(i) + "\n";
    file_pieces.Send(text);
    file_pieces.Flush();
    sent += text;
  }
  EXPECT_GE(Slurp(path).size() + (1 << 16), sent.size());
  EXPECT_LT(Slurp(path).size(), sent.size());
  file_pieces.DeliverAll();
  EXPECT_EQ(Slurp(path), sent);
}

}  // namespace
}  // namespace books::testing
