#include "library/report.h"

#include <gtest/gtest.h>

#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

class ReportTest : public LibraryTest {
 protected:
  ReportState SixHeadings(const std::string& numbering) {
    ReportState report;
    StartReport(report, {"TITLE", "15.03.87", "H3", "H4", "H5", "H6"},
                numbering);
    return report;
  }
};

TEST_F(ReportTest, PagesHoldHeadingsBlankAndFiftyThreeLines) {
  ReportState report = SixHeadings("Y");
  for (int i = 1; i <= 54; ++i)
    PrintReportLine(context, report, "LINE " + std::to_string(i));
  std::vector<std::string> lines = printer.Lines();
  ASSERT_EQ(lines.size(), 2u * 7 + 54);
  EXPECT_EQ(lines[0], "\fTITLE");
  EXPECT_EQ(lines[1],
            std::string("15.03.87") + std::string(62, ' ') + "PAGE 1    ");
  EXPECT_EQ(lines[6], "");
  EXPECT_EQ(lines[7], "LINE 1");
  EXPECT_EQ(lines[59], "LINE 53");
  EXPECT_EQ(lines[60], "\fTITLE");
  EXPECT_EQ(lines[61].substr(70, 6), "PAGE 2");
  EXPECT_EQ(lines[67], "LINE 54");
  EXPECT_EQ(report.page_number, 2);
}

TEST_F(ReportTest, PageTenAndTheCallersTextBeforeColumn71Stay) {
  ReportState report = SixHeadings("Y");
  report.headings[1] = "DATE LINE";
  for (int page = 1; page <= 10; ++page) {
    report.lines_left = 0;
    PrintReportLine(context, report, "X");
  }
  EXPECT_EQ(report.headings[1].substr(0, 9), "DATE LINE");
  EXPECT_EQ(report.headings[1].substr(70), "PAGE 10   ");
}

TEST_F(ReportTest, WithoutNumberingHeadingTwoIsPrintedAsLeft) {
  ReportState report = SixHeadings("N");
  PrintReportLine(context, report, "X");
  EXPECT_EQ(printer.Lines()[1], "15.03.87");
  EXPECT_EQ(report.page_number, 0);
}

TEST_F(ReportTest, EightySpacesPrintAsAnEmptyLineButSeventyNineDoNot) {
  ReportState report = SixHeadings("Y");
  PrintReportLine(context, report, std::string(80, ' '));
  PrintReportLine(context, report, std::string(79, ' '));
  EXPECT_EQ(printer.Lines()[7], "");
  EXPECT_EQ(printer.Lines()[8], std::string(79, ' '));
}

TEST_F(ReportTest, EnlargedTitleCentresByPrintWidthFactor) {
  EXPECT_EQ(EnlargedTitle(context, std::string(20, 'T')),
            std::string(29, ' ') + std::string(20, 'T'));
  session.printer_wide_on = "<W>";
  session.printer_wide_off = "</W>";
  Context wide(session, platform, "TEST");
  ProgramStart(wide);
  EXPECT_EQ(EnlargedTitle(wide, std::string(20, 'T')),
            std::string(19, ' ') + "<W>" + std::string(20, 'T') + "</W>");
  // Too long to centre: starts at column 1 instead of before it.
  EXPECT_EQ(EnlargedTitle(wide, std::string(50, 'T')),
            "<W>" + std::string(50, 'T') + "</W>");
}

TEST(PrintLineBufferTest, PutsTextsAtColumns) {
  PrintLineBuffer line;
  line.Put(1, "A").Put(75, "123456789");
  EXPECT_EQ(line.Text().size(), 83u);
  EXPECT_EQ(line.Text().substr(0, 2), "A ");
  EXPECT_EQ(line.Text().substr(74), "123456789");
}

}  // namespace
}  // namespace books::testing
