// acct stock-import end to end: a CSV file in; STOCK and the movement file
// byte for byte the same as the same lines typed into INMOVE, the same
// movement report, refusals that name the line and column and change no
// byte, the dry run, and the command's exit statuses and words.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "export/stock_export.h"
#include "stock/movement_run.h"
#include "storage/file_table.h"
#include "tests/durability/processes.h"
#include "tests/kit/shell.h"
#include "tests/posting/posting_keys.h"
#include "tests/stockimport/import_fixture.h"

namespace books::testing {
namespace {

// One run of every kind, typed: receipts with the usual supplier (Enter)
// and a named one, an issue, a count with and without a reference, and an
// issue that empties the bolts.
const std::string kTyped =
    "A2\rR\rG1\r010387\r8\r10\r\r"
    "A2\rR\rG2\r020387\r4\r16\r3\r"
    "A2\rI\rI1\r030387\r10\r"
    "B2\rA\rC1\r040387\r2\rFOUND\r"
    "B2\rA\r\r050387\r5\rRECOUNT\r"
    "A3\rI\rI2\r050387\r20\r" +
    std::string("E\rE\r") + kLeaveSession;

// The same lines as a spreadsheet writes them: the columns in another
// order, CR LF, quoted fields, ISO and DD.MM.YY dates, amounts with and
// without their decimals.
const std::string kFile =
    "\xEF\xBB\xBFquantity,Item,date,kind,reference,unit_cost,supplier,"
    "reason\r\n"
    "8,A2,01.03.87,receipt,G1,10,,\r\n"
    "4.0,A2,1987-03-02,Receipt,\"G2\",16.00,3,\r\n"
    "10,A2,03.03.87,issue,I1,,,\r\n"
    "2,B2,04.03.87,count,C1,,,\"FOUND\"\r\n"
    "\r\n"
    "5.00,B2,05.03.87,count,,,,RECOUNT\r\n"
    "20,A3,1987-03-05,issue,I2,,,\r\n";

// Typing is the yardstick: the expected files and report are not written out here but come from a
// second company with the same books. A change to what INMOVE saves or prints must therefore reach
// the import as well, or the comparison fails. Each valuation method gets its own pair of
// companies.
TEST(StockImportTest, SavesTheSameFilesAndReportAsTheLinesTypedIntoINMOVE) {
  for (const char* valuation : {"standard", "average", "fifo"}) {
    SCOPED_TRACE(valuation);
    Harness typed;
    // Set before the books are written: WriteImportBooks copies the session's method into the
    // company, and the two could disagree the other way round.
    typed.session.valuation = valuation;
    WriteImportBooks(typed);
    ASSERT_EQ(typed.Run("INMOVE", kTyped).status, kExitOk);

    Harness imported;
    imported.session.valuation = valuation;
    WriteImportBooks(imported);
    const Imported i = ImportHere(imported, kFile);
    EXPECT_EQ(i.status, kExitOk) << i.err;
    EXPECT_EQ(i.err, "");
    // Six, because the header and the blank line in the file are no movements.
    EXPECT_EQ(i.out, "acct: " + ImportFile(imported) +
                         ": 6 movements saved as movement run 1\n");
    EXPECT_EQ(StockBytes(imported), StockBytes(typed));
    EXPECT_EQ(imported.Printed(), typed.Printed());
    // Two empty printouts would be equal as well, so the report's heading is looked for.
    EXPECT_NE(imported.Printed().find("STOCK MOVEMENTS"), std::string::npos);
    EXPECT_EQ(imported.LogEvents("saved movement run"),
              std::vector<std::string>{"saved movement run 1"});
  }
}

// The known example through a file: receive 8 at 10.00, 4 at 16.00, issue
// 10; the valuation left is 20.00, 24.00 and 32.00 under the three.
TEST(StockImportTest, TheKnownExampleIsValuedUnderEachMethod) {
  const std::string file =
      "item,kind,reference,date,quantity,unit_cost\n"
      "A2,receipt,G1,01.03.87,8,10\n"
      "A2,receipt,G2,02.03.87,4,16\n"
      "A2,issue,I1,03.03.87,10,\n";
  // The issue of 10 leaves 2. Standard values them at the cost price, 2 x 10; average at (8 x 10 +
  // 4 x 16) / 12 = 12 each; FIFO issues the 8 at 10.00 and then 2 of the 4 at 16.00, which leaves
  // 2 at 16.00.
  const std::pair<const char*, const char*> cases[] = {
      {"standard", "A,A2,WIDGET,2.00,EACH,10.0000,20.00,"},
      {"average", "A,A2,WIDGET,2.00,EACH,12.0000,24.00,"},
      {"fifo", "A,A2,WIDGET,2.00,EACH,16.0000,32.00,"}};
  for (const auto& [valuation, row] : cases) {
    SCOPED_TRACE(valuation);
    Harness h;
    h.session.valuation = valuation;
    WriteImportBooks(h);
    ASSERT_EQ(ImportHere(h, file).status, kExitOk);
    FileSystem disk;
    std::ostringstream out, err;
    ASSERT_EQ(ExportStock(disk, h.session, StockExportRequest{}, out, err), 0)
        << err.str();
    // The line end in front ties the row to the start of a line; the comma at its end leaves room
    // for further columns.
    EXPECT_NE(out.str().find(std::string("\r\n") + row), std::string::npos)
        << out.str();
  }
}

struct RefusedCase {
  const char* name;
  std::string row;     // line 3 of the file, after a good line 2
  std::string column;  // named in the refusal
  std::string reason;  // a part of its words
};

// The header and line 2, which takes 15 of the 20 bolts.
const std::string kHeader =
    "item,kind,reference,date,quantity,unit_cost,supplier,reason\n"
    "A3,issue,I0,01.03.87,15,,,\n";

TEST(StockImportTest, ARefusedLineNamesItsColumnAndChangesNoByte) {
  // In "1,5" the quotes keep the comma inside the field; without them the row would have one field
  // too many and be refused as a row, with no column named. DateWithoutPoints uses the form INMOVE
  // takes at its keys, which a file may not use.
  const RefusedCase cases[] = {
      {"UnknownItem", "Z2,issue,I1,02.03.87,1,,,", "item", "No such item"},
      {"FreeItem", "A4,issue,I1,02.03.87,1,,,", "item", "free (UNUSED)"},
      {"TitleRecord", "A1,issue,I1,02.03.87,1,,,", "item", "title record"},
      {"LowerCaseItem", "a2,issue,I1,02.03.87,1,,,", "item", "No such item"},
      {"UnknownKind", "A2,transfer,I1,02.03.87,1,,,", "kind",
       "receipt, issue or count"},
      {"ReceiptWithoutReference", "A2,receipt,,02.03.87,1,10,,", "reference",
       "G.R.N. reference"},
      {"ReferenceTooLong", "A2,issue,ISS1234,02.03.87,1,,,", "reference",
       "At most 6 characters"},
      {"ReferenceWithAControl", "A2,issue,\"I\tX\",02.03.87,1,,,", "reference",
       "printable"},
      {"NoSuchDay", "A2,issue,I1,31.02.87,1,,,", "date", "DD.MM.YY"},
      {"DateWithoutPoints", "A2,issue,I1,020387,1,,,", "date", "DD.MM.YY"},
      {"YearOutsideTheFiles", "A2,issue,I1,1930-03-02,1,,,", "date",
       "1950 to 2049"},
      {"MalformedQuantity", "A3,issue,I1,02.03.87,\"1,5\",,,", "quantity",
       "Not a number"},
      {"QuantityWithThreeDecimals", "A3,issue,I1,02.03.87,1.005,,,", "quantity",
       "More than 2 decimals"},
      {"QuantityInExponentForm", "A3,issue,I1,02.03.87,1e2,,,", "quantity",
       "Not a number"},
      {"QuantityTooLarge", "A2,receipt,G1,02.03.87,12345678.5,1,,", "quantity",
       "Too large"},
      {"NoQuantity", "A3,issue,I1,02.03.87,0,,,", "quantity", "above 0"},
      {"NegativeCount", "A3,count,C1,02.03.87,-1,,,LOST", "quantity",
       "below 0"},
      // 15 of the 20 went on line 2: the run's own lines count.
      {"IssueBeyondStock", "A3,issue,I1,02.03.87,6,,,", "quantity",
       "more than the 5 in stock"},
      {"ReceiptWithoutCost", "A2,receipt,G1,02.03.87,1,,,", "unit_cost",
       "needs its unit cost"},
      {"CostTooLarge", "A2,receipt,G1,02.03.87,1,99999,,", "unit_cost",
       "below 99999"},
      {"CostOnAnIssue", "A3,issue,I1,02.03.87,1,10,,", "unit_cost",
       "Only a receipt has a unit cost"},
      {"UnusedSupplier", "A2,receipt,G1,02.03.87,1,10,2,", "supplier",
       "not in the purchase ledger"},
      {"SupplierBeyondTheCount", "A2,receipt,G1,02.03.87,1,10,4,", "supplier",
       "not in the purchase ledger"},
      {"SupplierNotANumber", "A2,receipt,G1,02.03.87,1,10,ACME,", "supplier",
       "a number"},
      {"SupplierOnACount", "A2,count,C1,02.03.87,1,,1,FOUND", "supplier",
       "Only a receipt has a supplier"},
      {"CountWithoutReason", "A2,count,C1,02.03.87,1,,,", "reason",
       "needs its reason"},
      {"ReasonOnAnIssue", "A3,issue,I1,02.03.87,1,,,LOST", "reason",
       "Only a stock count has a reason"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // New books for each case, so that no row finds stock or a movement file left by the one
    // before.
    Harness h;
    WriteImportBooks(h);
    const std::string before = StockBytes(h);
    const Imported i = ImportHere(h, kHeader + c.row + "\n");
    EXPECT_EQ(i.status, kExitImportRefused);
    EXPECT_EQ(i.out, "");
    const std::string said =
        "acct: " + ImportFile(h) + " line 3, column " + c.column + ": ";
    EXPECT_EQ(i.err.rfind(said, 0), 0u) << i.err;
    EXPECT_NE(i.err.find(c.reason), std::string::npos) << i.err;
    EXPECT_NE(i.err.find("1 line refused; nothing has been imported\n"),
              std::string::npos)
        << i.err;
    EXPECT_EQ(StockBytes(h), before);
    // StockBytes gives "0:" for a missing file and for an empty one alike, so the absence of
    // STKMOVE needs a check of its own.
    EXPECT_FALSE(FileExists(h.Dir().File("STKMOVE")));
    EXPECT_EQ(h.Printed(), "");
  }
}

// The month end's own day belongs to the new month; a day before it, in
// either form of date, is refused at its date and no file of the company
// changes by a byte.
TEST(StockImportTest, ALineDatedBeforeTheLastMonthEndIsRefusedAtItsDate) {
  Harness h;
  WriteImportBooks(h);
  WriteBytes(h.Dir().File("MONTHEND"), "870302\n");
  // Taken after MONTHEND is written, so that file is held to its bytes too.
  const std::string before = CompanyBytes(h);
  const Imported i = ImportHere(h,
                                "item,kind,reference,date,quantity\n"
                                "A3,issue,I1,02.03.87,1\n"
                                "A3,issue,I2,01.03.87,1\n"
                                "A3,issue,I3,1987-02-28,1\n");
  EXPECT_EQ(i.status, kExitImportRefused);
  EXPECT_EQ(i.out, "");
  const std::string file = "acct: " + ImportFile(h);
  const std::string closed =
      ": The date falls in a month already closed: the last month end was "
      "02.03.87\n";
  EXPECT_EQ(i.err, file + " line 3, column date" + closed + file +
                       " line 4, column date" + closed + file +
                       ": 2 lines refused; nothing has been imported\n");
  EXPECT_EQ(CompanyBytes(h), before);
  EXPECT_EQ(h.Printed(), "");
}

// A month end run on another terminal after the lines were checked: the
// save finds it under its hold and refuses the line, in the words and at
// the column the check gives, and INMOVE's typed run in the words its
// date field gives.
TEST(StockImportTest, AMonthEndRunWhileTheLinesWereCheckedRefusesTheLine) {
  const std::string file =
      "item,kind,reference,date,quantity\n"
      "A3,issue,I1,04.03.87,1\n"
      "A3,issue,I2,02.03.87,1\n";
  // Acts as the other terminal: when STKMOVE is opened under the number kMovementFile, a MONTHEND
  // appears. Once it exists the condition fails, so it is written a single time. The hook is
  // called after this lambda has returned, hence the capture of both paths by copy.
  const auto month_end_at_the_save = [](Harness& h) {
    const std::string movements = h.Dir().File("STKMOVE");
    const std::string month_end = h.Dir().File("MONTHEND");
    h.platform().disk.SetAccessHook([=](const FileAccess& access) {
      if (access.operation == FileOperation::kOpen &&
          access.path == movements && access.file_number == kMovementFile &&
          !FileExists(month_end))
        WriteBytes(month_end, "870303\n");
      return false;
    });
  };
  const std::string reason =
      "The date falls in a month already closed: the last month end was "
      "03.03.87";

  Harness h;
  WriteImportBooks(h);
  // This run has to come before the hook is set, or the month end could already be there when the
  // lines under test are checked. It takes 15 of the 20 bolts and leaves 5, enough for the two
  // issues of 1.
  ASSERT_EQ(ImportHere(h, kHeader).status, kExitOk);  // a movement file
  const std::string before = StockBytes(h);
  month_end_at_the_save(h);
  const Imported i = ImportHere(h, file);
  EXPECT_EQ(i.status, kExitImportRefused);
  EXPECT_EQ(i.err, "acct: " + ImportFile(h) + " line 3, column date: " +
                       reason + "\nacct: " + ImportFile(h) +
                       ": 1 line refused; nothing has been imported\n");
  EXPECT_EQ(StockBytes(h), before);

  Harness typed;
  WriteImportBooks(typed);
  ASSERT_EQ(ImportHere(typed, kHeader).status, kExitOk);
  const std::string typed_before = StockBytes(typed);
  month_end_at_the_save(typed);
  typed.Run("INMOVE", "A3\rI\rI1\r040387\r1\rA3\rI\rI2\r020387\r1\rE\r" +
                          std::string("E\r") + kLeaveSession);
  const std::vector<std::string> refused = typed.LogEvents("refused: ");
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused.front(),
            "refused: Line 2: " + reason + ". Nothing has been saved.");
  EXPECT_EQ(StockBytes(typed), typed_before);
}

// Another terminal in the middle of writing STOCK all the time the import
// waits: said as busy (a script may try again), not as a refused file.
TEST(StockImportTest, AStockBeingWrittenElsewhereIsSaidAsBusy) {
  // The dry run is tried too: it saves nothing, but it must not work from a STOCK that is half
  // written either.
  for (const bool dry_run : {false, true}) {
    SCOPED_TRACE(dry_run ? "dry run" : "import");
    Harness h;
    WriteImportBooks(h);
    ASSERT_EQ(ImportHere(h,
                         "item,kind,reference,date,quantity,unit_cost\n"
                         "A2,receipt,G1,01.03.87,1,10\n")
                  .status,
              kExitOk);  // a movement file
    const std::string printed = h.Printed();
    // A tenth of a second, so that the import gives up soon: the lock below is held for as long as
    // it waits.
    h.platform().lock_patience = std::chrono::milliseconds(100);
    // A second file table acts as the other terminal. It keeps its lock until the import has
    // returned, so waiting cannot help, and since kHeader is a good file the lock is what stops
    // it.
    FileTable other;
    other.Open(1, h.Dir().File("STOCK"), kStockRecordLength);
    ASSERT_TRUE(other.Lock(1, kWriteRange, LockKind::kAlone, kLockPatience));
    const std::string before = CompanyBytes(h);
    const Imported i = ImportHere(h, kHeader, dry_run);
    EXPECT_EQ(i.status, kExitImportBusy) << i.err;
    EXPECT_EQ(i.out, "");
    EXPECT_EQ(i.err.rfind("acct: ", 0), 0u) << i.err;
    EXPECT_NE(i.err.find("STOCK"), std::string::npos) << i.err;
    EXPECT_NE(i.err.find("Nothing has been saved."), std::string::npos)
        << i.err;
    EXPECT_EQ(i.err.find("refused"), std::string::npos) << i.err;
    EXPECT_EQ(CompanyBytes(h), before);
    EXPECT_EQ(h.Printed(), printed);
  }
}

TEST(StockImportTest, EveryRefusedLineIsNamedAtOnce) {
  Harness h;
  WriteImportBooks(h);
  ASSERT_EQ(ImportHere(h, kHeader).status, kExitOk);  // a first run
  const std::string before = StockBytes(h);
  const Imported i = ImportHere(h,
                                "item,kind,reference,date,quantity\n"
                                "A3,issue,I1,02.03.87,1\n"
                                "A9,issue,I1,02.03.87,1\n"
                                "A3,issue,I1,02.03.87,x\n"
                                "A3,issue,I1,02.03.87,9\n");
  EXPECT_EQ(i.status, kExitImportRefused);
  const std::string file = "acct: " + ImportFile(h);
  // Refusals come in the order of the file, with one count at the end.
  EXPECT_EQ(i.err,
            file +
                " line 3, column item: No such item: a category code and "
                "number such as A2\n" +
                file +
                " line 4, column quantity: Not a number such as 12, "
                "12.5 or 12.50\n" +
                file +
                " line 5, column quantity: An issue of 9 is more than "
                "the 4 in stock (negative stock is not allowed)\n" +
                file + ": 3 lines refused; nothing has been imported\n");
  EXPECT_EQ(StockBytes(h), before);
}

TEST(StockImportTest, AFileThatIsNoMovementFileChangesNothing) {
  // These messages carry a line at most, not a line and column as a refused movement does. A
  // correct header with nothing under it is refused as well, rather than saved as an empty run.
  const std::pair<std::string, std::string> cases[] = {
      {"", "line 1: no header row naming the columns"},
      {"item,kind,date,quantity\n", "there are no movements under the header"},
      {"item,kind,date\nA2,issue,01.03.87\n",
       "line 1: the header names no column quantity"},
      {"item,kind,date,quantity,quantiy\n",
       "line 1: the header's column \"quantiy\" is not one of item, kind"},
      {"item,kind,date,quantity\nA3,issue,01.03.87\n",
       "line 2: 3 fields where the header names 4 columns"},
      {"item,kind,date,quantity,reference\nA3,issue,01.03.87,1,\"I1\n",
       "line 2: a field opened with a double quote is never closed"},
  };
  for (const auto& [file, said] : cases) {
    SCOPED_TRACE(file);
    Harness h;
    WriteImportBooks(h);
    const std::string before = StockBytes(h);
    const Imported i = ImportHere(h, file);
    EXPECT_EQ(i.status, kExitImportRefused);
    EXPECT_NE(i.err.find(said), std::string::npos) << i.err;
    EXPECT_NE(i.err.find("; nothing has been imported\n"), std::string::npos);
    EXPECT_EQ(StockBytes(h), before);
  }
}

TEST(StockImportTest, ADryRunPrintsTheRunsReportAndWritesNothing) {
  // A real import of the same file into the same books gives the report the dry run is held to.
  Harness saved;
  WriteImportBooks(saved);
  ASSERT_EQ(ImportHere(saved, kFile).status, kExitOk);

  Harness h;
  WriteImportBooks(h);
  const std::string before = StockBytes(h);
  const Imported i = ImportHere(h, kFile, true);
  EXPECT_EQ(i.status, kExitOk) << i.err;
  EXPECT_EQ(i.out, "acct: " + ImportFile(h) +
                       ": 6 movements checked as run 1 (a dry run: nothing "
                       "saved)\n");
  EXPECT_EQ(h.Printed(), saved.Printed());
  // Not even an empty movement file.
  EXPECT_EQ(StockBytes(h), before);
  EXPECT_FALSE(FileExists(h.Dir().File("STKMOVE")));

  // Beside a movement file: the next run's number, and the file as it was.
  const std::string after_first = StockBytes(saved);
  // The file on disk holds run 1, so the dry run counts on to 2 without using the number up.
  const Imported again = ImportHere(saved,
                                    "item,kind,reference,date,quantity,unit_"
                                    "cost\nA2,receipt,G9,06.03.87,1,10\n",
                                    true);
  EXPECT_EQ(again.status, kExitOk) << again.err;
  EXPECT_NE(again.out.find("as run 2 (a dry run"), std::string::npos);
  EXPECT_EQ(StockBytes(saved), after_first);
  // A dry run refuses what the import refuses, in the same words.
  const Imported refused =
      ImportHere(h, kHeader + "A3,issue,I1,02.03.87,6,,,\n", true);
  EXPECT_EQ(refused.status, kExitImportRefused);
  EXPECT_NE(refused.err.find("line 3, column quantity"), std::string::npos);
  // A dry run closes with "nothing has been changed" where an import says "nothing has been
  // imported".
  EXPECT_NE(refused.err.find("nothing has been changed"), std::string::npos);
}

TEST(StockImportTest, AFileImportedTwiceIsTwoRuns) {
  Harness h;
  WriteImportBooks(h);
  const std::string file =
      "item,kind,reference,date,quantity,unit_cost\n"
      "A2,receipt,DN501,01.03.87,5,10\n";
  // A file is not held against earlier ones: the same reference DN501 is taken again and the stock
  // goes up twice.
  ASSERT_EQ(ImportHere(h, file).status, kExitOk);
  const Imported second = ImportHere(h, file);
  ASSERT_EQ(second.status, kExitOk) << second.err;
  EXPECT_NE(second.out.find("saved as movement run 2"), std::string::npos);
  FileSystem disk;
  const Outcome<MovementHistory> history =
      ReadMovementFile(disk, h.Dir().File("STKMOVE"));
  ASSERT_TRUE(history.ok()) << history.reason();
  ASSERT_EQ(history.value().movements.size(), 2u);
  for (int run = 1; run <= 2; ++run) {
    const Movement& m = history.value().movements[run - 1];
    EXPECT_EQ(m.run, run);
    EXPECT_EQ(m.reference, "DN501");
    // The widget starts at 0, so the runs leave 5 and then 10.
    EXPECT_EQ(m.stock_after, 5 * run);
  }
}

// The command as a script runs it: its exit statuses, and the dry run's
// report on standard output.
TEST(StockImportTest, TheCommandsStatusesAndWords) {
  Harness h;
  WriteImportBooks(h);
  const std::string session = WriteSessionFile(h);
  const std::string acct = AcctBinary() + " stock-import " + session + " ";
  WriteBytes(h.Dir().File("good.csv"), kHeader);
  WriteBytes(h.Dir().File("bad.csv"), kHeader + "A3,issue,I1,02.03.87,6,,,\n");
  TempDir scratch;

  // The order matters: the dry run and the refused file leave the books alone, so the good file
  // that follows is still run 1 with 20 bolts to draw on.
  const ShellOutcome dry =
      RunShell(scratch, acct + h.Dir().File("good.csv") + " --dry-run");
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("STOCK MOVEMENTS"), std::string::npos) << dry.out;
  // Standard output carries the report here, so the closing message goes to standard error.
  EXPECT_NE(dry.err.find("(a dry run: nothing saved)"), std::string::npos);
  EXPECT_FALSE(FileExists(h.Dir().File("printer.txt")));

  const ShellOutcome bad = RunShell(scratch, acct + h.Dir().File("bad.csv"));
  // Plain numbers and not the kExit names, so that a changed constant would show here.
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "");
  EXPECT_NE(bad.err.find("line 3, column quantity"), std::string::npos);

  const ShellOutcome good = RunShell(scratch, acct + h.Dir().File("good.csv"));
  EXPECT_EQ(good.status, 0) << good.err;
  // With a real import the report goes to printer.txt and the message to standard output, where a
  // dry run puts its report.
  EXPECT_EQ(good.out, "acct: " + h.Dir().File("good.csv") +
                          ": 1 movement saved as movement run 1; its report "
                          "printed to printer.txt, 1 page\n");
  EXPECT_NE(Slurp(h.Dir().File("printer.txt")).find("STOCK MOVEMENTS"),
            std::string::npos);

  // An option the command does not know and a CSV file that is not there share status 2, apart
  // from the 1 of a refused file.
  for (const std::string& usage :
       {std::string(" --fast"), h.Dir().File("missing.csv")}) {
    const ShellOutcome refused = RunShell(scratch, acct + usage);
    EXPECT_EQ(refused.status, 2) << usage;
  }
  // The same status when no CSV file is named.
  EXPECT_EQ(RunShell(scratch, AcctBinary() + " stock-import " + session).status,
            2);
}

}  // namespace
}  // namespace books::testing
