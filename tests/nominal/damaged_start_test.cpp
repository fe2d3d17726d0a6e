// The programs that change the ledger refuse damaged files at their start,
// on the standard refusal screen naming the file, before anything is
// created or written: every byte of every file is as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "nominal/nominal_ledger.h"
#include "storage/file_probe.h"
#include "storage/text_file.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {
namespace {

constexpr int kAccounts = 6;

// Every name in the folder: its kind, and for a regular file its bytes.
// Nothing else is opened, so a FIFO or a device is safe to list.
std::map<std::string, std::string> FolderImage(const std::string& folder) {
  std::map<std::string, std::string> image;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string path = entry.path().string();
    const FileProbe probe = ProbeFile(path);
    image[entry.path().filename().string()] = probe.kind == FileKind::kRegular
                                                  ? "file:" + ReadBytes(path)
                                                  : FileKindText(probe.kind);
  }
  return image;
}

// Six accounts with four postings in balance: account 3 (records 2 and 4),
// account 5 (record 3) and account 6 (record 5); a chart that accounts
// production can start on.
class DamagedStart : public ::testing::Test {
 public:
  DamagedStart() : files(h, kAccounts) {
    std::vector<std::string> codes = {"BA", "BA", "ZA", "ZA", "ZC", "ZD"};
    files.WriteChart(ChartText({{"BA", "BANK, CASH", 1, 2},
                                {"ZA", "WORK IN PROGRESS", 3, 4},
                                {"ZC", "RESERVES", 5, 5},
                                {"ZD", "TRADING", 6, 6}},
                               codes));
    Context context(h.session, h.platform(), "TEST");
    NominalLedger ledger(context, kPostingProgramFiles);
    ledger.OpenAccountFile();
    ledger.OpenPostingFile();
    ledger.PostToAccount(3, 870301, "A", 10);
    ledger.PostToAccount(5, 870301, "A", -10);
    ledger.PostToAccount(3, 870302, "B", 5);
    ledger.PostToAccount(6, 870302, "B", -5);
    h.platform().files.CloseAll();
  }
  // The control record's last_record, the four postings kept.
  void SetLastRecord(std::int16_t last_record) {
    StoredControl control = files.Control();
    control.last_record = last_record;
    std::vector<StoredPosting> postings;
    for (int r = 2; r <= 5; ++r) postings.push_back(files.Posting(r));
    files.WritePostings(control, postings);
  }
  void SetPosting(int r, const std::function<void(StoredPosting&)>& change) {
    std::vector<StoredPosting> postings;
    for (int k = 2; k <= files.Control().last_record; ++k)
      postings.push_back(files.Posting(k));
    change(postings[static_cast<std::size_t>(r - 2)]);
    files.WritePostings(files.Control(), postings);
  }
  void SetAccount(int n, const std::function<void(StoredAccount&)>& change) {
    std::vector<StoredAccount> accounts;
    for (int k = 1; k <= kAccounts; ++k) accounts.push_back(files.Account(k));
    change(accounts[static_cast<std::size_t>(n - 1)]);
    files.WriteAccounts(accounts);
  }
  Harness h;
  LedgerFiles files;
};

struct Damage {
  std::string name;
  std::function<void(DamagedStart&)> make;
  std::string file;     // the file the refusal names
  std::string problem;  // and what it says of it
};

const Damage kDamages[] = {
    {"PostingFileMissing",
     [](DamagedStart& t) { DeleteFile(t.files.PostingPath()); }, "NOMPOST",
     "it is missing, but account 3 has postings in it"},
    {"PostingFileEmpty",
     [](DamagedStart& t) { WriteBytes(t.files.PostingPath(), ""); }, "NOMPOST",
     "it holds no control record, but account 3 has postings in it"},
    {"AccountFileMissing",
     [](DamagedStart& t) { DeleteFile(t.files.AccountPath()); }, "NOMACC",
     "it is missing"},
    {"LastRecordBelowTheChains", [](DamagedStart& t) { t.SetLastRecord(3); },
     "NOMACC",
     "account 3: its last posting 4 lies outside the records in use (2 to "
     "3)"},
    {"LastPostingMinusOne",
     [](DamagedStart& t) {
       t.SetAccount(5, [](StoredAccount& a) { a.last_posting = -1; });
     },
     "NOMACC",
     "account 5: its last posting -1 lies outside the records in use (2 to "
     "5)"},
    {"ChainPastTheLastRecord",
     [](DamagedStart& t) {
       t.SetPosting(4, [](StoredPosting& p) { p.next_posting = 6; });
     },
     "NOMACC",
     "account 3: its chain goes on from record 4 to record 6, outside the "
     "records in use (2 to 5)"},
    {"LoopedChain",
     [](DamagedStart& t) {
       t.SetPosting(4, [](StoredPosting& p) { p.next_posting = 2; });
     },
     "NOMACC", "account 3: its chain comes back to record 2 (a loop)"},
    {"ControlRecordBeyondTheFile", [](DamagedStart& t) { t.SetLastRecord(9); },
     "NOMPOST",
     "control record: the last record in use is given as 9, but the file "
     "holds 5 records"},
    {"AccountFileIsAFifo",
     [](DamagedStart& t) {
       DeleteFile(t.files.AccountPath());
       ASSERT_EQ(::mkfifo(t.files.AccountPath().c_str(), 0600), 0);
     },
     "NOMACC", "it is a FIFO, not a file"},
    {"PostingFileLinksToAnEndlessDevice",
     [](DamagedStart& t) {
       DeleteFile(t.files.PostingPath());
       ASSERT_EQ(::symlink("/dev/zero", t.files.PostingPath().c_str()), 0);
     },
     "NOMPOST", "it is a device, not a file"},
    {"AccountFileIsADirectory",
     [](DamagedStart& t) {
       DeleteFile(t.files.AccountPath());
       ASSERT_EQ(::mkdir(t.files.AccountPath().c_str(), 0700), 0);
     },
     "NOMACC", "it is a directory, not a file"},
    // A session that counts fewer accounts than hold postings: the month
    // end would empty the posting file under the accounts it never sees.
    {"ABalanceBeyondTheAccountCount",
     [](DamagedStart& t) {
       std::vector<StoredAccount> accounts;
       for (int k = 1; k <= kAccounts; ++k)
         accounts.push_back(t.files.Account(k));
       accounts.push_back(StoredAccount{"SUSPENSE", 0, 5, 0, 0, 0});
       t.files.WriteAccounts(accounts);
     },
     "NOMACC",
     "account 7: it has a balance but lies beyond the account count 6, so no "
     "program reads it; give account_count in the session file as 7"},
    {"AnAmountBeyondMoney",
     [](DamagedStart& t) {
       t.SetPosting(3, [](StoredPosting& p) {
         p.amount = 1.7e38;
         p.running_balance = 1.7e38;
       });
     },
     "NOMPOST",
     "record 3: the amount of this posting of account 5 is 1.7e+38, more "
     "than money can hold (at most 90000000000000.00)"},
};

struct StartCase {
  Damage damage;
  std::string program;
};

class DamagedStartTest : public DamagedStart,
                         public ::testing::WithParamInterface<StartCase> {};

TEST_P(DamagedStartTest, IsRefusedAndChangesNoByte) {
  const StartCase& c = GetParam();
  c.damage.make(*this);
  const auto before = FolderImage(h.Dir().Path());
  // The keys run out at the refusal screen's "Press any key".
  const SessionResult result = h.Run(c.program, "");
  EXPECT_EQ(result.status, 3) << result.message;
  const std::vector<std::string> refused = h.LogEvents("refused");
  ASSERT_EQ(refused.size(), 1u) << h.ScreenText();
  // The log holds the message on one line.
  EXPECT_NE(refused[0].find(h.Dir().File(c.damage.file) + " " +
                            c.damage.problem + "."),
            std::string::npos)
      << refused[0];
  EXPECT_NE(h.ScreenText().find("Press any key to return to the menu"),
            std::string::npos);
  EXPECT_EQ(FolderImage(h.Dir().Path()), before);
  EXPECT_TRUE(h.Printed().empty());
}

std::vector<StartCase> AllStarts() {
  std::vector<StartCase> cases;
  for (const char* program : {"LGPOST", "LGMONTH", "LGACCPRD"})
    for (const Damage& damage : kDamages) cases.push_back({damage, program});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Programs, DamagedStartTest,
                         ::testing::ValuesIn(AllStarts()),
                         [](const auto& info) {
                           return info.param.program + "_" +
                                  info.param.damage.name;
                         });

// A session that counts fewer accounts than hold postings: the month end
// would close the accounts it sees and empty the posting file under the
// others, whose postings would be gone unprinted. It is refused, and so is
// posting, naming the first account out of sight.
TEST_F(DamagedStart, AnAccountCountBelowTheAccountsInUseIsRefused) {
  h.session.account_count = 4;
  const auto before = FolderImage(h.Dir().Path());
  for (const char* program : {"LGMONTH", "LGPOST"}) {
    Harness run;
    run.session = h.session;
    EXPECT_EQ(run.Run(program, "Y\rN\r").status, 3) << program;
    const std::vector<std::string> refused = run.LogEvents("refused");
    ASSERT_EQ(refused.size(), 1u) << run.ScreenText();
    EXPECT_NE(refused[0].find(files.AccountPath() +
                              " account 5: it has postings but lies beyond "
                              "the account count 4, so no program reads it "
                              "(and 1 account after it as well); give "
                              "account_count in the session file as 6."),
              std::string::npos)
        << refused[0];
    EXPECT_EQ(FolderImage(h.Dir().Path()), before) << program;
    EXPECT_TRUE(run.Printed().empty());
  }
}

// The programs that read the chart refuse one that is not a file, and a
// FIFO does not hold them up.
TEST_F(DamagedStart, ChartThatIsAFifoIsRefused) {
  DeleteFile(files.ChartPath());
  ASSERT_EQ(::mkfifo(files.ChartPath().c_str(), 0600), 0);
  const auto before = FolderImage(h.Dir().Path());
  for (const char* program : {"LGPOST", "LGACCPRD"}) {
    Harness run;
    run.session = h.session;
    EXPECT_EQ(run.Run(program, "").status, 3) << program;
    ASSERT_EQ(run.LogEvents("refused").size(), 1u) << program;
    EXPECT_NE(run.LogEvents("refused")[0].find(files.ChartPath() +
                                               " cannot be read: it is a FIFO"),
              std::string::npos)
        << run.LogEvents("refused")[0];
    EXPECT_EQ(FolderImage(h.Dir().Path()), before) << program;
  }
}

// A ledger with no postings may be given a new posting file; it starts
// with its control record and nothing else is written.
TEST(NewPostingFile, OnlyForALedgerWithoutPostings) {
  Harness h;
  LedgerFiles files(h, kAccounts);
  DeleteFile(files.PostingPath());
  const std::string accounts = ReadBytes(files.AccountPath());
  EXPECT_EQ(h.Run("LGPOST", "N" + kLeaveSession).status, 0);
  EXPECT_TRUE(h.LogEvents("refused").empty());
  EXPECT_EQ(ReadBytes(files.PostingPath()).size(), 32u);
  EXPECT_EQ(files.Control().last_record, 1);
  EXPECT_EQ(ReadBytes(files.AccountPath()), accounts);
}

}  // namespace
}  // namespace books::testing
