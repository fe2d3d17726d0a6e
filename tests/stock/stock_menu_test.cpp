/*
 * Runs the menu program INMAIN in a harness with scripted keys and reads back screen rows, bells
 * and the log of transfers. One table of expected menus, a shape for each set of options, feeds
 * both the test of the drawing and the test that numbers start the right programs. Other tests
 * cover refused answers, the session state left by END and QQ, the check for TOPMENU.EXE that can
 * stand before the transfer, and the F1 help. Options and files are set up before the run, because
 * the menu is built from them when it starts.
 */
#include "stockmenu/stock_menu.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "library/file_request.h"
#include "library/screen_ops.h"
#include "menus/stand_ins.h"
#include "stockmenu/program_disk.h"
#include "tests/kit/harness.h"
#include "tests/stock/stock_fixture.h"

namespace books::testing {
namespace {

// 49 options "Y" with the given ones changed.
std::string Options(const std::map<int, std::string>& changes) {
  // Option n sits at index n - 1, so {45, "2"} changes index 44. Each value must be exactly one
  // character: a longer or shorter one would shift the options after it.
  std::string text(49, 'Y');
  for (const auto& [n, value] : changes)
    text.replace(static_cast<std::size_t>(n - 1), 1, value);
  return text;
}

// A menu row as the screen shows it, from column 1 to 80.
std::string MenuRow(const std::string& entry, bool framed) {
  // The widths add up to 19 + 1 + 38 + 1 + 21 = 80 columns. A framed row is longer in bytes, as
  // the line character takes three in UTF-8, so byte offsets past the left side are not columns.
  const std::string side = framed ? "│" : " ";
  return std::string(19, ' ') + side + Padded(entry, 38) + side +
         std::string(21, ' ');
}

// Numbers are right-aligned in two places, so 9 gives " 9 Print Job Cards" with the text starting
// at the fourth character.
std::string Option(int k, const std::string& text) {
  return (k < 10 ? " " : "") + std::to_string(k) + " " + text;
}

// One expected menu. texts[k - 1] and programs[k - 1] both belong to the row numbered k, so the
// two lists must have the same length and order.
struct MenuShape {
  const char* name;
  // Option number to its one-character value; an option not listed stays "Y".
  std::map<int, std::string> options;
  std::vector<std::string> texts;
  std::vector<std::string> programs;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MenuShape. Failure messages then show the shape's name instead of its raw bytes.
void PrintTo(const MenuShape& shape, std::ostream* out) { *out << shape.name; }

class MenuShapeTest : public ::testing::TestWithParam<MenuShape> {};

// With n rows the frame's top is row 7, the entries are rows 8 to 7 + n, END is row 8 + n, the
// bottom is row 9 + n and the question is row 11 + n. For nine rows that puts the last entry at 16
// and the question at 20.
TEST_P(MenuShapeTest, RowsFramedNumberedAndEndEntry) {
  const MenuShape& shape = GetParam();
  for (bool framed : {true, false}) {
    SCOPED_TRACE(framed ? "framed" : "option 45 is 2");
    Harness h;
    std::map<int, std::string> options = shape.options;
    // Works on a copy, as the shape is shared by both passes and by the other test. Without the
    // frame the rows keep their places; only the lines give way to blanks.
    if (!framed) options[45] = "2";
    h.session.installation_options = Options(options);
    h.Run("INMAIN", "");
    const int n = static_cast<int>(shape.texts.size());
    if (framed) {
      // The line character is several bytes long, so the rule is built by appending;
      // std::string(38, c) takes a single char.
      std::string rule;
      for (int i = 0; i < 38; ++i) rule += "─";
      EXPECT_EQ(h.Row(7),
                std::string(19, ' ') + "┌" + rule + "┐" + std::string(21, ' '));
      EXPECT_EQ(h.Row(9 + n),
                std::string(19, ' ') + "└" + rule + "┘" + std::string(21, ' '));
    } else {
      EXPECT_EQ(h.Row(7), std::string(80, ' '));
      EXPECT_EQ(h.Row(9 + n), std::string(80, ' '));
    }
    for (int k = 1; k <= n; ++k) {
      EXPECT_EQ(h.Row(7 + k), MenuRow(Option(k, shape.texts[k - 1]), framed));
      // Index 20 is column 21, the first inside the frame. The two places of the number have
      // scheme B; the blank and the text after it have N.
      EXPECT_EQ(h.Schemes(7 + k).substr(20, 4), "BBNN");
    }
    EXPECT_EQ(h.Row(8 + n), MenuRow(" E END", framed));
    // Here the whole of " E END", six columns, has scheme B, and N starts with the padding.
    EXPECT_EQ(h.Schemes(8 + n).substr(20, 7), "BBBBBBN");
    EXPECT_EQ(h.Row(11 + n).substr(20, 36),
              "    Which Option Do You Require ? __");
    // Builds the menu directly from options 5, 47 and 49 as well. Its last element is the last
    // numbered row, so END is not among the elements.
    EXPECT_EQ(BuildStockMenu(InstallationOption(h.session, 5),
                             InstallationOption(h.session, 47),
                             InstallationOption(h.session, 49))
                  .back()
                  .program.str(),
              shape.programs.back());
  }
}

// A fresh harness for each number, since a valid answer leaves the menu. The log begins with the
// transfer to INMAIN itself, so a started program is the second entry.
TEST_P(MenuShapeTest, EveryShownNumberStartsItsProgram) {
  const MenuShape& shape = GetParam();
  for (std::size_t k = 1; k <= shape.programs.size(); ++k) {
    Harness h;
    h.session.installation_options = Options(shape.options);
    h.Run("INMAIN", std::to_string(k) + "\r");
    EXPECT_EQ(h.LogEvents("transfer"),
              (std::vector<std::string>{"transfer INMAIN",
                                        "transfer " + shape.programs[k - 1]}));
  }
  // One past the last number must ring once and stay in the menu: 10 for the full menu, 3 when two
  // rows are left.
  Harness beyond;
  beyond.session.installation_options = Options(shape.options);
  beyond.Run("INMAIN", std::to_string(shape.programs.size() + 1) + "\r");
  EXPECT_EQ(beyond.Bells(), 1);
  EXPECT_EQ(beyond.LogEvents("transfer").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Options, MenuShapeTest,
    ::testing::Values(
        MenuShape{
            "AllRows",
            {},
            {"Stock File Amend/Print", "Stock Movement",
             "Print Stock Valuation", "Unit Table Amend/Print",
             "Print Price Lists", "Parts Explosion Amend/Print",
             "Parts Explosion Enquiry", "Print Job Tickets", "Print Job Cards"},
            {"INITEM", "INMOVE", "INVALUE", "INUNITS", "INPRICE", "BXAMEND",
             "BXENQ", "BXTICKET", "BXCARDS"}},
        MenuShape{"Option5NAnd47N",
                  {{5, "N"}, {47, "N"}},
                  {"Stock File Amend/Print", "Unit Table Amend/Print"},
                  {"INITEM", "INUNITS"}},
        MenuShape{"Option47Is2",
                  {{47, "2"}},
                  {"Stock File Amend/Print", "Stock Movement",
                   "Print Stock Valuation", "Unit Table Amend/Print",
                   "Print Price Lists", "Parts Explosion Amend/Print",
                   "Parts Explosion Enquiry", "Print Job Tickets"},
                  {"INITEM", "INMOVE", "INVALUE", "INUNITS", "INPRICE",
                   "BXAMEND", "BXENQ", "BXTICKET"}},
        MenuShape{
            "Option49Is1",
            {{49, "1"}},
            {"Stock File Amend/Print", "Stock Movement",
             "Print Stock Valuation", "Unit Table Amend/Print",
             "Driver/Agent Price Lists", "Parts Explosion Amend/Print",
             "Parts Explosion Enquiry", "Print Job Tickets", "Print Job Cards"},
            {"INITEM", "INMOVE", "INVALUE", "INUNITS", "INAGENT", "BXAMEND",
             "BXENQ", "BXTICKET", "BXCARDS"}},
        MenuShape{
            "Option5NHidesTheAgentRowToo",
            {{5, "N"}, {49, "1"}},
            {"Stock File Amend/Print", "Unit Table Amend/Print",
             "Parts Explosion Amend/Print", "Parts Explosion Enquiry",
             "Print Job Tickets", "Print Job Cards"},
            {"INITEM", "INUNITS", "BXAMEND", "BXENQ", "BXTICKET", "BXCARDS"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The text ends at option 3, so options 5, 45, 47 and 49 lie beyond it. Missing options hide no
// row and leave the frame on; row 16 is 7 + 9.
TEST(StockMenuTest, ShortOptionTextLeavesAllNineRows) {
  Harness h;
  h.session.installation_options = "YYY";
  h.Run("INMAIN", "");
  EXPECT_EQ(h.Row(16), MenuRow(Option(9, "Print Job Cards"), true));
  EXPECT_EQ(h.Row(5).substr(27, 23), "STOCK CONTROL MAIN MENU");
}

struct AnswerCase {
  const char* keys;
  const char* program;  // "" when the answer is refused
  int bells;
};

// The number is taken by value, so 09 starts row 9 and 01 row 1, while 0, 00, 10 and -1 ring.
// Enter alone asks again without a bell, which is why "\r4\r" expects none and "x\r4\r" expects
// one.
TEST(StockMenuTest, AnswersAtTheQuestion) {
  const AnswerCase cases[] = {
      {"E\r", "TOPMENU", 0},    {"e\r", "TOPMENU", 0}, {"Ee\r", "TOPMENU", 0},
      {"EE\r", "", 1},          {"e1\r", "", 1},       {"0\r", "", 1},
      {"00\r", "", 1},          {"10\r", "", 1},       {"-1\r", "", 1},
      {"09\r", "BXCARDS", 0},   {"01\r", "INITEM", 0}, {"\r4\r", "INUNITS", 0},
      {"x\r4\r", "INUNITS", 1},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.keys);
    Harness h;
    h.session.installation_options = Options({});
    // Replaces the real programs with ones that end the session at once, so that their own screens
    // cannot add bells or transfers to the counts.
    for (ProgramName target : {INITEM, INUNITS, BXCARDS})
      h.registry.Register(target,
                          [](Context& context) { EndSession(context); });
    h.Run("INMAIN", c.keys);
    std::vector<std::string> expected = {"transfer INMAIN"};
    if (*c.program) expected.push_back(std::string("transfer ") + c.program);
    EXPECT_EQ(h.LogEvents("transfer"), expected);
    EXPECT_EQ(h.Bells(), c.bells);
    if (!*c.program) {  // asked again at the same place, a fresh field
      EXPECT_EQ(h.Row(20).substr(20, 36),
                "    Which Option Do You Require ? __");
    }
  }
}

// Starts from three other names, so the test fails if END leaves the session as it found it.
TEST(StockMenuTest, EndNamesTheCustomerLedgerFiles) {
  Harness h;
  h.session.installation_options = Options({});
  h.session.ledger_name_file = "SUPPNA";
  h.session.ledger_control_file = "SUPPCTRL";
  h.session.ledger_transaction_file = "PTRAN";
  h.Run("INMAIN", "E\r");
  EXPECT_EQ(h.session.ledger_name_file, "CUSTNA");
  EXPECT_EQ(h.session.ledger_control_file, "CUSTCTRL");
  EXPECT_EQ(h.session.ledger_transaction_file, "STRAN");
}

// OPENER leaves file 3 open and moves on to the menu. QQ must then end the session normally,
// without a transfer to TOPMENU, and with no file number still in use.
TEST(StockMenuTest, QQEndsTheSessionWithAllFilesClosed) {
  Harness h;
  h.session.installation_options = Options({});
  h.registry.Register(ProgramName{"OPENER"}, [](Context& c) {
    FileRequest(c, "O", 3, c.session.stock_path + "SCRATCH", 32);
    TransferTo(c, INMAIN);
  });
  SessionResult result = h.Run("OPENER", "QQ\r");
  EXPECT_EQ(result.status, kExitOk);
  EXPECT_EQ(h.LogEvents("transfer"),
            (std::vector<std::string>{"transfer OPENER", "transfer INMAIN"}));
  EXPECT_TRUE(h.platform().files.OpenNumbers().empty());
}

// The same start without a single key, so no answer at the menu can be what closed the file.
TEST(StockMenuTest, FilesLeftOpenAreClosedWhenTheMenuStarts) {
  Harness h;
  h.session.installation_options = Options({});
  h.registry.Register(ProgramName{"OPENER"}, [](Context& c) {
    FileRequest(c, "O", 3, c.session.stock_path + "SCRATCH", 32);
    TransferTo(c, INMAIN);
  });
  h.Run("OPENER", "");
  EXPECT_TRUE(h.platform().files.OpenNumbers().empty());
}

// ---- The program-disk check -------------------------------------------

const std::string kMasterMessage =
    "INSERT THE MASTER PROGRAM DISK THEN PRESS ANY KEY TO CONTINUE ";

std::string MessageRow() {
  // The bell at the end of the message counts for the centring.
  const int column = CentreColumn(kMasterMessage + "\a", 80, 1);
  // The column counts from 1, so column - 1 blanks go before the text. The bell only shifts the
  // centring: the text is 62 characters, 63 with the bell, and the bell takes no place in the row.
  return Padded(
      std::string(static_cast<std::size_t>(column - 1), ' ') + kMasterMessage,
      80);
}

TEST(ProgramDiskCheckTest, WhenTheCheckApplies) {
  struct Case {
    std::string option_10, option_11;
    bool applies;
  } cases[] = {{"A", "Y", true},  {"I", "Y", true},  {"", "", true},
               {"A", "H", false}, {"Y", "Y", false}, {"AI", "Y", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option_10 + "/" + c.option_11);
    EXPECT_EQ(ProgramDiskCheckApplies(c.option_10, c.option_11), c.applies);
  }
}

TEST(ProgramDiskCheckTest, NoFileIsLookedForWhenTheCheckDoesNotApply) {
  for (const auto& options :
       {Options({{10, "A"}, {11, "H"}}), Options({{10, "Y"}, {11, "Y"}})}) {
    Harness h;
    // With the file gone, a check that did run would hold the session at the message on row 22, so
    // reaching TOPMENU shows that none was made.
    std::filesystem::remove(h.Dir().File("TOPMENU.EXE"));
    h.session.installation_options = options;
    h.Run("INMAIN", "E\r");
    EXPECT_EQ(h.LogEvents("transfer").back(), "transfer TOPMENU");
    EXPECT_EQ(h.Row(22).find("INSERT"), std::string::npos);
  }
}

TEST(ProgramDiskCheckTest, PresentFileLetsTheTransferThrough) {
  Harness h;
  h.session.installation_options = Options({{10, "A"}});
  WriteBytes(h.Dir().File("TOPMENU.EXE"), "");
  h.Run("INMAIN", "E\r");
  EXPECT_EQ(h.LogEvents("transfer").back(), "transfer TOPMENU");
  // The message rings each time it is written, so no bell means it was not shown even once.
  EXPECT_EQ(h.Bells(), 0);
}

// Keys from a script; `on_key` runs before each key is handed out.
class WatchedKeys : public KeySource {
 public:
  WatchedKeys(std::string keys, std::function<void(std::size_t)> on_key)
      : keys_(std::move(keys)), on_key_(std::move(on_key)) {}
  // Calls on_key with the key's index, counted from 0, before returning the key, so the callback
  // sees the screen as the program left it when it asked. At the end of the script it throws
  // without calling on_key. The cast keeps bytes above 127 from turning negative.
  int NextKey() override {
    if (next_ == keys_.size()) throw KeysExhausted{};
    on_key_(next_);
    return static_cast<unsigned char>(keys_[next_++]);
  }

 private:
  std::string keys_;
  std::function<void(std::size_t)> on_key_;
  std::size_t next_ = 0;
};

TEST(ProgramDiskCheckTest, InsertDiskLoopAsksUntilTheFileIsThere) {
  Harness h;
  h.session.installation_options = Options({{10, "I"}});
  std::filesystem::create_directory(h.Dir().File("bin"));
  // The check looks in the program directory, so the file has to appear in bin and not in the
  // harness's main directory.
  h.platform().program_directory = h.Dir().File("bin");
  std::vector<std::string> rows_22;
  // Keys: E, Enter, then three keys at the insert-disk message; the file
  // appears before the third of them is read.
  WatchedKeys keys("E\rxyz", [&](std::size_t index) {
    // Indexes 0 and 1 are E and Enter; 2, 3 and 4 are x, y and z. The message is written after
    // Enter, after x and after y, and the look that follows z finds the file: three rows, three
    // bells.
    if (index >= 2) rows_22.push_back(h.Row(22));
    if (index == 4) WriteBytes(h.Dir().File("bin/TOPMENU.EXE"), "");
  });
  // The platform keeps a plain pointer, so keys must live until RunSession returns.
  h.platform().keys = &keys;
  RunSession(h.registry, h.session, h.platform(), "INMAIN");
  EXPECT_EQ(rows_22, std::vector<std::string>(3, MessageRow()));
  EXPECT_EQ(h.Bells(), 3);  // once for each time the message is written
  EXPECT_EQ(h.LogEvents("transfer"),
            (std::vector<std::string>{"transfer INMAIN", "transfer TOPMENU"}));
}

TEST(ProgramDiskCheckTest, MissingFileKeepsTheOperatorInTheLoop) {
  Harness h;
  std::filesystem::remove(h.Dir().File("TOPMENU.EXE"));
  h.session.installation_options = Options({{10, "A"}});
  SessionResult result = h.Run("INMAIN", "E\rabcdef");
  EXPECT_EQ(result.status, kExitKeysExhausted);
  EXPECT_EQ(h.Row(22), MessageRow());
  // One bell for the first message and one for each of the six keys a to f, which all find the
  // file still missing.
  EXPECT_EQ(h.Bells(), 7);
  EXPECT_EQ(h.LogEvents("transfer").size(), 1u);
}

TEST(ProgramDiskCheckTest, OtherFailureOfTheTestStopsWithProgramError) {
  Harness h;
  h.session.installation_options = Options({{10, "A"}});
  const std::string link = h.Dir().File("TOPMENU.EXE");
  std::filesystem::remove(link);
  // A link to itself makes the look fail with ELOOP instead of "not found", so it must end as a
  // fault and not in the insert-disk loop. The old file is removed first because symlink refuses a
  // name that exists.
  ASSERT_EQ(::symlink(link.c_str(), link.c_str()), 0);  // ELOOP
  SessionResult result = h.Run("INMAIN", "E\r");
  EXPECT_EQ(result.status, kExitFault);
  EXPECT_EQ(h.Row(22),
            Padded("PROGRAM ERROR - CODE = " + std::to_string(ELOOP), 80));
  EXPECT_EQ(h.Row(23), Padded("LINE NO 3", 80));
  EXPECT_EQ(h.LogEvents("transfer").size(), 1u);
}

}  // namespace
}  // namespace books::testing

namespace books::testing {
namespace {

// The menu screen stays as it is; its F1 help names each row's program
// and says which of them are only stand-ins, not installed yet.
TEST(StockMenuHelpTest, SaysWhichRowsAreNotInstalled) {
  Harness h;
  h.session.installation_options = Options({});
  // Keys without a printable character go into the script as single characters holding their key
  // codes.
  const std::string f1(1, static_cast<char>(17));
  const std::string page_down(1, static_cast<char>(21));
  // The window's first page, then its second.
  h.Run("INMAIN", f1);
  // The window needs two pages and a screen holds one, so the second run opens it again and turns
  // the page. The joined text is then searched without regard to page.
  std::string window = h.ScreenText();
  h.Run("INMAIN", f1 + page_down);
  window += h.ScreenText();
  const std::pair<const char*, const char*> rows[] = {
      {"Stock File Amend/Print", "INITEM"},
      {"Stock Movement", "INMOVE"},
      {"Print Stock Valuation", "INVALUE"},
      {"Unit Table Amend/Print", "INUNITS"},
      {"Print Price Lists", "INPRICE"},
      {"Parts Explosion Amend/Print", "BXAMEND"},
      {"Parts Explosion Enquiry", "BXENQ"},
      {"Print Job Tickets", "BXTICKET"},
      {"Print Job Cards", "BXCARDS"},
  };
  for (const auto& [text, program] : rows) {
    // The wording expected follows the registry, so a row changes from "not installed yet" to the
    // plain form once its program is registered for real.
    const std::string said =
        std::string(text) + " (" + program +
        (h.registry.Installed(program) ? ")" : ", not installed yet)");
    EXPECT_NE(window.find(said), std::string::npos) << said << "\n" << window;
  }
  // Makes sure that at least one row above was checked in its installed form.
  EXPECT_TRUE(h.registry.Installed("INMOVE"));
}

// What is registered only as a stand-in is known, and not installed; the
// partnership balance sheet's, which passes the chain on, counts as there.
TEST(StockMenuHelpTest, AStandInIsKnownButNotInstalled) {
  ProgramRegistry registry;
  registry.Register(INMOVE, [](Context&) {});
  RegisterStandIns(registry);
  EXPECT_TRUE(registry.Installed("INMOVE"));
  EXPECT_TRUE(registry.Installed("LGBALPTN"));
  EXPECT_FALSE(registry.Installed("NOSUCH"));
  for (const std::string& name : registry.Names()) {
    if (name != "INMOVE" && name != "LGBALPTN") {
      EXPECT_FALSE(registry.Installed(name)) << name;
    }
  }
  // Guards the loop: with only the two exempt names registered it would check nothing and still
  // pass.
  EXPECT_GT(registry.Names().size(), 2u);
}

}  // namespace
}  // namespace books::testing
