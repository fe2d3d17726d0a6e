/*
 * Checks the table of thirty unit names twice: as text, through UnitTableText and ParseUnitTable,
 * and as the program INUNITS, run with scripted keys. The program tests put a UNITS file in the
 * harness directory, run the session, and then compare the file's bytes, the screen, the bells or
 * the printed lines. Changes made on the amend screen reach the file only with the answer E, so
 * tests of the screen let the keys run out before it. Where both the saved file and the amend
 * screen matter, two harnesses are used.
 */
#include "stock/unit_table.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "storage/file_probe.h"
#include "storage/text_file.h"
#include "tests/kit/harness.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

// The name at index i is unit i + 1. A list of fewer than thirty leaves the remaining entries as
// UnitTable creates them; a longer one must not be passed.
UnitTable TableOf(const std::vector<std::string>& names) {
  UnitTable table;
  for (std::size_t i = 0; i < names.size(); ++i) table.names[i] = names[i];
  return table;
}

// ---- The file format -----------------------------------------------------

TEST(UnitTableFileTest, AwkwardNamesRoundTripAtTheirOwnNumbers) {
  // Indexes 4 to 9 are units 5 to 10. Commas, quotes and blanks must come back unchanged, and the
  // empty name must keep its own line, or the units after it would move up by one.
  std::vector<std::string> names = SampleUnitNames();
  names[4] = "A,B,C";
  names[5] = "\"";
  names[6] = "";
  names[7] = "   ";
  names[8] = "TRAILING  ";
  names[9] = "12 \"X\", Y";
  const UnitTable table = TableOf(names);
  EXPECT_EQ(UnitTableText(table), UnitFileText(names));
  const Outcome<UnitTable> read = ParseUnitTable(UnitTableText(table));
  // ASSERT rather than EXPECT, as value() is read next and needs a successful result.
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().names, table.names);
}

// A table needs at least thirty lines. Either line ending will do, the last may be missing, lines
// after the thirtieth are ignored, and a name longer than the ten places of the amend screen is
// still read whole.
TEST(UnitTableFileTest, LineShapes) {
  struct Case {
    const char* name;
    std::string content;
    bool ok;
    std::string unit_1, unit_30;
  };
  // The cuts in the cases rely on these lengths: substr(4) drops "U1\r\n", size() - 2 drops the
  // last line ending, and size() - 5 drops "U30\r\n", which leaves twenty-nine lines.
  std::string thirty;
  for (int i = 1; i <= 30; ++i) thirty += "U" + std::to_string(i) + "\r\n";
  std::string bare_line_feeds;
  for (int i = 1; i <= 30; ++i)
    bare_line_feeds += "U" + std::to_string(i) + "\n";
  const Case cases[] = {
      {"thirty lines", thirty, true, "U1", "U30"},
      {"bare line feeds", bare_line_feeds, true, "U1", "U30"},
      {"last line unended", thirty.substr(0, thirty.size() - 2), true, "U1",
       "U30"},
      {"more than thirty", thirty + "EXTRA\r\n", true, "U1", "U30"},
      {"long line read whole", "A LONG UNIT NAME\r\n" + thirty.substr(4), true,
       "A LONG UNIT NAME", "U30"},
      {"twenty-nine lines", thirty.substr(0, thirty.size() - 5), false, "", ""},
      {"empty file", "", false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome<UnitTable> read = ParseUnitTable(c.content);
    ASSERT_EQ(read.ok(), c.ok);
    if (c.ok) {
      EXPECT_EQ(read.value().Name(1), c.unit_1);
      EXPECT_EQ(read.value().Name(30), c.unit_30);
    } else {
      EXPECT_FALSE(read.reason().empty());
    }
  }
}

TEST(UnitTableFileTest, CodesOutsideTheTableHaveNoName) {
  const UnitTable table = TableOf(SampleUnitNames());
  // Valid codes run from 1 to 30; others give an empty name instead of reading outside the table.
  for (int code : {0, -1, 31}) EXPECT_EQ(table.Name(code), "");
  // A name counts as unused when it begins with UNUSED, so UNUSEDX does too, but a leading blank
  // makes it an ordinary name.
  EXPECT_TRUE(UnitNameIsUnused("UNUSED"));
  EXPECT_TRUE(UnitNameIsUnused("UNUSEDX"));
  EXPECT_FALSE(UnitNameIsUnused(" UNUSED"));
}

// ---- INUNITS ---------------------------------------------------------------

TEST(UnitTableProgramTest, MissingOrShortUnitsIsRefusedAndNothingCreated) {
  struct Case {
    const char* name;
    // Puts the case's UNITS in place. An ASSERT inside it leaves only the lambda, so the test goes
    // on to the checks below.
    std::function<void(const std::string&)> make;
    FileKind kind;  // what UNITS is, before and after
    std::string content;
  } cases[] = {
      {"missing", [](const std::string&) {}, FileKind::kMissing, ""},
      {"short",
       [](const std::string& path) {
         WriteBytes(path, UnitFileText({"EACH", "BOX"}));
       },
       FileKind::kRegular, UnitFileText({"EACH", "BOX"})},
      // A FIFO is refused without waiting for a writer.
      {"a FIFO",
       [](const std::string& path) {
         ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
       },
       FileKind::kFifo, ""},
      {"a directory",
       [](const std::string& path) {
         ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
       },
       FileKind::kDirectory, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    // INMAIN is replaced by a program that ends the session, so the run stops with kExitOk right
    // after the refusal hands over, with the message still on the screen.
    h.registry.Register(INMAIN, [](Context& context) { EndSession(context); });
    const std::string path = h.Dir().File("UNITS");
    c.make(path);
    EXPECT_EQ(h.Run("INUNITS", "x").status, kExitOk);
    EXPECT_NE(h.ScreenText().find("The unit table file UNITS cannot be used"),
              std::string::npos);
    EXPECT_EQ(
        h.LogEvents("transfer"),
        (std::vector<std::string>{"transfer INUNITS", "transfer INMAIN"}));
    EXPECT_EQ(ProbeFile(path).kind, c.kind);
    // Only a regular file is read back; opening the FIFO for reading would wait for a writer.
    if (c.kind == FileKind::kRegular) {
      EXPECT_EQ(ReadBytes(path), c.content);
    }
  }
}

TEST(UnitTableProgramTest, OpeningQuestionTakesCapitalsOnly) {
  Harness h;
  WriteUnits(h);
  h.Run("INUNITS", "a\rX\r\re\r");
  EXPECT_EQ(h.Bells(), 3);
  EXPECT_EQ(h.LogEvents("transfer").back(), "transfer INMAIN");
  // The first run has already left for INMAIN, so a second one without keys shows the opening
  // question as first drawn.
  Harness shown;
  WriteUnits(shown);
  shown.Run("INUNITS", "");
  EXPECT_EQ(shown.Row(5).substr(28, 22), "UNIT TABLE AMEND/PRINT");
  EXPECT_EQ(shown.Row(8).substr(22, 35), "Amend or Print unit table (A/P) ? _");
}

TEST(UnitTableProgramTest, AmendScreenShowsTwoColumnsOfEntries) {
  Harness h;
  std::vector<std::string> names;
  for (int i = 1; i <= 30; ++i) names.push_back("NAME" + std::to_string(i));
  names[0] = "ELEVEN CHAR";  // a stored name longer than the entry width
  WriteUnits(h, names);
  h.Run("INUNITS", "A\r");
  // Entries 1 to 15 fill rows 7 to 21 with names at column 20, and 16 to 30 the same rows with
  // names at column 55. The eleven-character name is cut to ten: 14 + 15 + 20 = 49 columns come
  // before "16.".
  EXPECT_EQ(h.Row(7), Padded(std::string(14, ' ') + " 1.  ELEVEN CHA" +
                                 std::string(20, ' ') + "16.  NAME16",
                             80));
  EXPECT_EQ(h.Row(21), Padded(std::string(14, ' ') + "15.  NAME15" +
                                  std::string(24, ' ') + "30.  NAME30",
                              80));
  EXPECT_EQ(h.Row(6), std::string(80, ' '));
  EXPECT_EQ(h.Row(23).substr(33, 12), "Field No. __");
}

// Where the name typed for `entry` lands on the screen.
struct EntryPlace {
  int entry, row, column;
};

TEST(UnitTableProgramTest, EntriesAreTypedAtTheirPositions) {
  // The first and last entry of each column, enough to fix both the row and the column rule.
  for (const EntryPlace& p : {EntryPlace{1, 7, 20}, EntryPlace{15, 21, 20},
                              EntryPlace{16, 7, 55}, EntryPlace{30, 21, 55}}) {
    SCOPED_TRACE(p.entry);
    Harness h;
    WriteUnits(h);
    // No Enter follows Q, so the keys run out inside the field and the screen shows it open: the
    // old name is gone and nine places are left.
    h.Run("INUNITS", "A\r" + std::to_string(p.entry) + "\rQ");
    EXPECT_EQ(h.Row(p.row).substr(static_cast<std::size_t>(p.column - 1), 10),
              "Q_________");
  }
}

// An empty answer takes the entry after the last one chosen. In "5\r\r\rQ" the second Enter keeps
// name 5 and the third selects 6, so Q lands on row 6 + 6 = 12. After 30 there is no next entry:
// the bell rings and 30 stays the last one chosen, which D then opens again at row 21, column 55.
TEST(UnitTableProgramTest, FieldNumberPromptAnswers) {
  struct Case {
    const char* name;
    std::string keys;  // after "A\r"
    int bells;
    int typed_row, typed_column;  // where "Q" was typed, 0 if nowhere
  } cases[] = {
      {"empty answer first selects entry 1", "\rQ", 0, 7, 20},
      {"empty answer selects the next entry", "5\r\r\rQ", 0, 12, 20},
      {"after entry 30 an empty answer rings", "30\r\r\r", 1, 0, 0},
      {"and the number stays at 30 for D", "30\r\r\rD\rQ", 1, 21, 55},
      {"D before any entry rings", "D\r", 1, 0, 0},
      {"D edits the last chosen entry again", "4\r\rD\rQ", 0, 10, 20},
      {"0, 31, 1A and small d ring", "0\r31\r1A\rd\r", 4, 0, 0},
      {"leading zero", "07\rQ", 0, 13, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    WriteUnits(h);
    h.Run("INUNITS", "A\r" + c.keys);
    EXPECT_EQ(h.Bells(), c.bells);
    // Cases with row 0 never open an entry, so their bells are all there is to check.
    if (c.typed_row != 0) {
      EXPECT_EQ(h.Row(c.typed_row)
                    .substr(static_cast<std::size_t>(c.typed_column - 1), 2),
                "Q_");
    }
  }
}

TEST(UnitTableProgramTest, EmptyAnswerShowsTheNumberTaken) {
  Harness h;
  WriteUnits(h);
  h.Run("INUNITS", "A\r\r");
  // The number taken replaces the two underscores, left-aligned, so 1 is followed by a blank.
  EXPECT_EQ(h.Row(23).substr(33, 12), "Field No. 1 ");
}

TEST(UnitTableProgramTest, SaveWritesTheNamesAsTypedAtTheirNumbers) {
  Harness h;
  WriteUnits(h);
  // Entry 5 gets a comma, entry 6 quotes, entry 7 leading blanks, entry 8
  // exactly ten characters (an eleventh key rings); entry 1 is kept by Enter.
  h.Run("INUNITS",
        "A\r5\rKG, NET\r\r\"PT\"\r\r  LITRE\r\r1234567890X\r1\r\rE\r");
  // After each name an empty answer moves on to the next entry, which takes the typing from 5 to
  // 8. The rest of the list stays as the fixture wrote it, so the byte comparison also covers the
  // entries that were not touched.
  std::vector<std::string> expected = SampleUnitNames();
  expected[4] = "KG, NET";
  expected[5] = "\"PT\"";
  expected[6] = "  LITRE";
  expected[7] = "1234567890";
  EXPECT_EQ(ReadBytes(h.Dir().File("UNITS")), UnitFileText(expected));
  EXPECT_EQ(h.Bells(), 1);
  // Back at the opening question, with the table read again.
  EXPECT_EQ(h.Row(8).substr(22, 35), "Amend or Print unit table (A/P) ? _");
}

// The save goes through the session's file door: failed at its write, its
// sync or its rename, the session stops with the reason and UNITS is as it
// was.
TEST(UnitTableProgramTest, AFailedSaveStopsTheSessionAndKeepsTheOldTable) {
  for (FileOperation step : {FileOperation::kWriteText, FileOperation::kSync,
                             FileOperation::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    Harness h;
    WriteUnits(h);
    const std::string before = ReadBytes(h.Dir().File("UNITS"));
    // The hook returns true for the operation that is to fail. It is set after WriteUnits and
    // after the old bytes are read, so it meets only what the program does.
    h.platform().disk.SetAccessHook(
        [step](const FileAccess& a) { return a.operation == step; });
    const SessionResult result = h.Run("INUNITS", "A\r5\rKG, NET\rE\r");
    EXPECT_NE(result.status, kExitOk);
    EXPECT_NE(result.message.find("UNITS"), std::string::npos)
        << result.message;
    EXPECT_EQ(ReadBytes(h.Dir().File("UNITS")), before);
    // A failed save must not leave its new file beside the old table.
    EXPECT_FALSE(FileExists(h.Dir().File("UNITS.new")));
  }
}

TEST(UnitTableProgramTest, CancelAbandonsTheChanges) {
  Harness h;
  WriteUnits(h);
  const std::string before = ReadBytes(h.Dir().File("UNITS"));
  // Changes one entry in each column, cancels with C, and opens the amend screen again with A. The
  // old names must be back on the screen as well as unchanged in the file.
  h.Run("INUNITS", "A\r1\rGONE\r16\rGONE TOO\rC\rA\r");
  EXPECT_EQ(ReadBytes(h.Dir().File("UNITS")), before);
  EXPECT_EQ(h.Row(7).substr(19, 10), "EACH      ");
  EXPECT_EQ(h.Row(7).substr(54, 10), "UNUSED    ");
}

TEST(UnitTableProgramTest, RubbedOutAnswerKeepsAndShowsTheName) {
  Harness h;
  WriteUnits(h);
  // Once X is rubbed out the field is empty, and Enter on an empty field means "keep the name", so
  // the save must not store a blank.
  h.Run("INUNITS", "A\r2\rX\b\rE\r");
  EXPECT_EQ(ReadBytes(h.Dir().File("UNITS")), UnitFileText(SampleUnitNames()));
  Harness shown;
  WriteUnits(shown);
  // Stops before E, so that the amend screen is still there to show the old name put back in its
  // place.
  shown.Run("INUNITS", "A\r2\rX\b\r");
  EXPECT_EQ(shown.Row(8).substr(19, 10), "BOX, 12   ");
}

TEST(UnitTableProgramTest, PrintListsTheThirtyEntries) {
  Harness h;
  h.session.printer_wide_on = "<W>";
  h.session.printer_wide_off = "</W>";
  WriteUnits(h);
  h.Run("INUNITS", "P\r");
  // Wide letters take two columns each, so the 16-letter company name counts as 32. (80 - 32) / 2
  // = 24 is the column it starts in, which leaves 23 blanks before it; the ten-letter title starts
  // in column 30 after 29.
  std::vector<std::string> expected = {
      "\f" + std::string(23, ' ') + "<W>TEST COMPANY LTD</W>",  // (80-32)/2
      "15.03.87",
      std::string(29, ' ') + "<W>UNIT TABLE</W>",  // (80-20)/2
      std::string(80, '-'),
      "",
      ""};
  const std::vector<std::string> names = SampleUnitNames();
  for (int i = 1; i <= 30; ++i) {
    std::string line(80, ' ');
    // Numbers are left-aligned behind one blank, so the point moves right from entry 10 on, while
    // names always start at index 38, column 39.
    const std::string number = " " + std::to_string(i) + ".";
    line.replace(31, number.size(), number);
    line.replace(38, names[static_cast<std::size_t>(i - 1)].size(),
                 names[static_cast<std::size_t>(i - 1)]);
    expected.push_back(line);
  }
  EXPECT_EQ(h.PrintedLines(), expected);
  EXPECT_EQ(h.Bells(), 1);
  // The opening question is asked again.
  EXPECT_EQ(h.Row(8).substr(22, 35), "Amend or Print unit table (A/P) ? _");
}

TEST(UnitTableProgramTest, LongCompanyNameIsCutToThePage) {
  Harness h;
  FlushWatchingPrinter printer;
  h.platform().printer = &printer;
  h.session.printer_wide_on = "<W>";
  h.session.printer_wide_off = "</W>";
  h.session.company_name = std::string(50, 'N');
  WriteUnits(h);
  h.Run("INUNITS", "P\r");
  const std::vector<std::string> lines = printer.Lines();
  ASSERT_FALSE(lines.empty());
  // Forty wide letters fill the 80 columns, so ten of the fifty are cut and no blanks go before
  // the name.
  EXPECT_EQ(lines[0], "\f<W>" + std::string(40, 'N') + "</W>");
  // The whole table was with the printer before the end was shown.
  ASSERT_FALSE(printer.flushed_at.empty());
  // The first flush already covers the full output, so nothing was printed after it.
  EXPECT_EQ(printer.flushed_at[0], printer.Output().size());
}

}  // namespace
}  // namespace books::testing
