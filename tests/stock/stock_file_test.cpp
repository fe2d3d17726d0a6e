/*
 * Checks how item codes are turned into record numbers, how the control records of STOCK are
 * written and read back, and how the stock programs start. The first tests work on bytes and
 * tables in memory. The start-up tests write a good set of files into a harness's folder, run a
 * program with typed keys and look at the screen, the transfer log, the session and the files left
 * open. Where a start must be refused, the folder is recorded after the damage and before the run,
 * so that a later comparison shows anything the program wrote, created or removed.
 */
#include "stock/stock_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "storage/file_probe.h"
#include "tests/kit/harness.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

// Gets the table through BuildCategoryTable from fixture bytes instead of filling it by hand, so
// first records are worked out as for a real file. The record count passed is the file length
// divided by 128. A failed read is reported and gives an empty table, so the caller goes on
// without touching a missing value.
StockCategoryTable Table(const std::vector<CategoryValues>& categories) {
  const std::string bytes = StockFileBytes(categories);
  auto record = [&](long n) {
    const std::string r = Record(bytes, n);
    return std::vector<std::uint8_t>(r.begin(), r.end());
  };
  const Outcome<StockCategoryTable> read = BuildCategoryTable(
      record(1), record(2), record(3), static_cast<long>(bytes.size() / 128));
  EXPECT_TRUE(read.ok()) << read.reason();
  return read.ok() ? read.value() : StockCategoryTable{};
}

TEST(StockItemNumberTest, ParsingAndRecordNumbers) {
  // Three control records come first, so A takes records 4 to 13, B 14 to 18 and BX 19 to 21. A007
  // is therefore 4 + 7 - 1 = 10 and BX3 is 19 + 3 - 1 = 21. BX beside B shows that the whole run
  // of letters must match a category, and that B does not claim BX3.
  const StockCategoryTable table = Table({{"A", 10, "A TITLE", {}},
                                          {"B", 5, "B TITLE", {}},
                                          {"BX", 3, "BX TITLE", {}}});
  struct Case {
    const char* text;
    bool found;
    long record;
  } cases[] = {
      {"A1", true, 4},   {"A10", true, 13}, {"A11", false, 0},
      {"A0", false, 0},  {"A", false, 0},   {"a1", false, 0},
      {"A-1", false, 0}, {"A 1", false, 0}, {"A1.5", false, 0},
      {"AB7", false, 0}, {"B1", true, 14},  {"B5", true, 18},
      {"B6", false, 0},  {"BX3", true, 21}, {"BX4", false, 0},
      {"1A", false, 0},  {"", false, 0},    {"A007", true, 10},
      {"B+1", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ItemNumber number = ParseItemNumber(table, c.text);
    EXPECT_EQ(number.found, c.found);
    // The category index and sequence are used only when the code was found; the 0 in the other
    // cases is never compared.
    if (c.found) {
      EXPECT_EQ(table.RecordNumber(number.category_index, number.sequence),
                c.record);
    }
  }
}

TEST(StockItemNumberTest, ItemCodeHasNoLeadingBlankOrZero) {
  // The number follows the category code directly. The size and first record in the category have
  // no part in the text.
  EXPECT_EQ(ItemCode(StockCategory{"BX", 3, 20}, 3), "BX3");
  EXPECT_EQ(ItemCode(StockCategory{"B", 30, 20}, 12), "B12");
}

// The control records a new file is given are read back as the table they
// were made from, whatever the codes' lengths and up to every slot in use.
TEST(StockControlRecordsTest, TheEncodedTableIsReadBackAsItWas) {
  // Fills every slot with codes of one and two letters in turn (A, BB, C, DD) and sizes 1, 2, 3
  // and so on, so a mistake in the spacing of codes or sizes shows up as a shifted entry.
  StockCategoryTable full;
  for (int i = 0; i < kMaxStockCategories; ++i)
    full.categories.push_back(
        {std::string(1 + i % 2, static_cast<char>('A' + i % 26)), 1 + i, 0});
  const StockCategoryTable cases[] = {
      {{{"A", 1, 0}}},
      {{{"A", 10, 0}, {"BX", 3, 0}, {"Z", 5, 0}}},
      full,
  };
  for (const StockCategoryTable& table : cases) {
    SCOPED_TRACE(table.categories.size());
    const StockControlRecords records = EncodeCategoryTable(table);
    for (const auto* record :
         {&records.record_1, &records.record_2, &records.record_3})
      ASSERT_EQ(record->size(), static_cast<std::size_t>(kStockRecordLength));
    // The smallest file that holds the table: the control records plus every category's size. For
    // sizes 10, 3 and 5 that is 3 + 18 = 21 records, and the last check of the loop passes 20.
    long needed = kFirstItemRecord - 1;
    for (const StockCategory& category : table.categories)
      needed += category.size;
    const Outcome<StockCategoryTable> read = BuildCategoryTable(
        records.record_1, records.record_2, records.record_3, needed);
    ASSERT_TRUE(read.ok()) << read.reason();
    ASSERT_EQ(read.value().categories.size(), table.categories.size());
    // The tables above give 0 as first record, since the reader works it out by adding up the
    // sizes. For A 10, BX 3 and Z 5 it must find 4, 14 and 17.
    long first = kFirstItemRecord;
    for (std::size_t i = 0; i < table.categories.size(); ++i) {
      EXPECT_EQ(read.value().categories[i].code, table.categories[i].code);
      EXPECT_EQ(read.value().categories[i].size, table.categories[i].size);
      EXPECT_EQ(read.value().categories[i].first_record, first);
      first += table.categories[i].size;
    }
    // One record fewer than the categories take is refused.
    EXPECT_FALSE(BuildCategoryTable(records.record_1, records.record_2,
                                    records.record_3, needed - 1)
                     .ok());
  }
}

// ---- Start-up ------------------------------------------------------------

std::vector<CategoryValues> TwoCategories() {
  // The resulting STOCK has 3 + 3 + 2 = 8 records. The damage cases below count on that length and
  // on there being two categories.
  ItemValues widget;
  widget.description = "WIDGET";
  return {{"A", 3, "HARDWARE", {{2, widget}}}, {"B", 2, "PAINTS", {}}};
}

// Maps each name in the folder to its bytes, so comparing two such maps finds a file that was
// added, removed or changed.
std::map<std::string, std::string> FolderContents(const Harness& h) {
  std::map<std::string, std::string> files;
  // A FIFO or a device is listed by its kind, never opened.
  for (const auto& entry :
       std::filesystem::directory_iterator(h.Dir().Path())) {
    const std::string path = entry.path().string();
    const FileProbe probe = ProbeFile(path);
    files[entry.path().filename().string()] = probe.kind == FileKind::kRegular
                                                  ? ReadBytes(path)
                                                  : FileKindText(probe.kind);
  }
  return files;
}

TEST(StockStartTest, UnusableFilesAreRefusedWithoutWritingOrCreating) {
  struct Case {
    const char* name;
    std::function<void(Harness&)> damage;
    const char* file;  // named on the screen
  };
  // Makes a damage step that edits the good STOCK bytes in place, so a case spoils one thing and
  // leaves the rest valid.
  auto stock_with = [](std::function<void(std::string&)> change) {
    return [change](Harness& h) {
      std::string bytes = ReadBytes(h.Dir().File("STOCK"));
      change(bytes);
      WriteBytes(h.Dir().File("STOCK"), bytes);
    };
  };
  auto remove = [](const char* name) {
    return [name](Harness& h) { std::filesystem::remove(h.Dir().File(name)); };
  };
  // The name is there but is not a file: a FIFO no program may wait on, a
  // link to a device that never ends, a directory.
  auto fifo = [](const char* name) {
    return [name](Harness& h) {
      // The good file has to go first, because mkfifo fails when the name already exists; symlink
      // and mkdir below need the same.
      std::filesystem::remove(h.Dir().File(name));
      // A fatal check here leaves only this lambda, not the test, and it compiles only because the
      // lambda returns nothing.
      ASSERT_EQ(::mkfifo(h.Dir().File(name).c_str(), 0600), 0);
    };
  };
  auto endless = [](const char* name) {
    return [name](Harness& h) {
      std::filesystem::remove(h.Dir().File(name));
      ASSERT_EQ(::symlink("/dev/zero", h.Dir().File(name).c_str()), 0);
    };
  };
  auto folder = [](const char* name) {
    return [name](Harness& h) {
      std::filesystem::remove(h.Dir().File(name));
      ASSERT_EQ(::mkdir(h.Dir().File(name).c_str(), 0700), 0);
    };
  };
  // Bytes 16 and 17 of STOCK hold the category count, low byte first, so two FF bytes read as -1.
  // Byte 256 + 2 is in the third control record, the low byte of the second category's size, which
  // goes from 2 to 0. Cutting 128 bytes leaves 7 records where the sizes need 8.
  const Case cases[] = {
      {"STOCK missing", remove("STOCK"), "STOCK"},
      {"STOCK without its control records",
       stock_with([](std::string& b) { b.resize(2 * 128); }), "STOCK"},
      {"no categories", stock_with([](std::string& b) { b[16] = 0; }), "STOCK"},
      {"49 categories", stock_with([](std::string& b) { b[16] = 49; }),
       "STOCK"},
      {"negative count",
       stock_with([](std::string& b) { b[16] = b[17] = '\xff'; }), "STOCK"},
      {"sizes past the end",
       stock_with([](std::string& b) { b.resize(b.size() - 128); }), "STOCK"},
      {"a size of 0", stock_with([](std::string& b) { b[256 + 2] = 0; }),
       "STOCK"},
      {"UNITS missing", remove("UNITS"), "UNITS"},
      {"UNITS short",
       [](Harness& h) { WriteBytes(h.Dir().File("UNITS"), "EACH\r\n"); },
       "UNITS"},
      {"PTRAN missing", remove("PTRAN"), "PTRAN"},
      {"PTRAN empty", [](Harness& h) { WriteBytes(h.Dir().File("PTRAN"), ""); },
       "PTRAN"},
      {"SUPPNA missing", remove("SUPPNA"), "SUPPNA"},
      {"STOCK a FIFO", fifo("STOCK"), "STOCK"},
      {"UNITS a FIFO", fifo("UNITS"), "UNITS"},
      {"SUPPNA a link to an endless device", endless("SUPPNA"), "SUPPNA"},
      {"UNITS a link to an endless device", endless("UNITS"), "UNITS"},
      {"PTRAN a directory", folder("PTRAN"), "PTRAN"},
      {"SUPPNA shorter than the supplier count",
       [](Harness& h) {
         // PTRAN says there are 3 suppliers but SUPPNA has records for only 2.
         WriteSuppliers(h, {"ONE", "TWO"}, 3);
       },
       "SUPPNA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    // Takes the menu's place and ends the session at once, so the run finishes when the refused
    // program transfers to INMAIN.
    h.registry.Register(INMAIN, [](Context& context) { EndSession(context); });
    h.session.installation_options = "YYYYY";
    WriteStockFixture(h, TwoCategories());
    c.damage(h);
    // Taken after the damage, so only what the program itself does can make a difference.
    const auto before = FolderContents(h);
    // A marker: a successful start changes this name to SUPPNA, so finding CUSTNA afterwards shows
    // that the refusal came before the session was touched.
    h.session.ledger_name_file = "CUSTNA";
    EXPECT_EQ(h.Run("INITEM", "x").status, kExitOk);
    EXPECT_NE(h.ScreenText().find(std::string(c.file) + " cannot be used"),
              std::string::npos)
        << h.ScreenText();
    EXPECT_EQ(h.Row(5).substr(24, 29), "AMEND / PRINT STOCK ITEM FILE");
    // Exactly two transfers: into the program and back to the menu, with no other program run
    // between them.
    EXPECT_EQ(h.LogEvents("transfer"),
              (std::vector<std::string>{"transfer INITEM", "transfer INMAIN"}));
    EXPECT_EQ(FolderContents(h), before);
    EXPECT_EQ(h.session.ledger_name_file, "CUSTNA");
    // Files opened before the bad one was met must be closed again; when PTRAN is the bad file,
    // for example, STOCK itself is good.
    EXPECT_TRUE(h.platform().files.OpenNumbers().empty());
  }
}

// Every program of the stock menu starts the same way: the same unusable
// STOCK or UNITS is refused on the program's own screen, nothing is
// written or created (no movement file either), the files are closed and
// the menu comes back; a start status other than "O.K." ends each before
// its first screen.
TEST(StockStartTest, EveryStockProgramRefusesTheSameFilesTheSameWay) {
  // The options go with the program because they affect the screens: INAGENT is given a 1 as its
  // 49th option, and INVALUE is run with N throughout and expects the PRODUCT wording.
  struct Program {
    const char* name;
    std::string options;
    const char* title;
  };
  const Program programs[] = {
      {"INITEM", "YYYYY", "AMEND / PRINT STOCK ITEM FILE"},
      {"INMOVE", "YYYYY", "STOCK MOVEMENT"},
      {"INVALUE", "NNNNN", "PRODUCT VALUATION"},
      {"INPRICE", "YYYYY", "PRINT PRICE LISTS"},
      {"INAGENT", std::string(48, 'Y') + "1", "DRIVER/AGENT PRICE LISTS"},
  };
  struct Damage {
    const char* name;
    std::function<void(Harness&)> apply;
    const char* file;
  };
  const Damage damages[] = {
      {"STOCK missing",
       [](Harness& h) { std::filesystem::remove(h.Dir().File("STOCK")); },
       "STOCK"},
      {"STOCK without its control records",
       [](Harness& h) {
         std::string bytes = ReadBytes(h.Dir().File("STOCK"));
         // Keeps the first two control records and drops the third, which holds the category
         // sizes.
         bytes.resize(2 * 128);
         WriteBytes(h.Dir().File("STOCK"), bytes);
       },
       "STOCK"},
      {"UNITS short",
       [](Harness& h) { WriteBytes(h.Dir().File("UNITS"), "EACH\r\n"); },
       "UNITS"},
  };
  for (const Program& program : programs) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(program.name) + ": " + damage.name);
      // A new harness for each pair, so that no file, log entry or session value carries over from
      // the one before.
      Harness h;
      h.registry.Register(INMAIN,
                          [](Context& context) { EndSession(context); });
      h.session.installation_options = program.options;
      WriteStockFixture(h, TwoCategories());
      damage.apply(h);
      const auto before = FolderContents(h);
      EXPECT_EQ(h.Run(program.name, "x").status, kExitOk);
      EXPECT_NE(
          h.ScreenText().find(std::string(damage.file) + " cannot be used"),
          std::string::npos)
          << h.ScreenText();
      // Searched for anywhere in the row, because the titles differ in length and so start in
      // different columns.
      EXPECT_NE(h.Row(5).find(program.title), std::string::npos) << h.Row(5);
      EXPECT_EQ(
          h.LogEvents("transfer"),
          (std::vector<std::string>{std::string("transfer ") + program.name,
                                    "transfer INMAIN"}));
      EXPECT_EQ(FolderContents(h), before);
      EXPECT_TRUE(h.platform().files.OpenNumbers().empty());
    }
    SCOPED_TRACE(std::string(program.name) + ": start status");
    Harness h;
    h.session.installation_options = program.options;
    WriteStockFixture(h, TwoCategories());
    // One full stop short of "O.K.", so a comparison of only the first characters would wrongly
    // let the program start.
    h.session.start_status = "O.K";
    const auto before = FolderContents(h);
    EXPECT_EQ(h.Run(program.name, "").status, kExitStartRefused);
    // A blank row 2 shows that the program ended before drawing its heading. No keys are supplied,
    // so it must not wait for one either.
    EXPECT_EQ(h.Row(2), std::string(80, ' '));
    EXPECT_EQ(FolderContents(h), before);
  }
}

TEST(StockStartTest, OpensStockAndSupplierNamesAndNamesTheSupplierLedger) {
  Harness h;
  WriteStockFixture(h, TwoCategories());
  h.session.installation_options = "YYYYY";
  // With no keys the run stops at the first question, while the files are still open and can be
  // looked at.
  h.Run("INITEM", "");
  // Only STOCK and SUPPNA stay open, as numbers 1 and 2. UNITS and PTRAN are also needed for a
  // start but hold no number once the question is on the screen.
  EXPECT_EQ(h.platform().files.OpenNumbers(), (std::vector<int>{1, 2}));
  EXPECT_EQ(h.platform().files.Path(1), h.Dir().File("STOCK"));
  EXPECT_EQ(h.platform().files.Path(2), h.Dir().File("SUPPNA"));
  // The session's three ledger names must point at the supplier files.
  EXPECT_EQ(h.session.ledger_name_file, "SUPPNA");
  EXPECT_EQ(h.session.ledger_control_file, "SUPPCTRL");
  EXPECT_EQ(h.session.ledger_transaction_file, "PTRAN");
  // The question takes 34 characters; the underscore after it marks an answer field of one
  // character, followed by blanks.
  EXPECT_EQ(h.Row(7).substr(23, 37), "Amend or Print Stock File ? (A/P) _  ");
}

TEST(StockStartTest, EntryQuestionWordingAndAnswers) {
  struct Case {
    const char* options;
    const char* title;
    const char* question;
  } cases[] = {{"YYYYY", "AMEND / PRINT STOCK ITEM FILE",
                "Amend or Print Stock File ? (A/P) "},
               {"YYYYN", "AMEND / PRINT PRODUCT FILE",
                "Amend or Print Product File ? (A/P) "},
               {"", "AMEND / PRINT PRODUCT FILE",
                "Amend or Print Product File ? (A/P) "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Harness h;
    WriteStockFixture(h, TwoCategories());
    h.session.installation_options = c.options;
    h.Run("INITEM", "");
    const std::string title = c.title;
    // The expected start of a centred title: for 29 characters, (80 - 29) / 2 - 1 = 24 in whole
    // numbers, the same index the refusal test uses for this title.
    EXPECT_EQ(h.Row(5).substr((80 - title.size()) / 2 - 1, title.size()),
              title);
    EXPECT_EQ(h.Row(7).substr(23, std::string(c.question).size()), c.question);
  }
  Harness h;
  WriteStockFixture(h, TwoCategories());
  // Four answers and three bells: a, p and X are each refused and the question stays, then e is
  // taken and leads back to the menu. Had a or p been accepted in lower case, the later keys would
  // have gone to another question.
  h.Run("INITEM", "a\rp\rX\re\r");
  EXPECT_EQ(h.Bells(), 3);
  EXPECT_EQ(h.LogEvents("transfer").back(), "transfer INMAIN");
}

}  // namespace
}  // namespace books::testing
