// Printing from whole sessions of the acct program: to a PDF file and to a
// print queue command.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "print/pdf_render.h"
#include "tests/kit/harness.h"
#include "tests/kit/shell.h"

namespace books::testing {
namespace {

void Spit(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, at);) parts.push_back(part);
  return parts;
}

// The text with the line that starts with `start` put in place of `line`.
std::string WithLine(const std::string& text, const std::string& start,
                     const std::string& line) {
  std::string out;
  for (const std::string& old : Split(text, '\n'))
    out += (old.compare(0, start.size(), start) == 0 ? line : old) + "\n";
  return out;
}

// Runs of blanks as one blank.
std::string Words(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

std::string RightTrimmed(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  return line;
}

constexpr char kWideOn[] =
    "\x1b"
    "W1";
constexpr char kWideOff[] =
    "\x1b"
    "W0";

// A stand-in for lp that keeps the job and talks on both streams; "fail"
// as its second argument makes it fail as lp does for an unknown queue.
constexpr char kStandIn[] = R"sh(#!/bin/sh
cat > "$1"
echo "request id is office-7 (1 file(s))"
echo "lp: warning - paper low" >&2
[ "$2" = fail ] && { echo "lp: The printer or class does not exist." >&2; exit 1; }
exit 0
)sh";

class PrintingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Shell("new " + dir.File("co") + " --demo"), 0);
    Spit(dir.File("keys"), "P\rE\r");  // print the unit table, leave
  }
  // Runs acct with `arguments`; its output and error are kept in `out`.
  int Shell(const std::string& arguments) {
    const char* binary = std::getenv("ACCT_BINARY");
    if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
    out =
        RunShell(dir, std::string(binary ? binary : "acct") + " " + arguments);
    return out.status;
  }
  // The demo company's session file with these printer settings.
  std::string Session(const std::string& printer, bool wide) {
    std::string text = Slurp(dir.File("co/company.session"));
    text = WithLine(text, "printer = ", "printer = " + printer);
    if (wide) {
      text = WithLine(text, "printer_wide_on", "printer_wide_on = \"\\x1bW1\"");
      text =
          WithLine(text, "printer_wide_off", "printer_wide_off = \"\\x1bW0\"");
    }
    const std::string path = dir.File("co/print.session");
    Spit(path, text);
    return path;
  }
  int PrintUnitTable(const std::string& session) {
    return Shell("start " + session + " INUNITS --keys " + dir.File("keys") +
                 " --log " + dir.File("log"));
  }
  TempDir dir;
  ShellOutcome out;
};

TEST_F(PrintingTest, APdfHoldsEverySessionsPagesAsTheTextPrinterPrintsThem) {
  if (!PdfRenderingBuilt()) GTEST_SKIP() << "built without cairo";
  // The keys run out at the stock menu (status 3) once the table is printed.
  ASSERT_EQ(PrintUnitTable(Session("printer.txt", true)), 3);
  const std::vector<std::string> pages =
      Split(Slurp(dir.File("co/printer.txt")), '\f');
  ASSERT_EQ(pages.size(), 2u);  // nothing before the new-page text, one page
  const std::vector<std::string> printed = Split(pages[1], '\n');

  const std::string session = Session("printer.pdf", true);
  ASSERT_EQ(PrintUnitTable(session), 3);
  ASSERT_EQ(PrintUnitTable(session), 3);  // a later session adds its pages
  const ShellOutcome read_back = RunShell(
      dir, "pdftotext -layout -fixed " + std::to_string(kPdfColumnWidth) + " " +
               ShellQuoted(dir.File("co/printer.pdf")) + " -");
  ASSERT_EQ(read_back.status, 0) << read_back.err;
  std::vector<std::string> pdf_pages = Split(read_back.out, '\f');
  if (!pdf_pages.empty() && pdf_pages.back().empty()) pdf_pages.pop_back();
  ASSERT_EQ(pdf_pages.size(), 2u);
  for (const std::string& page : pdf_pages) {
    std::vector<std::string> lines = Split(page, '\n');
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    ASSERT_EQ(lines.size(), printed.size());
    for (std::size_t i = 0; i < printed.size(); ++i) {
      std::string expected = printed[i];
      std::string got = lines[i].substr(std::min<std::size_t>(
          lines[i].size(), static_cast<std::size_t>(kPdfMarginColumns)));
      const std::size_t wide = expected.find(kWideOn);
      if (wide != std::string::npos) {
        // An enlarged title starts where it was put and reads the same;
        // its blanks are two columns wide too.
        const std::size_t end = expected.find(kWideOff);
        ASSERT_NE(end, std::string::npos);
        const std::string title = expected.substr(wide + 3, end - wide - 3);
        EXPECT_EQ(got.substr(0, wide), expected.substr(0, wide));
        EXPECT_EQ(Words(RightTrimmed(got.substr(wide))), Words(title));
      } else {
        EXPECT_EQ(RightTrimmed(got), RightTrimmed(expected)) << "line " << i;
      }
    }
  }
}

TEST_F(PrintingTest, APrintQueueCommandIsHeardOnlyInTheLog) {
  const std::string script = dir.File("stand-in-lp");
  Spit(script, kStandIn);
  chmod(script.c_str(), 0755);
  EXPECT_EQ(
      PrintUnitTable(Session("|" + script + " " + dir.File("job"), false)), 3);
  EXPECT_NE(Slurp(dir.File("job")).find("UNIT TABLE"), std::string::npos);
  const std::string log = Slurp(dir.File("log"));
  // The job is handed over when the table is printed, before the operator
  // is told where it went and hears the bell that says so.
  EXPECT_NE(log.find("transfer INUNITS\n"
                     "printer says: request id is office-7 (1 file(s))\n"
                     "printer says: lp: warning - paper low\n"
                     "hint UNIT TABLE printed to " +
                     script + ", 1 page\nbell\n"),
            std::string::npos)
      << log;
  for (const std::string& stream : {out.out, out.err}) {
    EXPECT_EQ(stream.find("request id"), std::string::npos);
    EXPECT_EQ(stream.find("paper low"), std::string::npos);
  }

  const int status = PrintUnitTable(
      Session("|" + script + " " + dir.File("job") + " fail", false));
  EXPECT_EQ(status, 5);
  EXPECT_NE(out.err.find("failed, exit status 1: request id is office-7 (1 "
                         "file(s)) / lp: warning - paper low / lp: The printer "
                         "or class does not exist."),
            std::string::npos)
      << out.err;
  EXPECT_NE(Slurp(dir.File("log")).find("printer fault\nend\n"),
            std::string::npos);
}

TEST_F(PrintingTest, TheEndOfAPrintRunSaysWhereTheReportWent) {
  for (const std::string name : {"printer.txt", "printer.pdf"}) {
    ASSERT_EQ(PrintUnitTable(Session(name, false)), 3) << name;
    const std::string log = Slurp(dir.File("log"));
    EXPECT_NE(log.find("hint UNIT TABLE printed to " + name + ", 1 page\n"),
              std::string::npos)
        << log;
  }
}

TEST_F(PrintingTest, TheNewsOfAWholeChainFitsTheHelpLine) {
  // A draft with a closing value prints five reports, LGACCPRD to LGASSETS.
  Spit(dir.File("keys"), "YD\r010100\r1\r91\r100\rE\rE\r");
  Shell("start " + Session("printer.txt", false) + " LGACCPRD --keys " +
        dir.File("keys") + " --log " + dir.File("log"));
  std::string news;
  for (const std::string& line : Split(Slurp(dir.File("log")), '\n'))
    if (line.rfind("hint ", 0) == 0) news = line.substr(5);
  EXPECT_EQ(news,
            "5 reports (last: SCHEDULE OF ASSETS) printed to printer.txt, 5 "
            "pages");
}

TEST_F(PrintingTest, ASessionThatPrintsNothingMakesNoPrinterFile) {
  Spit(dir.File("keys"), "E\r");
  for (const std::string name : {"printer.txt", "printer.pdf"}) {
    std::remove(dir.File("co/" + name).c_str());
    PrintUnitTable(Session(name, false));
    struct stat info;
    EXPECT_NE(stat(dir.File("co/" + name).c_str(), &info), 0) << name;
  }
}

}  // namespace
}  // namespace books::testing
