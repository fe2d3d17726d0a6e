// `acct check` on the demonstration company: silent on sound books, one
// line per problem naming the file and the account or record on damaged
// ones, and never a byte changed.
#include "startup/check_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "nominal/ledger_files.h"
#include "setup/company_layout.h"
#include "setup/new_company.h"
#include "startup/session_file.h"
#include "stock/movement_file.h"
#include "stock/stock_valuation.h"
#include "storage/file_probe.h"
#include "storage/journal.h"
#include "tests/kit/harness.h"
#include "tests/kit/ledger_records.h"

namespace books::testing {
namespace {

// Makes a demonstration company in a temporary folder, damages it and compares what the books
// check reports with the exact lines expected. The fixture holds the folder and the session, and
// its helpers decode records, let a case change them and write them back. Each damage case does
// its harm and returns the expected lines; one parameterised test runs the three tables of cases
// and compares images of the folder taken before and after the check. The harness runs the real
// programs where a posting run, a month end or an interrupted commit is needed, and one test runs
// the built command itself.
constexpr CalendarDate kDay{2025, 6, 15};

// Every name in the folder with its kind, and a regular file's bytes.
std::map<std::string, std::string> FolderImage(const std::string& folder) {
  // Only regular files are read, since opening a FIFO would wait for a writer. The "file:" prefix
  // keeps a file's content from being taken for the text of another kind.
  std::map<std::string, std::string> image;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string();
    const FileProbe probe = ProbeFile(path);
    image[path] = probe.kind == FileKind::kRegular ? "file:" + ReadBytes(path)
                                                   : FileKindText(probe.kind);
  }
  return image;
}

// The demonstration company, its records read and written back as the
// damage of each case needs.
class CheckTest : public ::testing::Test {
 public:
  // EXPECT is used because a constructor cannot contain the ASSERT macros, which return from the
  // function. If the session file cannot be read, the session keeps its default values and the
  // failure is already recorded.
  CheckTest() : folder(dir.File("demo")) {
    CompanyOptions options;
    options.company_name = "DEMO LTD";
    options.demo = true;
    EXPECT_EQ(CreateCompany(folder, options, kDay).status, 0);
    const auto file = ReadSessionFile(Session());
    EXPECT_TRUE(file.ok()) << file.reason();
    if (file.ok()) session = file.value().session;
  }
  std::string Session() const { return File(kSessionFileName); }
  std::string File(const std::string& name) const {
    return folder + "/" + name;
  }
  // Findings only: warnings are left out. The order is the one the check gives, and the tests that
  // compare whole vectors depend on it.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const Finding& finding : CheckBooks(session).findings)
      lines.push_back(finding.Line());
    return lines;
  }

  // The ledger's records, changed in place and written back.
  std::vector<StoredAccount> Accounts() const {
    // Account n is at [n - 1], because accounts are numbered from 1 and stored in that order.
    std::vector<StoredAccount> accounts;
    for (const auto& r : Records(File("NOMACC"), kStoredAccountLength))
      accounts.push_back(DecodeAccount(r));
    return accounts;
  }
  // Pass the full vector from Accounts(), in its order, since an account's number is nothing but
  // its place in the file.
  void WriteAccounts(const std::vector<StoredAccount>& accounts) const {
    std::vector<std::vector<std::uint8_t>> records;
    for (const StoredAccount& a : accounts) records.push_back(EncodeAccount(a));
    WriteRecords(File("NOMACC"), records);
  }
  // Record r at [r - 1]; [0] is the control record's place.
  std::vector<StoredPosting> Postings() const {
    // The control record has the same length as a posting and is decoded like one, so the value at
    // [0] has no meaning as a posting. It is kept so that record numbers and indexes stay one
    // apart.
    std::vector<StoredPosting> postings;
    for (const auto& r : Records(File("NOMPOST"), kStoredPostingLength))
      postings.push_back(DecodePosting(r));
    return postings;
  }
  // The control record is record 1 of the posting file, so the first real posting is record 2.
  StoredControl Control() const {
    return DecodeControl(
        StoredRecord(File("NOMPOST"), kStoredPostingLength, 1));
  }
  void WritePostings(const StoredControl& control,
                     const std::vector<StoredPosting>& postings) const {
    std::vector<std::vector<std::uint8_t>> records = {EncodeControl(control)};
    // Starts at 1 to skip the control record's place, which has just been filled from `control`.
    // Starting at 0 would write that place a second time and move every posting one record on,
    // breaking all the links.
    for (std::size_t r = 1; r < postings.size(); ++r)
      records.push_back(EncodePosting(postings[r]));
    WriteRecords(File("NOMPOST"), records);
  }
  // The first account whose chain holds two postings or more.
  int TwoPostingAccount() const {
    // Equal ends mean a chain of one posting or none. The 0 returned when no account fits is not a
    // usable number: the cases index with n - 1, so they rely on the demonstration company having
    // such an account.
    const auto accounts = Accounts();
    for (std::size_t i = 0; i < accounts.size(); ++i)
      if (accounts[i].first_posting != accounts[i].last_posting)
        return static_cast<int>(i + 1);
    return 0;
  }

  // A posting run whose commit fails at the `n`-th of its writes made once
  // the journal is in place under its name (1: before any record is
  // written): the journal is left whole, for the next start to finish.
  void LeaveCommittedRun(int n) const {
    Harness h;
    h.session = session;
    const std::string journal = File("NOMACC.JNL");
    int after_commit = 0;
    // The tests are joined by && in this order so that the counter moves only for writes made
    // while the journal exists under its final name; writes that build the journal are not
    // counted. With n = 4, three such writes go through and the fourth fails. The counter then
    // passes n, so no later write is failed.
    h.platform().files.SetFaultHook([&](FileOperation op, int file, long) {
      return op == FileOperation::kWrite && file == 0 &&
             ProbeFile(journal).kind != FileKind::kMissing &&
             ++after_commit == n;
    });
    // The run must end with the fault status and the journal must still be there; otherwise the
    // cases built on this would be testing ordinary sound books.
    const SessionResult result = h.Run("LGPOST", kRun + "E\rE\r");
    EXPECT_EQ(result.status, kExitFault) << h.ScreenText();
    EXPECT_EQ(ProbeFile(journal).kind, FileKind::kRegular);
  }
  // The line for the ledger's journal left whole by `label`.
  std::string CommittedLine(const std::string& label) const {
    // The label is the name stored in the journal, such as "posting run", so a match also shows
    // that the journal was decoded.
    return File("NOMACC.JNL") + ": an update of the nominal ledger (" + label +
           ") was committed but is not yet all in the files; the next "
           "program that opens the ledger (LGPOST, LGMONTH or LGACCPRD) "
           "writes it in whole before anything else, and the files are "
           "judged here as they will be then";
  }
  // Only the problem in brackets differs between kinds of damage; the advice that follows is the
  // same for each.
  std::string DamagedLine(const std::string& problem) const {
    return File("NOMACC.JNL") +
           ": the journal of an update of the nominal ledger is damaged (" +
           problem +
           ") and cannot be finished; the next program that opens the ledger "
           "(LGPOST, LGMONTH or LGACCPRD) refuses to start while it is "
           "there, and the update may be partly in the files: put the folder "
           "back from a backup";
  }

  // A one-line run of 10.00 from account 1 to account 2.
  inline static const std::string kRun =
      "\r010625\r1\rA\r10\r2\rA\r10\rE\rE\rN";

  // Must stay declared before `folder`: members are initialised in the order of declaration, and
  // the constructor builds `folder` from `dir`.
  TempDir dir;
  std::string folder;
  SessionContext session;
};

TEST_F(CheckTest, DemoCompanyIsSound) {
  // Without this a company with no postings would pass as sound and prove nothing about chains or
  // balances.
  ASSERT_GT(Control().last_record, 10);
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// Sound books stay sound through a posting run and a month end.
TEST_F(CheckTest, SoundAfterAPostingRunAndAMonthEnd) {
  Harness h;
  h.session = session;
  // The run goes through the real posting program, so the check is held against records that
  // program writes and not only against those of a new company.
  ASSERT_EQ(h.Run("LGPOST", kRun + "E\rE\r").status, 0) << h.ScreenText();
  EXPECT_EQ(Lines(), std::vector<std::string>{});
  ASSERT_EQ(h.Run("LGMONTH", "Y\rN\rE\rE\r").status, 0) << h.ScreenText();
  // The month end clears the postings, which leaves just the control record, record 1, in use. The
  // balances must then agree without any postings behind them.
  EXPECT_EQ(Control().last_record, 1);
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// The name becomes part of the test's name, so it must be unique within its table and hold only
// letters and digits. The function runs inside the test, on a company made for that case alone.
struct DamageCase {
  std::string name;
  // Damages the books; returns the lines the check must print.
  std::function<std::vector<std::string>(CheckTest&)> damage;
};

// The expected lines are worked out from the books as they stand, so most cases do not depend on
// the demonstration company's figures. Record and account numbers count from 1, which is why each
// index has a - 1.
const DamageCase kCases[] = {
    {"BackLink",
     [](CheckTest& t) {
       const int n = t.TwoPostingAccount();
       auto postings = t.Postings();
       const int first = t.Accounts()[n - 1].first_posting;
       const int second = postings[first - 1].next_posting;
       // Only the backward link is broken. The forward chain still reaches each posting, so the
       // balances agree and a single line is expected.
       postings[second - 1].previous_posting = 0;
       t.WritePostings(t.Control(), postings);
       return std::vector<std::string>{
           t.File("NOMACC") + ": account " + std::to_string(n) + ": record " +
           std::to_string(second) + " of its chain links back to record 0, " +
           "not to record " + std::to_string(first)};
     }},
    {"Loop",
     [](CheckTest& t) {
       const int n = t.TwoPostingAccount();
       const StoredAccount a = t.Accounts()[n - 1];
       auto postings = t.Postings();
       // The last posting's link, which ended the chain, now leads back to the first. The check
       // has to notice the repeated record, as a plain walk along the chain would never end.
       postings[a.last_posting - 1].next_posting = a.first_posting;
       t.WritePostings(t.Control(), postings);
       return std::vector<std::string>{
           t.File("NOMACC") + ": account " + std::to_string(n) +
           ": its chain comes back to record " +
           std::to_string(a.first_posting) + " (a loop)"};
     }},
    {"ControlRecordBeyondTheFile",
     [](CheckTest& t) {
       StoredControl control = t.Control();
       const int held = control.last_record;
       // Only the control record's number changes; the same records are written back. If 40 are in
       // use, the control record says 45 while the file still holds 40, a count that includes the
       // control record itself.
       control.last_record = static_cast<std::int16_t>(held + 5);
       t.WritePostings(control, t.Postings());
       return std::vector<std::string>{
           t.File("NOMPOST") +
           ": control record: the last record in use is given as " +
           std::to_string(held + 5) + ", but the file holds " +
           std::to_string(held) + " records"};
     }},
    {"BalanceAgainstItsPostings",
     [](CheckTest& t) {
       const int n = t.TwoPostingAccount();
       auto accounts = t.Accounts();
       const double balance = accounts[n - 1].balance;
       // One wrong balance breaks two rules, so two lines are expected: it no longer matches the
       // running balance of the last posting, nor the amount brought forward plus the postings. A
       // balance of 100.00 becomes 101.00 and is compared with 100.00 both times.
       accounts[n - 1].balance += 1;
       t.WriteAccounts(accounts);
       char was[32], now[32];
       std::snprintf(was, sizeof was, "%.2f", balance);
       std::snprintf(now, sizeof now, "%.2f", balance + 1);
       const std::string head = t.File("NOMACC") + ": account " +
                                std::to_string(n) + ": its balance ";
       return std::vector<std::string>{
           head + now + " is not the running balance " + was +
               " of its last posting " +
               std::to_string(accounts[n - 1].last_posting),
           head + now + " is not " + was + " (" +
               [&] {
                 char bf[32];
                 std::snprintf(bf, sizeof bf, "%.2f",
                               accounts[n - 1].brought_forward);
                 return std::string(bf);
               }() +
               " brought forward and " +
               [&] {
                 // The posted total is found as the old balance less the amount brought forward,
                 // which holds because the books were sound before the change.
                 char sum[32];
                 std::snprintf(sum, sizeof sum, "%.2f",
                               balance - accounts[n - 1].brought_forward);
                 return std::string(sum);
               }() +
               " posted)"};
     }},
    {"RecordOfNoAccount",
     [](CheckTest& t) {
       auto postings = t.Postings();
       StoredControl control = t.Control();
       // No account or posting links to the new record. Its amount is 0, so the ledger still adds
       // up and only the missing owner is reported.
       postings.push_back(StoredPosting{250601, "LOST", 0, 0, 0, 0});
       // The vector includes the control record's place, so its size is the number of the last
       // record: with 40 in use, the new posting is record 41.
       control.last_record = static_cast<std::int16_t>(postings.size());
       t.WritePostings(control, postings);
       return std::vector<std::string>{t.File("NOMPOST") + ": record " +
                                       std::to_string(postings.size()) +
                                       ": it belongs to no account"};
     }},
    {"HalfALinePosted",
     [](CheckTest& t) {
       // The last posting of an account is 12.34 more, and so is the
       // account: its own books agree, the ledger's do not.
       const int n = t.TwoPostingAccount();
       auto accounts = t.Accounts();
       auto postings = t.Postings();
       // A reference into `postings`, so the two additions below change the vector that is written
       // back.
       StoredPosting& last = postings[accounts[n - 1].last_posting - 1];
       last.amount += 12.34;
       last.running_balance += 12.34;
       // Copied rather than increased by 12.34 again, so that the account and its last posting
       // hold the very same double.
       accounts[n - 1].balance = last.running_balance;
       t.WritePostings(t.Control(), postings);
       t.WriteAccounts(accounts);
       return std::vector<std::string>{
           t.File("NOMPOST") +
           ": the postings since the month end add up to 12.34, not to 0 "
           "(debits and credits differ)"};
     }},
    {"PostingFileMissing",
     [](CheckTest& t) {
       std::filesystem::remove(t.File("NOMPOST"));
       return std::vector<std::string>{
           t.File("NOMPOST") + ": it is missing, but account " +
           [&] {
             // The message names the lowest numbered account with postings. NOMACC is untouched,
             // so it can still be read after the posting file is gone.
             const auto accounts = t.Accounts();
             for (std::size_t i = 0; i < accounts.size(); ++i)
               if (accounts[i].first_posting != 0) return std::to_string(i + 1);
             return std::string("?");
           }() +
           " has postings in it"};
     }},
    {"ChartIsAFifo",
     [](CheckTest& t) {
       std::filesystem::remove(t.File("NOMCAT"));
       // The check has to look at the kind of the file before opening it, since opening a FIFO for
       // reading waits until something opens it for writing.
       EXPECT_EQ(::mkfifo(t.File("NOMCAT").c_str(), 0600), 0);
       return std::vector<std::string>{
           t.File("NOMCAT") + ": cannot be read: it is a FIFO, not a file"};
     }},
    {"StockWithoutCategories",
     [](CheckTest& t) {
       std::string bytes = ReadBytes(t.File("STOCK"));
       // The number of categories is a 16-bit value at bytes 16 and 17, low byte first, so both
       // are cleared.
       bytes[16] = bytes[17] = 0;
       WriteBytes(t.File("STOCK"), bytes);
       return std::vector<std::string>{
           t.File("STOCK") +
           ": control records: the number of categories is 0 (it must be 1 "
           "to 48)"};
     }},
    {"StockCategoryPastTheFile",
     [](CheckTest& t) {
       std::string bytes = ReadBytes(t.File("STOCK"));
       // Reads a signed 16-bit number, low byte first. Each byte goes through unsigned char,
       // because a plain char of 0x80 or more could be negative and spoil the high half.
       auto int16 = [&](std::size_t at) {
         return static_cast<int>(static_cast<std::int16_t>(
             static_cast<unsigned char>(bytes[at]) |
             static_cast<unsigned char>(bytes[at + 1]) << 8));
       };
       // Three control records, the 30000 records the first category is about to claim, and the
       // sizes of the others. The loop starts at 1 to leave out the first category, whose old size
       // is replaced below.
       long needed = 3 + 30000;
       for (int i = 1; i < int16(16); ++i) needed += int16(256 + 2 * i);
       bytes[256] = 0x30;  // the first category's size: 30000 records
       // 0x75 is the high byte: 117 * 256 + 48 = 30000.
       bytes[257] = 0x75;
       WriteBytes(t.File("STOCK"), bytes);
       return std::vector<std::string>{
           t.File("STOCK") + ": control records: the categories need " +
           std::to_string(needed) + " records but the file holds " +
           std::to_string(bytes.size() / 128)};
     }},
    {"StockCategoryCodeTwice",
     // The second category and the last take the first one's code.
     [](CheckTest& t) {
       std::string bytes = ReadBytes(t.File("STOCK"));
       // The low byte is enough, as the number of categories is at most 48.
       const int count = static_cast<unsigned char>(bytes[16]);
       // Codes are two characters each from byte 128 on, so category k starts at 128 + 2 * (k -
       // 1).
       const std::string first = bytes.substr(128, 2);
       bytes.replace(128 + 2, 2, first);
       bytes.replace(128 + 2 * (count - 1), 2, first);
       WriteBytes(t.File("STOCK"), bytes);
       // A one-letter code is stored with a space after it but reported without. When there is no
       // space, find gives npos and substr keeps both characters.
       const std::string code = first.substr(0, first.find(' '));
       const std::string said =
           ": its code " + code + " is an earlier category's code";
       return std::vector<std::string>{
           t.File("STOCK") + ": category 2" + said,
           t.File("STOCK") + ": category " + std::to_string(count) + said};
     }},
    {"PostingOfNoDay",
     [](CheckTest& t) {
       auto postings = t.Postings();
       // Index 1 is record 2, the first posting after the control record. Dates are stored as
       // YYMMDD, so 250631 is 31 June, which is reported day first as 31.06.25.
       postings[1].date = 250631;
       t.WritePostings(t.Control(), postings);
       const auto accounts = t.Accounts();
       // The message names the account that owns record 2, found by following each chain until a
       // link of 0. Once the owner is set, the inner loop's condition stops any further walk.
       int owner = 0;
       for (std::size_t i = 0; i < accounts.size(); ++i)
         for (int r = accounts[i].first_posting; r != 0 && owner == 0;
              r = postings[r - 1].next_posting)
           if (r == 2) owner = static_cast<int>(i + 1);
       return std::vector<std::string>{
           t.File("NOMPOST") +
           ": record 2: the date of this posting of "
           "account " +
           std::to_string(owner) + " is 31.06.25, a day that does not exist"};
     }},
    {"UnitTableShort",
     [](CheckTest& t) {
       // Three whole names, so the only thing wrong is how many there are.
       WriteBytes(t.File("UNITS"), "EACH\r\nBOX\r\nKG\r\n");
       return std::vector<std::string>{
           t.File("UNITS") + ": it holds only 3 of the 30 unit names"};
     }},
    {"SupplierCountWithoutItsRecord",
     [](CheckTest& t) {
       // Ten bytes are less than one record, so the supplier count cannot be read at all, which is
       // a different problem from a wrong count.
       WriteBytes(t.File("PTRAN"), ReadBytes(t.File("PTRAN")).substr(0, 10));
       return std::vector<std::string>{
           t.File("PTRAN") + ": it has no record 1 with the supplier count"};
     }},
    {"FewerSuppliersThanTheirCount",
     [](CheckTest& t) {
       // Three whole records of 128 bytes and 5 bytes over, 389 in all. This gives one line for
       // the part record and one for having fewer suppliers than PTRAN counts; the part record is
       // not counted as a supplier.
       WriteBytes(t.File("SUPPNA"),
                  ReadBytes(t.File("SUPPNA")).substr(0, 3 * 128 + 5));
       return std::vector<std::string>{
           t.File("SUPPNA") + ": it ends in a part record of 5 bytes",
           t.File("SUPPNA") +
               ": it holds 3 suppliers, fewer than 6, the "
               "supplier count in " +
               t.File("PTRAN")};
     }},
    {"SupplierNamesADirectory",
     [](CheckTest& t) {
       // The name has to be freed first, since a directory cannot be made where a file stands.
       std::filesystem::remove(t.File("SUPPNA"));
       std::filesystem::create_directory(t.File("SUPPNA"));
       return std::vector<std::string>{t.File("SUPPNA") +
                                       ": it is a directory, not a file"};
     }},
    {"PartClosedYearOfAnEarlierVersion",
     [](CheckTest& t) {
       // The closing values of a final run, as that version left them.
       WriteBytes(
           t.File("FYETRANS"),
           "23 870315 \"AC 1  \" 1800\n1 870315 \"AC 23 \" -1800\nEND\n");
       return std::vector<std::string>{
           t.File("FYETRANS") +
           ": a final accounts production run of an earlier version stopped "
           "part way: the year is part closed (its closing values, perhaps "
           "its depreciation and more, are posted) and nothing records how "
           "far it got; put the company back from a backup made before that "
           "run (acct restore), or put the ledger right by hand, then delete "
           "the work file in accounts production (LGACCPRD)"};
     }},
    {"WorkLeftBehind",
     [](CheckTest& t) {
       // A single byte is neither a journal nor a whole work file, so each file is described as
       // work left unfinished. The three lines must come in this order: the ledger's journal, the
       // work file, the stock journal.
       WriteBytes(t.File("NOMACC.JNL"), "x");
       WriteBytes(t.File("FYETRANS"), "x");
       WriteBytes(t.File("STOCK.JNL"), "x");
       return std::vector<std::string>{
           t.File("NOMACC.JNL") +
               ": the journal of an update of the nominal ledger is damaged "
               "(it is too short to be a journal) and cannot be finished; the "
               "next program that opens the ledger (LGPOST, LGMONTH or "
               "LGACCPRD) refuses to start while it is there, and the update "
               "may be partly in the files: put the folder back from a backup",
           t.File("FYETRANS") +
               ": an accounts production run did not finish; start accounts "
               "production (LGACCPRD), which offers to put the ledger back or "
               "to delete the work file",
           t.File("STOCK.JNL") +
               ": the journal of an update of the stock file is damaged (it "
               "is too short to be a journal) and cannot be finished; the next "
               "start of the stock item program (INITEM) refuses to start "
               "while it is there, and the update may be partly in the files: "
               "put the folder back from a backup"};
     }},
};

// Derives from CheckTest so that the test can hand itself to the damage function, which takes a
// CheckTest.
class CheckDamageTest : public CheckTest,
                        public ::testing::WithParamInterface<DamageCase> {};

TEST_P(CheckDamageTest, NamesEachProblem) {
  // The damage comes before the first image, so the two images differ only if the check itself
  // changed something. The expected lines are also built here, while the case still knows the old
  // values.
  const std::vector<std::string> expected = GetParam().damage(*this);
  const auto before = FolderImage(folder);
  // Compares the whole vector, so an extra line, a missing line or a different order fails the
  // case too.
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(FolderImage(folder), before);
}

// The generator puts the case's own name in the test name, where gtest would otherwise use an
// index.
INSTANTIATE_TEST_SUITE_P(Cases, CheckDamageTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The stock side's files beyond STOCK and UNITS, and the ledger's record
// of its month end.
std::vector<std::uint8_t> MovementControlOf(double count) {
  // The count is given by the caller and need not match the records that follow, which lets a case
  // make the two disagree.
  MovementControl control;
  control.count = count;
  control.last_run = 1;
  return EncodeMovementControl(control);
}

const DamageCase kStockSideCases[] = {
    {"MovementFileCountsBeyondItsRecords",
     [](CheckTest& t) {
       // The control record stands alone in the file, so none of the 3 movements it counts is
       // there.
       WriteRecords(t.File("STKMOVE"), {MovementControlOf(3)});
       return std::vector<std::string>{
           t.File("STKMOVE") +
           ": The file STKMOVE cannot be used: its control record counts 3 "
           "movements, but the file holds 0"};
     }},
    {"MovementOfAnItemStockHasNot",
     [](CheckTest& t) {
       // Category ZZ and sequence 2 are reported together as item ZZ2. The control record counts
       // this one movement correctly, so the unknown item is the only problem, and the movement is
       // record 2 because the control record is record 1.
       Movement m;
       m.category = "ZZ";
       m.sequence = 2;
       m.kind = MovementKind::kIssue;
       m.reference = "I1";
       m.date = 250601;
       m.quantity = -1;
       WriteRecords(t.File("STKMOVE"),
                    {MovementControlOf(1), EncodeMovement(m)});
       return std::vector<std::string>{
           t.File("STKMOVE") +
           ": record 2: its item ZZ2 is not an item of STOCK"};
     }},
    {"VatRatesMissingACode",
     [](CheckTest& t) {
       // The line for code 1 is good, so the first code found missing is 2.
       WriteBytes(t.File("VATRATES"), "1 20.00 Standard\n");
       return std::vector<std::string>{t.File("VATRATES") +
                                       ": VATRATES: VAT code 2 is missing"};
     }},
    {"MonthEndRecordHoldsNoDate",
     [](CheckTest& t) {
       WriteBytes(t.File("MONTHEND"), "last month\n");
       return std::vector<std::string>{
           t.File("MONTHEND") +
           ": The file MONTHEND cannot be used: it should hold one date "
           "number YYMMDD"};
     }},
};

INSTANTIATE_TEST_SUITE_P(StockSide, CheckDamageTest,
                         ::testing::ValuesIn(kStockSideCases),
                         [](const auto& info) { return info.param.name; });

// What a stopped update left behind is told by what the next start will do
// with it: a whole journal is finished (and the books are judged as they
// will be then), a damaged one refused, a pending one deleted.
const DamageCase kLeftUpdates[] = {
    {"CommittedBeforeAnyRecordWasWritten",
     [](CheckTest& t) {
       // No record has reached the files yet. They are judged as if the journal had been applied,
       // so the journal's own line is the only one.
       t.LeaveCommittedRun(1);
       return std::vector<std::string>{t.CommittedLine("posting run")};
     }},
    {"CommittedAndPartWritten",
     [](CheckTest& t) {
       t.LeaveCommittedRun(4);
       // The files alone hold half the run: only the journal makes them
       // whole, and only it is reported.
       FileSystem disk;
       // Reads the files through a plain FileSystem, without the journal, and must find problems
       // there. If it found none, the case would not show that the check takes the journal into
       // account.
       EXPECT_FALSE(CheckLedgerFiles(disk, t.session).empty());
       return std::vector<std::string>{t.CommittedLine("posting run")};
     }},
    {"CommittedAndCutShort",
     [](CheckTest& t) {
       t.LeaveCommittedRun(1);
       std::string bytes = ReadBytes(t.File("NOMACC.JNL"));
       // The checksum is at the end of the journal, so losing three bytes leaves the records whole
       // and the checksum too short.
       bytes.resize(bytes.size() - 3);
       WriteBytes(t.File("NOMACC.JNL"), bytes);
       return std::vector<std::string>{
           t.DamagedLine("its checksum is cut short")};
     }},
    {"CommittedAndAByteChanged",
     [](CheckTest& t) {
       t.LeaveCommittedRun(1);
       std::string bytes = ReadBytes(t.File("NOMACC.JNL"));
       // Eight bytes of checksum follow the last record, so size - 9 is the byte just before them.
       // Flipping one bit always changes it while the length stays right.
       bytes[bytes.size() - 9] ^= 0x40;  // the last byte of the last record
       WriteBytes(t.File("NOMACC.JNL"), bytes);
       return std::vector<std::string>{
           t.DamagedLine("its checksum does not match its content")};
     }},
    {"PendingNeverBegun",
     [](CheckTest& t) {
       // The .new name marks a journal that was not yet committed. Nothing of it is applied, and
       // the books are judged from the files alone.
       WriteBytes(t.File("NOMACC.JNL.new"), "BOOKS JOURNAL 1\n");
       return std::vector<std::string>{
           t.File("NOMACC.JNL.new") +
           ": an update of the nominal ledger stopped before it was "
           "committed: none of it is in the files, and the next program that "
           "opens the ledger (LGPOST, LGMONTH or LGACCPRD) deletes this file"};
     }},
    {"JournalThatRemovesTheWorkFile",
     [](CheckTest& t) {
       // A draft restore committed: the work file goes with it.
       WriteBytes(t.File("FYETRANS"), "x");
       // A removal needs no record number and no bytes, hence 0 and the empty list. FYETRANS is
       // still on disk but gets no line of its own, because the journal will have removed it.
       const Journal restore{
           "draft restore",
           {JournalEntry{
               JournalEntry::Kind::kRemove, t.File("FYETRANS"), 0, {}}}};
       const auto bytes = EncodeJournal(restore);
       WriteBytes(t.File("NOMACC.JNL"),
                  std::string(bytes.begin(), bytes.end()));
       return std::vector<std::string>{t.CommittedLine("draft restore")};
     }},
    {"StockSaveCommitted",
     [](CheckTest& t) {
       const std::string stock = ReadBytes(t.File("STOCK"));
       // Record 5 is bytes 512 to 639 of STOCK. The journal carries the bytes already there, so
       // applying it leaves the stock file as sound as it was and only the journals are reported.
       const Journal save{
           "stock item save",
           {JournalEntry{JournalEntry::Kind::kRecord, t.File("STOCK"), 5,
                         std::vector<std::uint8_t>(stock.begin() + 4 * 128,
                                                   stock.begin() + 5 * 128)}}};
       const auto bytes = EncodeJournal(save);
       WriteBytes(t.File("STOCK.JNL"), std::string(bytes.begin(), bytes.end()));
       // A pending journal beside a committed one: both are reported, the pending one first.
       WriteBytes(t.File("STOCK.JNL.new"), "");
       return std::vector<std::string>{
           t.File("STOCK.JNL.new") +
               ": an update of the stock file stopped before it was "
               "committed: none of it is in the files, and the next start of "
               "the stock item program (INITEM) deletes this file",
           t.File("STOCK.JNL") +
               ": an update of the stock file (stock item save) was committed "
               "but is not yet all in the files; the next start of the stock "
               "item program (INITEM) writes it in whole before anything "
               "else, and the files are judged here as they will be then"};
     }},
    {"MovementRunCommittedWithTheControlRecordWrittenAlone",
     [](CheckTest& t) {
       // The run's control record reached STKMOVE, its movement did not:
       // the file alone counts a movement it lacks, the journal holds it.
       Movement m;
       // ZZ2 is not in STOCK. That is deliberate, as the complaint about it can only appear if the
       // check read the movement from the journal.
       m.category = "ZZ";
       m.sequence = 2;
       m.kind = MovementKind::kReceipt;
       m.reference = "G1";
       m.date = 250601;
       m.quantity = 1;
       // The file by itself counts 1 movement and holds 0, which would be reported if the journal
       // were left out.
       WriteRecords(t.File("STKMOVE"), {MovementControlOf(1)});
       const std::vector<std::uint8_t> movement = EncodeMovement(m);
       // Record 1 is written again with the same content and record 2 is added, so the count and
       // the movements agree once the journal is applied.
       const Journal run{
           "movement run",
           {JournalEntry{JournalEntry::Kind::kRecord, t.File("STKMOVE"), 1,
                         MovementControlOf(1)},
            JournalEntry{JournalEntry::Kind::kRecord, t.File("STKMOVE"), 2,
                         movement}}};
       const auto bytes = EncodeJournal(run);
       WriteBytes(t.File("STOCK.JNL"), std::string(bytes.begin(), bytes.end()));
       // Judged as the recovery leaves it: whole, but the movement's item
       // is not in STOCK, which shows the journal's record was read.
       return std::vector<std::string>{
           t.File("STOCK.JNL") +
               ": an update of the stock file (movement run) was committed "
               "but is not yet all in the files; the next start of the stock "
               "item program (INITEM) writes it in whole before anything "
               "else, and the files are judged here as they will be then",
           t.File("STKMOVE") +
               ": record 2: its item ZZ2 is not an item of STOCK"};
     }},
};

INSTANTIATE_TEST_SUITE_P(LeftUpdates, CheckDamageTest,
                         ::testing::ValuesIn(kLeftUpdates),
                         [](const auto& info) { return info.param.name; });

// The next start does what the check said, and then the books are sound.
TEST_F(CheckTest, TheNextStartFinishesWhatTheCheckReported) {
  LeaveCommittedRun(4);
  // ASSERT, because the recovery below means nothing unless the journal was left behind as
  // planned.
  ASSERT_EQ(Lines(), std::vector<std::string>{CommittedLine("posting run")});
  Harness h;
  h.session = session;
  // The keys begin with a space that the run on sound books does not have. The posting run after
  // it must also succeed, so the recovered ledger is shown to be usable and not just readable.
  ASSERT_EQ(h.Run("LGPOST", " " + kRun + "E\rE\r").status, 0) << h.ScreenText();
  // Exactly one recovery, under the same label the check reported.
  EXPECT_EQ(h.LogEvents("recovered"),
            std::vector<std::string>{"recovered posting run"});
  EXPECT_EQ(Lines(), std::vector<std::string>{});
}

// The command as a script runs it: status 0 and no output on sound books,
// status 1 and the lines on damaged ones, status 2 for a bad session file;
// no file changes in any case.
TEST_F(CheckTest, CommandStatusAndOutput) {
  const char* binary = std::getenv("ACCT_BINARY");
  // Stops here when the variable is missing, since a std::string cannot be built from a null
  // pointer.
  ASSERT_NE(binary, nullptr) << "ACCT_BINARY is not set";
  auto acct = [&](const std::string& arguments) {
    // The output files are beside the company folder, not in it, so they do not show in its image.
    // Input comes from /dev/null, so the command cannot wait for a key.
    const std::string command = std::string(binary) + " check " + arguments +
                                " >" + dir.File("out") + " 2>" +
                                dir.File("err") + " </dev/null";
    const int raw = std::system(command.c_str());
    // A command ended by a signal has no exit status; -1 matches none of the statuses expected
    // below.
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  };
  auto before = FolderImage(folder);
  EXPECT_EQ(acct(Session()), 0);
  EXPECT_EQ(ReadBytes(dir.File("out")), "");
  EXPECT_EQ(ReadBytes(dir.File("err")), "");
  EXPECT_EQ(FolderImage(folder), before);

  WriteBytes(File("UNITS"), "EACH\r\n");
  WriteBytes(File("FYETRANS"), "x");
  // The image is taken again because the damage above changed the folder on purpose.
  before = FolderImage(folder);
  EXPECT_EQ(acct(Session()), 1);
  // Two files are damaged so that the output has two lines. They are compared with the findings of
  // CheckBooks, which ties the command's text and order to those the other tests verify.
  EXPECT_EQ(ReadBytes(dir.File("out")), Lines()[0] + "\n" + Lines()[1] + "\n");
  EXPECT_EQ(ReadBytes(dir.File("err")), "");
  EXPECT_EQ(FolderImage(folder), before);

  // The folder's own path stands in for the session file. The error goes to the error output, and
  // the whole of it is compared, as the redirection empties the file at each run.
  EXPECT_EQ(acct(dir.Path()), 2);
  EXPECT_EQ(ReadBytes(dir.File("err")),
            "acct: " + dir.Path() +
                ": cannot read the session file: it is a directory\n");
  // No argument at all is the same status as a session file that cannot be read, but with the
  // usage text.
  EXPECT_EQ(acct(""), 2);
  EXPECT_NE(ReadBytes(dir.File("err")).find("usage: acct check SESSIONFILE"),
            std::string::npos);
}

// Where stock is joined to the ledger, a stock account that does not hold
// what the stock is worth is said as a warning: the books are sound, the
// status stays 0.
TEST_F(CheckTest, AStockAccountApartFromTheStockValueIsAWarning) {
  // Changed only in memory; the session file on disk stays as it was. CheckBooks takes its
  // settings from the session passed to it.
  session.stock_ledger = "yes";
  session.stock_account = "91";
  session.stock_received_account = "7";
  session.stock_cost_of_sales_account = "8";
  session.stock_difference_account = "9";
  const BooksChecked checked = CheckBooks(session);
  EXPECT_TRUE(checked.findings.empty());
  ASSERT_EQ(checked.warnings.size(), 1u);
  FileSystem disk;
  // The expected value comes from the valuation itself, at the session's date, so the test does
  // not depend on what the demonstration stock is worth.
  const Outcome<StockValuation> valued =
      ValueCompanyStock(disk, session, session.session_date_number);
  ASSERT_TRUE(valued.ok()) << valued.reason();
  char said[160];
  // Account 91 is at index 90 of the accounts. Both amounts are printed to two decimals, as the
  // warning shows them.
  std::snprintf(said, sizeof said,
                "warning: the stock is worth %.2f (standard cost) but the "
                "stock account 91 holds %.2f",
                valued.value().cost_value, Accounts()[90].balance);
  EXPECT_EQ(checked.warnings[0], said);
  // A company that keeps stock apart is not compared.
  session.stock_ledger = "no";
  EXPECT_TRUE(CheckBooks(session).warnings.empty());
}

}  // namespace
}  // namespace books::testing
