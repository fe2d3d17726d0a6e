/*
 * Checks how bytes sent to a printer become pages, and how those pages reach a PDF that grows from
 * run to run. The builder tests work in memory on page splitting and on the text form in which
 * pages are saved and loaded. The printer tests use real files: a run's pages go to a page record
 * beside the PDF, and the PDF is then made anew under a ".new" name and renamed into place. A
 * later printer takes the earlier pages from that record, so most tests open one printer after
 * another on the same path and read the result with pdftotext.
 */
#include "print/pdf_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "print/pdf_render.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

std::string RightTrimmed(std::string line) {
  // For a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // line is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

// The PDF's pages read back by pdftotext, on the page's grid of columns,
// each as its lines from the left margin without trailing blanks and
// without the blank lines that end the page.
std::vector<std::vector<std::string>> PdfText(const std::string& path) {
  TempDir scratch;
  const std::string text =
      RunShell(scratch, "pdftotext -layout -fixed " +
                            std::to_string(kPdfColumnWidth) + " -enc UTF-8 " +
                            ShellQuoted(path) + " -")
          .out;
  std::vector<std::vector<std::string>> pages;
  std::istringstream in(text);
  std::string page;
  while (std::getline(in, page, '\f')) {
    std::vector<std::string> lines;
    std::istringstream page_in(page);
    for (std::string line; std::getline(page_in, line);) {
      const std::size_t margin = line.find_first_not_of(' ');
      EXPECT_TRUE(margin == std::string::npos || margin >= kPdfMarginColumns)
          << line;
      // The cut is held to the line's own length because substr throws when it starts past the
      // end, as it would for an empty line.
      lines.push_back(RightTrimmed(
          line.substr(std::min<std::size_t>(line.size(), kPdfMarginColumns))));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    pages.push_back(lines);
  }
  // Only one empty page at the very end is dropped. Empty pages further in stay, so a page's index
  // is still its place in the PDF.
  if (!pages.empty() && pages.back().empty()) pages.pop_back();
  return pages;
}

// The order matters: new page, enlarged print on, enlarged print off. The cases below rely on it
// when "\x1bW1" becomes the mark "\x0e" and "\x1bW0" becomes "\x0f".
const PrinterTexts kTexts{"\f", "\x1bW1", "\x1bW0"};

TEST(PageBuilderTest, PrinterOutputBecomesLinesAndPages) {
  struct Case {
    std::string name;
    std::vector<std::string> runs;
    std::vector<PrintedPage> pages;
  } cases[] = {
      {"new page texts start pages", {"\fA\nB\n\fC\n"}, {{"A", "B"}, {"C"}}},
      {"a new page text inside a line breaks it", {"A\fB\n"}, {{"A"}, {"B"}}},
      {"each run starts a page", {"A\n", "B\n"}, {{"A"}, {"B"}}},
      {"a last line without its break is kept", {"\fA\nB"}, {{"A", "B"}}},
      {"a closing new page makes no empty page",
       {"A\n\f", "\fB\n"},
       {{"A"}, {"B"}}},
      {"enlarged print becomes marks, other controls go",
       {"\x1bW1TITLE\x1bW0\r\a\n"},
       {{"\x0eTITLE\x0f"}}},
      {"blank lines stay", {"\fA\n\n\nB\n"}, {{"A", "", "", "B"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh builder for each case, since pages pile up over the runs of one builder.
    PageBuilder builder(kTexts);
    for (const std::string& run : c.runs) {
      builder.Add(run);
      builder.EndRun();
    }
    EXPECT_EQ(builder.Pages(), c.pages);
  }
}

TEST(PageBuilderTest, ALongPageGoesOnOverTheNextAndTheRecordKeepsAll) {
  PageBuilder builder(kTexts);
  std::string text = "\f";
  // Two lines more than a page holds, so the run counts as two pages and the second one has
  // exactly two lines.
  for (int i = 1; i <= kLinesPerPdfPage + 2; ++i)
    text += "LINE " + std::to_string(i) + "\n";
  builder.Add(text);
  EXPECT_EQ(builder.EndRun(), 2);
  ASSERT_EQ(builder.Pages().size(), 2u);
  EXPECT_EQ(builder.Pages()[1],
            (PrintedPage{"LINE " + std::to_string(kLinesPerPdfPage + 1),
                         "LINE " + std::to_string(kLinesPerPdfPage + 2)}));

  // TakeUnsaved gives the pages without the heading. Load refuses text that does not start with
  // it, as the last check of this test shows, so it is put in front here.
  const std::string record = kPageRecordHeading + builder.TakeUnsaved();
  PageBuilder later(kTexts);
  ASSERT_TRUE(later.Load(record));
  EXPECT_EQ(later.Pages(), builder.Pages());
  EXPECT_EQ(later.ValidLength(), record.size());
  // Cut in the middle of the last line: only that line is lost.
  ASSERT_TRUE(later.Load(record.substr(0, record.size() - 3)));
  EXPECT_EQ(later.Pages()[1].size(), 1u);
  // The valid part ends before the torn line, not at the cut. The line takes nine bytes: seven for
  // "LINE" with a blank and a two-digit number, and two of the record's own. Another page length
  // that changes the number of digits changes this 9.
  EXPECT_EQ(later.ValidLength(), record.size() - 9);
  EXPECT_FALSE(later.Load("not a page record\n"));
}

class PdfPrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no printer is made in a build that
    // cannot draw a PDF.
    if (!PdfRenderingBuilt()) GTEST_SKIP() << "built without cairo";
  }
  std::string Pdf() const { return dir.File("printer.pdf"); }
  TempDir dir;
  FileSystem disk;
};

TEST_F(PdfPrinterTest, LaterSessionsAddPagesAndTheTextReadsBack) {
  const std::string box = "\xc9\xcd\xcd\xbb";  // code page 437 frame
  {
    PdfPrinter printer(disk, Pdf(), kTexts);
    // With nothing sent there is no run to sum up, so the result is empty.
    EXPECT_FALSE(printer.EndRun());
    // Enlarged, TITLE fills ten columns and END follows after one blank. Read back, the five
    // letters leave five of those columns blank, which with the real blank makes the six expected
    // below.
    printer.Send("\f" + std::string(25, ' ') + "\x1bW1TITLE\x1bW0 END\n");
    // The line is 14 + 55 + 9 = 78 columns wide, so a small error in the column width would show
    // as a different number of blanks before the amount.
    printer.Send("    FIRST LINE" + std::string(55, ' ') + "123.45 Dr\n");
    printer.Send(box + "\n");
    std::optional<PrintRunSummary> run = printer.EndRun();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->destination, "printer.pdf");
    EXPECT_EQ(run->pages, 1);
  }
  {
    PdfPrinter printer(disk, Pdf(), kTexts);
    std::string text = "\f";
    // The indent runs from 0 to 6 and differs between neighbouring lines, so a line moved, lost or
    // shifted sideways does not match.
    for (int i = 1; i <= kLinesPerPdfPage + 1; ++i)
      text += std::string(static_cast<std::size_t>(i % 7), ' ') + "LINE " +
              std::to_string(i) + "\n";
    printer.Send(text);
    // The summary counts this run's pages only: two here, though the PDF then has three.
    EXPECT_EQ(printer.EndRun()->pages, 2);
  }
  const auto pages = PdfText(Pdf());
  ASSERT_EQ(pages.size(), 3u);
  ASSERT_EQ(pages[0].size(), 3u);
  // Enlarged: the five letters take ten columns.
  EXPECT_EQ(pages[0][0],
            std::string(25, ' ') + "TITLE" + std::string(6, ' ') + "END");
  EXPECT_EQ(pages[0][1], "    FIRST LINE" + std::string(55, ' ') + "123.45 Dr");
  EXPECT_EQ(pages[0][2], "╔══╗");
  ASSERT_EQ(pages[1].size(), static_cast<std::size_t>(kLinesPerPdfPage));
  for (int i = 1; i <= kLinesPerPdfPage; ++i)
    EXPECT_EQ(pages[1][static_cast<std::size_t>(i - 1)],
              std::string(static_cast<std::size_t>(i % 7), ' ') + "LINE " +
                  std::to_string(i));
  EXPECT_EQ(pages[2], std::vector<std::string>{
                          std::string((kLinesPerPdfPage + 1) % 7, ' ') +
                          "LINE " + std::to_string(kLinesPerPdfPage + 1)});
}

TEST_F(PdfPrinterTest, ARunCutShortByAKillReachesThePdfAtTheNextRun) {
  {
    PdfPrinter printer(disk, Pdf(), kTexts);
    printer.Send("\fFINISHED RUN\n");
    printer.EndRun();
  }
  const pid_t child = fork();
  if (child == 0) {
    PdfPrinter printer(disk, Pdf(), kTexts);
    printer.Send("\fCUT SHORT\nFLUSHED LINE\n");
    printer.Flush();
    // This stays in the child's memory and is lost with it, while the two lines before it are
    // already in the page record.
    printer.Send("NOT FLUSHED");
    _exit(0);  // no run end, no destructor: as if killed
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A flush writes to the page record only. The PDF is made again at a run's end, so it still
  // shows just the finished run.
  EXPECT_EQ(PdfText(Pdf()),
            (std::vector<std::vector<std::string>>{{"FINISHED RUN"}}));
  // A torn last record, as from a write cut short.
  std::ofstream(PdfPrinter::PageRecordPath(Pdf()), std::ios::app) << "LHALF";
  {
    PdfPrinter printer(disk, Pdf(), kTexts);
    printer.Send("\fNEXT RUN\n");
    printer.EndRun();
  }
  EXPECT_EQ(
      PdfText(Pdf()),
      (std::vector<std::vector<std::string>>{
          {"FINISHED RUN"}, {"CUT SHORT", "FLUSHED LINE"}, {"NEXT RUN"}}));
}

TEST_F(PdfPrinterTest, APdfMadeElsewhereIsNeverOverwritten) {
  std::ofstream(Pdf()) << "%PDF-1.4 someone else's document";
  // A PDF with no page record beside it is refused on construction, before anything is sent.
  EXPECT_THROW(PdfPrinter(disk, Pdf(), kTexts), PrinterFault);
  EXPECT_EQ(Slurp(Pdf()), "%PDF-1.4 someone else's document");
  EXPECT_THROW(PdfPrinter(disk, dir.File("no/such/folder.pdf"), kTexts),
               PrinterFault);
}

TEST_F(PdfPrinterTest, APlantedLinkAtTheNewFileIsNotFollowed) {
  const std::string target = dir.File("target");
  std::ofstream(target) << "KEEP";
  // The printer removes whatever has the ".new" name before it writes there. Removing a symbolic
  // link takes away the link and leaves its target.
  ASSERT_EQ(symlink(target.c_str(), (Pdf() + ".new").c_str()), 0);
  PdfPrinter printer(disk, Pdf(), kTexts);
  printer.Send("\fLINE\n");
  printer.EndRun();
  EXPECT_EQ(Slurp(target), "KEEP");
  EXPECT_EQ(PdfText(Pdf()), (std::vector<std::vector<std::string>>{{"LINE"}}));
}

TEST_F(PdfPrinterTest, NothingIsMadeUntilSomethingIsPrinted) {
  {
    PdfPrinter printer(disk, Pdf(), kTexts);
    EXPECT_FALSE(printer.EndRun());
  }
  EXPECT_NE(access(Pdf().c_str(), F_OK), 0);
  EXPECT_NE(access(PdfPrinter::PageRecordPath(Pdf()).c_str(), F_OK), 0);
}

using Pages = std::vector<std::vector<std::string>>;

// Holds the parts of a hook call that the step lists name, with its own copy of the path, so that
// whole lists can be compared.
struct Access {
  FileOperation operation;
  std::string path;
  bool operator==(const Access&) const = default;
};

// A run that flushes its first page and then ends, as a report does.
void PrintSecondRun(PdfPrinter& printer) {
  printer.Send("\fSECOND\n");
  printer.Flush();
  printer.Send("MORE\n");
  printer.EndRun();
}

// Each pass makes one more step fail, in a folder of its own. There are ten steps with a whole
// record and thirteen with a torn one, and a last pass without a failure checks the step list
// itself.
TEST_F(PdfPrinterTest, AFailureAtAnyStepOfARunLeavesTheLastWholePdf) {
  const std::string pdf = Pdf();
  const std::string record = PdfPrinter::PageRecordPath(pdf);
  const Access read[] = {{FileOperation::kTest, record},
                         {FileOperation::kTest, record},
                         {FileOperation::kReadText, record}};
  // Taken only when the record ends in a torn line: its valid part is written to a side file and
  // renamed over it before new pages are added.
  const Access repair[] = {{FileOperation::kWriteText, record + ".new"},
                           {FileOperation::kSync, record + ".new"},
                           {FileOperation::kRename, record}};
  // The record is written and synced before the PDF is touched, so a failure while making the PDF
  // loses no page of the run.
  const Access write[] = {{FileOperation::kWriteText, record},  // the flush
                          {FileOperation::kWriteText, record},  // the end
                          {FileOperation::kSync, record},
                          {FileOperation::kRemove, pdf + ".new"},
                          {FileOperation::kWriteText, pdf + ".new"},
                          {FileOperation::kSync, pdf + ".new"},
                          {FileOperation::kRename, pdf}};
  // What the next run finds in the page record after a failure at each
  // write: nothing of the failed run until its flush is written, its first
  // page once it is, all of it once the end is written.
  const Pages kept[] = {{},
                        {{"SECOND"}},
                        {{"SECOND", "MORE"}},
                        {{"SECOND", "MORE"}},
                        {{"SECOND", "MORE"}},
                        {{"SECOND", "MORE"}},
                        {{"SECOND", "MORE"}}};
  for (bool torn : {false, true}) {
    std::vector<Access> steps(std::begin(read), std::end(read));
    // Runs in step with `steps`: entry n holds the pages of the failed run that the next printer
    // finds after a failure at step n.
    std::vector<Pages> after(steps.size(), Pages{});
    if (torn) {
      steps.insert(steps.end(), std::begin(repair), std::end(repair));
      after.resize(steps.size(), Pages{});
    }
    steps.insert(steps.end(), std::begin(write), std::end(write));
    after.insert(after.end(), std::begin(kept), std::end(kept));

    for (std::size_t fail = 0; fail <= steps.size(); ++fail) {
      SCOPED_TRACE((torn ? "torn record, step " : "step ") +
                   std::to_string(fail + 1));
      const std::string folder =
          dir.File("run" + std::to_string(torn) + "-" + std::to_string(fail));
      ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
      const std::string file = folder + "/printer.pdf";
      // Changes a path in the test's folder into the same name in this pass's folder, as the step
      // lists are written once for all passes.
      const auto at = [&](const std::string& path) {
        return folder + path.substr(dir.Path().size());
      };
      {
        PdfPrinter first(disk, file, kTexts);
        first.Send("\fFIRST\n");
        first.EndRun();
      }
      if (torn) WriteBytes(file + ".pages", ReadBytes(file + ".pages") + "LHA");
      const std::string whole = ReadBytes(file);

      FileSystem faulty;
      PdfPrinter printer(faulty, file, kTexts);
      std::vector<Access> seen;
      // Set after the printer is made, so what the constructor does is not among the steps. The
      // hook notes each access and fails only the one numbered fail + 1.
      faulty.SetAccessHook([&](const FileAccess& access) {
        seen.push_back({access.operation, access.path});
        return seen.size() == fail + 1;
      });
      if (fail == steps.size()) {
        PrintSecondRun(printer);
        std::vector<Access> expected;
        for (const Access& step : steps)
          expected.push_back({step.operation, at(step.path)});
        EXPECT_EQ(seen, expected) << "the printer's steps have changed";
        continue;
      }
      EXPECT_THROW(PrintSecondRun(printer), PrinterFault);
      // The failed step is also the last one seen, so the hook is told of no further access after
      // it.
      EXPECT_EQ(seen.back(),
                (Access{steps[fail].operation, at(steps[fail].path)}));
      EXPECT_EQ(ReadBytes(file), whole);
      // Neither side file may be left, even when the failure comes after it was written, as at the
      // sync or the rename.
      EXPECT_NE(access((file + ".new").c_str(), F_OK), 0);
      EXPECT_NE(access((file + ".pages.new").c_str(), F_OK), 0);
      EXPECT_EQ(PdfText(file), (Pages{{"FIRST"}}));

      PdfPrinter next(disk, file, kTexts);
      next.Send("\fTHIRD\n");
      next.EndRun();
      Pages pages{{"FIRST"}};
      // With a whole record and fail = 4, the write at the run's end fails: three reading steps
      // and the flush came before it. The next PDF then has FIRST, SECOND and THIRD, without MORE.
      pages.insert(pages.end(), after[fail].begin(), after[fail].end());
      pages.push_back({"THIRD"});
      EXPECT_EQ(PdfText(file), pages);
    }
  }
}

}  // namespace
}  // namespace books::testing
