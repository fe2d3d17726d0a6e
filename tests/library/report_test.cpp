/*
 * Checks how report lines are put on pages and how single print lines are built. PrintReportLine
 * opens a page when the report has no lines left: it prints the six headings and a blank, then the
 * caller's line. The ReportState carries the headings, page number and remaining lines from call
 * to call, so every line of a report must go through the same one. PrintLineBuffer is tested apart
 * from this, without the fixture.
 */
#include "library/report.h"

#include <gtest/gtest.h>

#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

// Adds a report with all six headings filled; the numbering text "Y" turns on the page label in
// heading 2 and "N" leaves it off.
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
  // One line more than a page holds, so that the last one opens page 2.
  for (int i = 1; i <= 54; ++i)
    PrintReportLine(context, report, "LINE " + std::to_string(i));
  std::vector<std::string> lines = printer.Lines();
  // Two tops of seven lines and 54 lines of text make 68. The form feed is part of the title line
  // and adds no line.
  ASSERT_EQ(lines.size(), 2u * 7 + 54);
  EXPECT_EQ(lines[0], "\fTITLE");
  // The 8 characters of the date and 62 blanks bring the label to column 71; padded to ten
  // characters, it ends at column 80.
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
    // Using up the page by hand makes the next line open a new one, so ten calls reach page 10.
    report.lines_left = 0;
    PrintReportLine(context, report, "X");
  }
  // The label is written into the stored heading itself on each page, so it must replace the
  // previous one without lengthening the heading or touching columns 1 to 70.
  EXPECT_EQ(report.headings[1].substr(0, 9), "DATE LINE");
  EXPECT_EQ(report.headings[1].substr(70), "PAGE 10   ");
}

TEST_F(ReportTest, WithoutNumberingHeadingTwoIsPrintedAsLeft) {
  ReportState report = SixHeadings("N");
  PrintReportLine(context, report, "X");
  EXPECT_EQ(printer.Lines()[1], "15.03.87");
  // Without numbering the pages are not even counted.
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
  // Twenty characters on a line of 80 start at column 40 - 10 = 30, after 29 blanks.
  EXPECT_EQ(EnlargedTitle(context, std::string(20, 'T')),
            std::string(29, ' ') + std::string(20, 'T'));
  session.printer_wide_on = "<W>";
  session.printer_wide_off = "</W>";
  Context wide(session, platform, "TEST");
  ProgramStart(wide);
  // Each enlarged character takes two columns, so the start is 40 - 20 = 20, after 19 blanks. The
  // codes themselves are not counted in the width.
  EXPECT_EQ(EnlargedTitle(wide, std::string(20, 'T')),
            std::string(19, ' ') + "<W>" + std::string(20, 'T') + "</W>");
  // Too long to centre: starts at column 1 instead of before it.
  EXPECT_EQ(EnlargedTitle(wide, std::string(50, 'T')),
            "<W>" + std::string(50, 'T') + "</W>");
}

TEST(PrintLineBufferTest, PutsTextsAtColumns) {
  PrintLineBuffer line;
  line.Put(1, "A").Put(75, "123456789");
  // Nine characters from column 75 end at column 83; the line grows past 80.
  EXPECT_EQ(line.Text().size(), 83u);
  EXPECT_EQ(line.Text().substr(0, 2), "A ");
  EXPECT_EQ(line.Text().substr(74), "123456789");
}

// Lines built text by text read as a plain model builds them: blanks of
// the width, each text written over from its column, the line as long as
// its last text reaches; also when the text is asked for part way and the
// line then grows on, and for lines longer than the room taken at first.
TEST(PrintLineBufferTest, ReadsAsBlanksWrittenOverAtColumns) {
  struct Put {
    int column;
    std::string text;
    bool read_before = false;  // Text() asked for before this Put
  };
  struct Case {
    std::string name;
    int width;
    std::vector<Put> puts;
  };
  const std::string longer(120, 'L');
  // Columns 0 and -4 both count as column 1, so in that case "Y" replaces "Z".
  const Case cases[] = {
      {"nothing", 0, {}},
      {"width only", 80, {}},
      {"in order with gaps", 0, {{1, "01.03.87"}, {12, "REF"}, {60, "X Dr"}}},
      {"trailing blanks kept", 0, {{5, "10.00   "}}},
      {"over an earlier text", 0, {{1, "ABCDEF"}, {3, "xy"}}},
      {"out of order", 0, {{40, "LATE"}, {1, "EARLY"}}},
      {"column below 1", 0, {{0, "Z"}, {-4, "Y"}}},
      {"within the width", 80, {{1, "A"}, {75, "123456789"}}},
      {"past the room", 0, {{90, longer}, {1, "A"}}},
      {"grows after a read", 0, {{1, "AB"}, {10, "CD", true}, {4, "E", true}}},
      {"read past the room", 0, {{100, "P"}, {150, "Q", true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrintLineBuffer line(c.width);
    std::string model(static_cast<std::size_t>(c.width), ' ');
    for (const Put& put : c.puts) {
      if (put.read_before) {
        EXPECT_EQ(line.Text(), model);
      }
      const std::size_t start =
          static_cast<std::size_t>(std::max(put.column, 1) - 1);
      // The model only ever grows; a short text put over a longer line leaves the rest standing.
      if (model.size() < start + put.text.size())
        model.resize(start + put.text.size(), ' ');
      model.replace(start, put.text.size(), put.text);
      line.Put(put.column, put.text);
    }
    EXPECT_EQ(line.Text(), model);
    // The copy is taken after Text() has been read and must give the same line by itself.
    const PrintLineBuffer copy = line;
    EXPECT_EQ(copy.Text(), model);
  }
}

}  // namespace
}  // namespace books::testing
