// `acct export --stock-csv` and `--stock`: the movement file and the
// valuation as CSV, byte for byte, after movements typed into INMOVE.
#include "export/stock_export.h"

#include <gtest/gtest.h>

#include <sstream>

#include "storage/file_system.h"
#include "tests/durability/processes.h"
#include "tests/kit/harness.h"
#include "tests/kit/shell.h"
#include "tests/stock/parts_fixture.h"
#include "tests/stock/small_stock_company.h"

namespace books::testing {
namespace {

// The widget's description and the paint's unit have commas in them, to be
// quoted; no bolts.
void WriteBooks(Harness& h, const std::string& valuation) {
  SmallStockCompany company;
  company.valuation = valuation;
  company.widget.description = "WIDGET, LARGE";
  // Without the bolts the valuation has just two item rows, the widget and the paint, which keeps
  // the expected totals short.
  company.bolts.reset();
  // This code's unit is written as "BOX, 12" in the valuation, so its comma has to be quoted.
  company.paint.unit_code = 2;
  WriteSmallStockCompany(h, company);
}

struct Exported {
  int status;
  std::string out, err;
};

// Calls the export directly, without the command line, and collects what it writes. With no as_at
// the stock is valued as it stands now.
Exported Export(Harness& h, StockExportKind kind,
                std::optional<float> as_at = std::nullopt) {
  // A file system separate from the harness's own, so the export sees only what the runs have left
  // on disk.
  FileSystem disk;
  StockExportRequest request;
  request.kind = kind;
  request.as_at = as_at;
  std::ostringstream out, err;
  const int status = ExportStock(disk, h.session, request, out, err);
  return {status, out.str(), err.str()};
}

TEST(StockExportTest, TheMovementFileAsCsv) {
  Harness h;
  WriteBooks(h, "fifo");
  // Before any run there is no movement file: just the header.
  EXPECT_EQ(Export(h, StockExportKind::kMovements).out,
            "run,date,item,kind,reference,quantity,unit_cost,value,"
            "stock_after,supplier,reason\r\n");
  // Each INMOVE session gets its own number in the run column: these movements are run 1, the
  // count typed next is run 2.
  h.Run("INMOVE", kKnownExample);
  // Counts the paint at 2 where 3 are held, so the movement is -1.00. The date is left blank and
  // comes out as 1987-03-15. The comma in the reference and the quotes in the reason test the CSV
  // quoting.
  h.Run("INMOVE", "B2\rA\rC,1\r\r2\rSPILT \"ONE\"\rE\rE\r");
  const Exported e = Export(h, StockExportKind::kMovements);
  EXPECT_EQ(e.status, 0) << e.err;
  // The issue of 10 is costed first in, first out: 8 at 10.00 and 2 at 16.00 make 112.00, or
  // 11.2000 each. In the last row the quotes within the reason are doubled.
  EXPECT_EQ(e.out,
            "run,date,item,kind,reference,quantity,unit_cost,value,"
            "stock_after,supplier,reason\r\n"
            "1,1987-03-01,A2,receipt,G1,8.00,10.0000,80.00,8.00,0,\r\n"
            "1,1987-03-02,A2,receipt,G2,4.00,16.0000,64.00,12.00,0,\r\n"
            "1,1987-03-03,A2,issue,I1,-10.00,11.2000,-112.00,2.00,0,\r\n"
            "2,1987-03-15,B2,count,\"C,1\",-1.00,4.0000,-4.00,2.00,0,"
            "\"SPILT \"\"ONE\"\"\"\r\n");
}

TEST(StockExportTest, TheValuationUnderEachMethodAndAsAtADate) {
  // After the issue 2 widgets are left: 20.00 at the standard 10.00, 24.00 at the average of
  // 144.00 / 12, and 32.00 under fifo, where both come from the receipt at 16.00. The paint adds
  // 12.00 to each total. As at 2 March the issue has not happened, so all 12 stand at 144.00 and
  // are not below the minimum.
  struct Case {
    const char* valuation;
    // A date is a number in the order YYMMDD, so 870302 is 2 March 1987.
    std::optional<float> as_at;
    std::string widget_row;
    std::string total_row;
  } cases[] = {
      {"standard", std::nullopt,
       "A,A2,\"WIDGET, LARGE\",2.00,EACH,10.0000,20.00,30.00,yes,no",
       "total,,,,,,32.00,30.00,,"},
      {"average", std::nullopt,
       "A,A2,\"WIDGET, LARGE\",2.00,EACH,12.0000,24.00,30.00,yes,no",
       "total,,,,,,36.00,30.00,,"},
      {"fifo", std::nullopt,
       "A,A2,\"WIDGET, LARGE\",2.00,EACH,16.0000,32.00,30.00,yes,no",
       "total,,,,,,44.00,30.00,,"},
      {"fifo", 870302,
       "A,A2,\"WIDGET, LARGE\",12.00,EACH,12.0000,144.00,180.00,no,no",
       "total,,,,,,156.00,180.00,,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.valuation) +
                 (c.as_at ? " as at a date" : " today"));
    Harness h;
    WriteBooks(h, c.valuation);
    h.Run("INMOVE", kKnownExample);
    // Taken after the movements are typed, so a difference later can only come from the export.
    const std::string before =
        ReadBytes(h.Dir().File("STOCK")) + ReadBytes(h.Dir().File("STKMOVE"));
    const Exported e = Export(h, StockExportKind::kValuation, c.as_at);
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.out,
              "category,item,description,quantity,unit,unit_value,cost_value,"
              "selling_value,below_minimum,above_maximum\r\n" +
                  c.widget_row +
                  "\r\n"
                  "B,B2,PAINT,3.00,\"BOX, 12\",4.0000,12.00,0.00,no,no\r\n" +
                  c.total_row + "\r\n");
    // Read only.
    EXPECT_EQ(
        ReadBytes(h.Dir().File("STOCK")) + ReadBytes(h.Dir().File("STKMOVE")),
        before);
  }
}

TEST(StockExportTest, AsAtTakesADateInEachFormItIsWrittenIn) {
  // Two-digit years run from 1950 to 2049, so 491231 is in 2049 and 500101 in 1950. The year 2000
  // leaves no leading digits, which makes 29 February 229. Six digits fit a float exactly, so the
  // dates can be compared with EXPECT_EQ.
  const std::pair<const char*, float> taken[] = {
      {"020387", 870302},     {"02.03.87", 870302},   {"1987-03-02", 870302},
      {"2049-12-31", 491231}, {"1950-01-01", 500101}, {"29.02.00", 229},
      {"2000-02-29", 229},
  };
  for (const auto& [text, date] : taken) {
    SCOPED_TRACE(text);
    const Outcome<float> read = ReadAsAtDate(text);
    ASSERT_TRUE(read.ok()) << read.reason();
    EXPECT_EQ(read.value(), date);
  }
  // Refused are text that is too short or has a letter after it, days not in the calendar, years
  // just outside 1950 to 2049, and forms with digits left out. The reason has to name a form that
  // would be taken.
  for (const char* text : {"", "2387", "310287x", "30.02.87", "1987-02-30",
                           "1949-12-31", "2050-01-01", "87-03-02", "2.3.87"}) {
    SCOPED_TRACE(text);
    const Outcome<float> read = ReadAsAtDate(text);
    EXPECT_FALSE(read.ok());
    EXPECT_NE(read.reason().find("YYYY-MM-DD"), std::string::npos);
  }
}

// The command line takes the date as the export writes it, and values the
// stock as the same day typed as DDMMYY.
TEST(StockExportTest, TheCommandValuesAsAtAnIsoDate) {
  Harness h;
  WriteBooks(h, "fifo");
  h.Run("INMOVE", kKnownExample);
  const std::string export_stock =
      AcctBinary() + " export " + WriteSessionFile(h) + " --stock --as-at ";
  TempDir scratch;
  const ShellOutcome typed = RunShell(scratch, export_stock + "020387");
  ASSERT_EQ(typed.status, 0) << typed.err;
  // Twelve widgets, not today's two, show that the date was applied; otherwise the comparison
  // below would also pass if both commands ignored it.
  EXPECT_NE(typed.out.find("A,A2,\"WIDGET, LARGE\",12.00,"), std::string::npos)
      << typed.out;
  const ShellOutcome iso = RunShell(scratch, export_stock + "1987-03-02");
  EXPECT_EQ(iso.status, 0) << iso.err;
  EXPECT_EQ(iso.out, typed.out);
  const ShellOutcome wrong = RunShell(scratch, export_stock + "1987-02-30");
  // A bad date ends with status 2, unlike the 5 that a damaged file gives, and leaves standard
  // output empty.
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_NE(wrong.err.find("--as-at needs a day of the calendar as DDMMYY"),
            std::string::npos)
      << wrong.err;
  EXPECT_NE(wrong.err.find(", not 1987-02-30"), std::string::npos);
}

TEST(StockExportTest, ThePartsFileAsCsvInFileOrder) {
  Harness h;
  WriteBicycleCompany(h);
  // A company that has saved no structure: just the header.
  EXPECT_EQ(Export(h, StockExportKind::kParts).out,
            "assembly,component,quantity,step\r\n");
  std::vector<PartsLine> lines = BicycleLines();
  lines[0].step = "FIT \"BOTH\", TRUE";
  lines[3].quantity = 0.5;
  WriteBytes(h.Dir().File("PARTS"), PartsFileBytes(lines, 2));
  const Exported e = Export(h, StockExportKind::kParts);
  EXPECT_EQ(e.status, 0) << e.err;
  // Rows keep the order of the file: C3 comes after C5 under B2. A line without a step still ends
  // with its comma.
  EXPECT_EQ(e.out,
            "assembly,component,quantity,step\r\n"
            "A2,B2,2.00,\"FIT \"\"BOTH\"\", TRUE\"\r\n"
            "A2,C2,1.00,FIT FRAME\r\n"
            "A2,C3,4.00,\r\n"
            "B2,C4,0.50,LACE SPOKES\r\n"
            "B2,C5,1.00,TRUE RIM\r\n"
            "B2,C3,2.00,\r\n");
  // A damaged line is refused with nothing written.
  std::string bytes = ReadBytes(h.Dir().File("PARTS"));
  // The first parts line is in the record at index 1, so the second begins at twice the record
  // length.
  bytes[kPartsRecordLength * 2] = '1';  // the second line's assembly code
  WriteBytes(h.Dir().File("PARTS"), bytes);
  const Exported damaged = Export(h, StockExportKind::kParts);
  EXPECT_EQ(damaged.status, 5);
  // The first line is still sound, yet not even the header comes out: the whole file has to pass
  // before anything is written.
  EXPECT_EQ(damaged.out, "");
  EXPECT_NE(damaged.err.find("PARTS"), std::string::npos) << damaged.err;
}

TEST(StockExportTest, ADamagedMovementFileIsRefusedAndNothingWritten) {
  Harness h;
  WriteBooks(h, "standard");
  h.Run("INMOVE", kKnownExample);
  std::string bytes = ReadBytes(h.Dir().File("STKMOVE"));
  // Records are 96 bytes and the first movement is in the second, so the second movement starts at
  // byte 192. The message counts records from one and calls it record 3.
  bytes[96 * 2 + 4] = 'X';  // the kind of the second movement
  WriteBytes(h.Dir().File("STKMOVE"), bytes);
  // The valuation is refused too, even at standard cost and with no date asked for.
  for (StockExportKind kind :
       {StockExportKind::kMovements, StockExportKind::kValuation}) {
    const Exported e = Export(h, kind);
    EXPECT_EQ(e.status, 5);
    EXPECT_EQ(e.out, "");
    EXPECT_NE(e.err.find("record 3 is no movement"), std::string::npos)
        << e.err;
  }
}

}  // namespace
}  // namespace books::testing
