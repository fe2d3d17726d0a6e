/*
 * Checks how the text of a session file becomes the session and its settings, and how bad input is
 * refused. Most tests hand a text to the parser under a made-up path, which serves as the base of
 * relative paths and as the start of each refusal. The last test goes through the disk instead,
 * because there it is the kind of file that is refused. Refusals are compared whole, so a changed
 * wording or line number fails here.
 */
#include "startup/session_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// The path need not exist: the text is given directly, and "/data/co/" is what the tests expect in
// front of relative paths.
Outcome<SessionFile> Parse(const std::string& text) {
  FileSystem disk;
  return ParseSessionFile(disk, text, "/data/co/company.session");
}

// One text covers the forms a value may take: quoted, escaped, empty, relative, absolute, and
// ended by CR LF.
TEST(SessionFileTest, FieldsEscapesQuotesAndPaths) {
  auto file = Parse(
      "# a company\n"
      "company_name = \"  A & B, Traders \"\n"
      "bell = \\a\n"
      "printer_wide_on = \\x1bW1\n"
      "printer_new_page = \\f\n"
      "account_count = 120\n"
      "session_date = 29.02.88\n"
      "nominal_path = nominal/\n"
      "stock_path =\n"
      "ledger_path = /abs/\n"
      "printer = out.txt\r\n"
      "installation_options = YYNN\n");
  ASSERT_TRUE(file.ok());
  const SessionContext& s = file.value().session;
  // The quotes go but the blanks inside them stay, and so do the ampersand and the comma.
  EXPECT_EQ(s.company_name, "  A & B, Traders ");
  EXPECT_EQ(s.bell, "\a");
  EXPECT_EQ(s.printer_wide_on, "\x1bW1");
  EXPECT_EQ(s.printer_new_page, "\f");
  EXPECT_EQ(s.account_count, 120);
  EXPECT_EQ(s.session_date, "29.02.88");
  // The number is derived from the date as year, month, day: 29.02.88 gives 880229. 1988 is a leap
  // year, so the day exists.
  EXPECT_FLOAT_EQ(s.session_date_number, 880229.0f);
  EXPECT_EQ(s.nominal_path, "/data/co/nominal/");
  // An empty path means the session file's own folder, not an empty string.
  EXPECT_EQ(s.stock_path, "/data/co/");
  EXPECT_EQ(s.ledger_path, "/abs/");
  // The line ends in CR LF; a CR left on the value would show up here at the end of the name.
  EXPECT_EQ(file.value().settings.printer, "/data/co/out.txt");
  // The text does not set this field, so the value is its default.
  EXPECT_EQ(s.start_status, "O.K.");
  EXPECT_EQ(s.installation_options, "YYNN");
}

// A leading bar marks a command, so the folder is not put in front of it as it is for "out.txt".
TEST(SessionFileTest, PipePrinterIsKeptAsGiven) {
  auto file = Parse("printer = |lp -d office\n");
  ASSERT_TRUE(file.ok());
  EXPECT_EQ(file.value().settings.printer, "|lp -d office");
}

// The date would give 870315 and comes second, yet the number set on the line before must stay
// 870101.
TEST(SessionFileTest, ExplicitDateNumberWinsWhicheverLineComesFirst) {
  auto file = Parse("session_date_number = 870101\nsession_date = 15.03.87\n");
  ASSERT_TRUE(file.ok());
  EXPECT_FLOAT_EQ(file.value().session.session_date_number, 870101.0f);
}

constexpr char kPatienceRefused[] =
    "/data/co/company.session:1: the lock patience must be a number of "
    "seconds from 0.1 to 600 (such as 3 or 0.5)";

// The lock patience is seconds; a session that names none waits three.
TEST(SessionFileTest, TheLockPatienceIsSecondsAndThreeWhenNotSet) {
  // The text is in seconds and the setting counts milliseconds, so 2.25 becomes 2250. The empty
  // text stands for a session that does not name the setting.
  const struct {
    std::string text;
    long millis;
  } cases[] = {{"", 3000},
               {"lock_patience = 0.5\n", 500},
               {"lock_patience = 10\n", 10000},
               {"lock_patience = 0.1\n", 100},
               {"lock_patience = 2.25\n", 2250}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome<SessionFile> file = Parse(c.text);
    ASSERT_TRUE(file.ok()) << file.reason();
    EXPECT_EQ(file.value().settings.lock_patience.count(), c.millis);
  }
}

// The account numbers are kept as text. Settings that are not named stay empty, so code that reads
// them must take an empty string as the default.
TEST(SessionFileTest, StockSettingsAreKeptAndDefaultToTheOldWays) {
  auto file = Parse(
      "valuation = fifo\nnegative_stock = yes\nstock_ledger = yes\n"
      "stock_account = 150\nstock_received_account = 400\n"
      "stock_cost_of_sales_account = 410\nstock_difference_account = 420\n");
  ASSERT_TRUE(file.ok()) << file.reason();
  EXPECT_EQ(file.value().session.valuation, "fifo");
  EXPECT_EQ(file.value().session.negative_stock, "yes");
  EXPECT_EQ(file.value().session.stock_ledger, "yes");
  EXPECT_EQ(file.value().session.stock_account, "150");
  EXPECT_EQ(file.value().session.stock_received_account, "400");
  EXPECT_EQ(file.value().session.stock_cost_of_sales_account, "410");
  EXPECT_EQ(file.value().session.stock_difference_account, "420");
  auto old = Parse("company_name = OLD\n");
  ASSERT_TRUE(old.ok());
  EXPECT_EQ(old.value().session.valuation, "");
  EXPECT_EQ(old.value().session.negative_stock, "");
  EXPECT_EQ(old.value().session.stock_ledger, "");
}

TEST(SessionFileTest, BadLinesNameTheFileAndLine) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"\ncolour = blue\n",
       "/data/co/company.session:2: unknown setting 'colour'"},
      {"company_name\n", "/data/co/company.session:1: expected 'name = value'"},
      {"= x\n", "/data/co/company.session:1: expected 'name = value'"},
      {"bell = \\q\n", "/data/co/company.session:1: unknown escape \\q"},
      {"bell = \\x4\n",
       "/data/co/company.session:1: \\x needs two hexadecimal digits"},
      {"account_count = ten\n",
       "/data/co/company.session:1: the account count must be a whole number "
       "up to 32767"},
      {"session_date = 31.04.87\n",
       "/data/co/company.session:1: no such date: 31.04.87"},
      {"restart_key = ab\n",
       "/data/co/company.session:1: the value must be a single character"},
      {"bell = a\nbell = b\n",
       "/data/co/company.session:2: 'bell' is set twice"},
      {"company_name = \"open\n",
       "/data/co/company.session:1: the value's closing quote is missing"},
      {"lock_patience = 0.05\n", kPatienceRefused},
      {"lock_patience = 601\n", kPatienceRefused},
      {"lock_patience = 1.\n", kPatienceRefused},
      {"lock_patience = -1\n", kPatienceRefused},
      {"lock_patience = 0.1234\n", kPatienceRefused},
      {"valuation = FIFO\n",
       "/data/co/company.session:1: the value must be one of: standard "
       "average fifo"},
      {"negative_stock = 1\n",
       "/data/co/company.session:1: the value must be one of: yes no"},
      {"stock_ledger = on\n",
       "/data/co/company.session:1: the value must be one of: yes no"},
  };
  // The patience rows probe both limits (0.05 and 601) and the form: a point with no digit after
  // it, a sign, and four decimals are refused.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Outcome<SessionFile> file = Parse(c.text);
    EXPECT_FALSE(file.ok());
    EXPECT_EQ(file.reason(), c.message);
  }
}

// Anything but a file with lines in it is refused the same way, and a FIFO
// is refused without waiting for a writer.
TEST(SessionFileTest, OnlyAFileWithContentIsASession) {
  TempDir dir;
  WriteBytes(dir.File("empty.session"), "");
  // Nothing ever opens the other end, so a plain blocking open for reading would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo(dir.File("fifo.session").c_str(), 0600), 0);
  const struct {
    std::string path;
    std::string why;
  } cases[] = {
      {"/no/such/file.session", "it is missing"},
      {dir.File("empty.session"), "it is empty"},
      {dir.Path(), "it is a directory"},
      {"/dev/zero", "it is a device"},
      {dir.File("fifo.session"), "it is a FIFO"},
  };
  for (const auto& c : cases) {
    // This goes by path through the real disk, unlike Parse. The refusal has no line number, since
    // no line was read.
    const Outcome<SessionFile> file = ReadSessionFile(c.path);
    EXPECT_FALSE(file.ok()) << c.path;
    EXPECT_EQ(file.reason(),
              c.path + ": cannot read the session file: " + c.why);
  }
}

}  // namespace
}  // namespace books::testing
