// Two terminals on one company: two `acct` processes posting at the same
// moment both land every run whole, and a month end that has the files to
// itself keeps a posting program out, saying who holds them and since when.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "startup/check_command.h"
#include "storage/file_probe.h"
#include "storage/text_file.h"
#include "tests/durability/fault_scenarios.h"
#include "tests/durability/processes.h"

namespace books::testing {
namespace {

TEST(TwoTerminals, PostingAtTheSameMomentLandsEveryRunWhole) {
  constexpr int kRounds = 6;
  constexpr int kRuns = 4;
  Harness h;
  LedgerFiles files(h, 6);
  const std::string session = WriteSessionFile(h);
  for (int terminal : {1, 2})
    WriteTextFile(h.Dir().File("keys" + std::to_string(terminal)),
                  PostingRunsKeys(kRuns));
  for (int round = 1; round <= kRounds; ++round) {
    std::vector<pid_t> children;
    for (int terminal : {1, 2})
      children.push_back(
          Spawn({"start", session, "LGPOST", "--keys",
                 h.Dir().File("keys" + std::to_string(terminal)), "--log",
                 h.Dir().File("log" + std::to_string(terminal))}));
    for (int terminal : {1, 2})
      EXPECT_EQ(Wait(children[static_cast<std::size_t>(terminal - 1)]), 0)
          << "round " << round << ", terminal " << terminal << ":\n"
          << ReadBytes(h.Dir().File("log" + std::to_string(terminal)));
  }
  // Every run of both terminals, linked into sound chains.
  const int runs = 2 * kRounds * kRuns;
  EXPECT_EQ(files.Control().last_record, 1 + 6 * runs);
  const std::pair<int, double> expected[] = {
      {3, 10.0 * runs}, {5, -10.0 * runs}, {4, 2.5 * runs},
      {6, -2.5 * runs}, {2, 1.0 * runs},   {1, -1.0 * runs}};
  for (const auto& [account, balance] : expected) {
    EXPECT_DOUBLE_EQ(files.Account(account).balance, balance) << account;
    EXPECT_EQ(files.Chain(account).size(), static_cast<std::size_t>(runs));
    EXPECT_EQ(files.Chain(account), files.ChainBackwards(account));
  }
  std::set<int> records;
  for (int account = 1; account <= 6; ++account)
    for (int r : files.Chain(account)) records.insert(r);
  EXPECT_EQ(records.size(), static_cast<std::size_t>(6 * runs))
      << "a record is in two chains";
}

TEST(TwoTerminals, APostingStartedDuringTheMonthEndIsToldWhoHoldsTheFiles) {
  Harness h;
  LedgerFiles files(h, 6);
  PostWhole(h, {{3, 870301, "OLD", 10}, {5, 870301, "OLD", -10}});
  const std::string session = WriteSessionFile(h);
  const Books before = Stored(h);

  HeldKeys month_end_keys;
  h.platform().keys = &month_end_keys;
  std::thread month_end(
      [&] { RunSession(h.registry, h.session, h.platform(), "LGMONTH"); });
  month_end_keys.AwaitWaiting();  // at "Continue Month End? "

  WriteTextFile(h.Dir().File("post-keys"), " " + kLeaveSession);
  const auto started = std::chrono::steady_clock::now();
  const pid_t poster = Spawn(
      {"start", session, "LGPOST", "--keys", h.Dir().File("post-keys"), "--log",
       h.Dir().File("post-log"), "--screen", h.Dir().File("post-screen")});
  EXPECT_EQ(Wait(poster), 0);
  const auto waited = std::chrono::steady_clock::now() - started;

  month_end_keys.Give("N\r" + kLeaveSession);
  month_end.join();

  const std::string log = ReadBytes(h.Dir().File("post-log"));
  EXPECT_NE(log.find("held alone by LGMONTH since "), std::string::npos) << log;
  EXPECT_NE(log.find("Nothing has been changed."), std::string::npos);
  // It tried for a few seconds, not for ever and not at once.
  // It waited its session's patience, not the three seconds of a session
  // that sets none.
  EXPECT_GE(waited, kTestPatience);
  EXPECT_LT(waited, std::chrono::milliseconds(2500));
  EXPECT_EQ(Stored(h), before);
}

// A start that finished a run left cut short tells the operator and waits
// for a key; the operator may be away for hours. Meanwhile another terminal
// posts as usual, and the waiting program then works on the books as they
// are after that run.
TEST(TwoTerminals, ARecoveredRunsMessageKeepsNoTerminalOut) {
  Harness h;
  LedgerFiles files(h, 6);
  // A run committed but stopped before its first record write.
  {
    int after_commit = 0;
    h.platform().files.SetFaultHook([&](FileOperation op, int file, long) {
      return op == FileOperation::kWrite && file == 0 &&
             ProbeFile(JournalOf(h)).kind != FileKind::kMissing &&
             ++after_commit == 1;
    });
    EXPECT_THROW(
        PostWhole(h, {{3, 870301, "OLD", 10}, {5, 870301, "OLD", -10}}),
        FileFault);
    h.platform().files.SetFaultHook(nullptr);
    h.platform().files.CloseAll();
  }
  ASSERT_TRUE(JournalLeft(JournalOf(h)));
  const std::string session = WriteSessionFile(h);

  HeldKeys keys;
  h.platform().keys = &keys;
  SessionResult waiting_result;
  std::thread waiting([&] {
    waiting_result = RunSession(h.registry, h.session, h.platform(), "LGPOST");
  });
  keys.AwaitWaiting();  // at the recovered message
  EXPECT_NE(h.ScreenText().find("Recovered test postings"), std::string::npos)
      << h.ScreenText();

  WriteTextFile(h.Dir().File("post-keys"), PostingRunsKeys(1));
  const auto started = std::chrono::steady_clock::now();
  const pid_t poster =
      Spawn({"start", session, "LGPOST", "--keys", h.Dir().File("post-keys"),
             "--log", h.Dir().File("post-log")});
  EXPECT_EQ(Wait(poster), 0) << ReadBytes(h.Dir().File("post-log"));
  // Not kept waiting for the lock the message would have held.
  EXPECT_LT(std::chrono::steady_clock::now() - started, kLockPatience);

  // The waiting program goes on to post a run of its own on top.
  keys.Give(" " + PostingRunsKeys(1));
  waiting.join();
  EXPECT_EQ(waiting_result.status, kExitOk) << waiting_result.message;
  EXPECT_EQ(files.Control().last_record, 1 + 2 + 6 + 6);
  EXPECT_DOUBLE_EQ(files.Account(3).balance, 10.0 + 2 * 10.0);
  EXPECT_DOUBLE_EQ(files.Account(5).balance, -10.0 - 2 * 10.0);
  for (int account = 1; account <= 6; ++account)
    EXPECT_EQ(files.Chain(account), files.ChainBackwards(account)) << account;
}

// A program of another terminal started while a program of the chain runs,
// and the words its refusal gives.
struct ChainIntruder {
  std::string during;
  std::string program;
  std::string told;
};

// The chain runs on the files that accounts production took alone before
// its warning and keeps open, locks and all, until its last program closes
// them: a writer started on another terminal at any point of the chain is
// refused without changing a byte, and the chain ends as it would alone.
TEST(TwoTerminals, AccountsProductionKeepsTheFilesToTheEndOfTheChain) {
  const std::vector<ChainIntruder> intruders = {
      {"LGTRADE", "LGPOST", "held alone by LGACCPRD since "},
      {"LGPROFIT", "LGMONTH", "in use by LGACCPRD since "},
      {"LGBALSHT", "LGACCPRD", "in use by LGACCPRD since "},
      {"LGASSETS", "LGPOST", "held alone by LGACCPRD since "},
  };
  const FaultScenario alone{
      "Draft", ChainCompany, "LGACCPRD", ChainKeys("D"), {}};
  const CleanRun clean = RunClean(alone);

  Harness h;
  ChainCompany(h);
  const std::string session = WriteSessionFile(h);
  WriteTextFile(h.Dir().File("intruder-keys"), " " + kLeaveSession);
  std::size_t next = 0;
  std::vector<int> statuses;
  // The first record read by each program of the chain starts the other
  // terminal's program and waits for it.
  h.platform().files.SetFaultHook([&](FileOperation op, int, long) {
    if (op != FileOperation::kRead || next == intruders.size()) return false;
    const ChainIntruder& intruder = intruders[next];
    if (h.LogEvents("transfer " + intruder.during).empty()) return false;
    ++next;
    statuses.push_back(Wait(Spawn({"start", session, intruder.program, "--keys",
                                   h.Dir().File("intruder-keys"), "--log",
                                   h.Dir().File("log-" + intruder.during)})));
    return false;
  });
  const SessionResult chain = h.Run("LGACCPRD", ChainKeys("D"));
  h.platform().files.SetFaultHook({});
  EXPECT_EQ(chain.status, kExitOk) << chain.message;
  ASSERT_EQ(next, intruders.size()) << "the chain did not reach every program";
  for (std::size_t i = 0; i < intruders.size(); ++i) {
    SCOPED_TRACE(intruders[i].program + " during " + intruders[i].during);
    EXPECT_EQ(statuses[i], 0);
    const std::string log =
        ReadBytes(h.Dir().File("log-" + intruders[i].during));
    EXPECT_NE(log.find(intruders[i].told), std::string::npos) << log;
    EXPECT_NE(log.find("Nothing has been changed."), std::string::npos);
  }
  EXPECT_EQ(Stored(h), clean.final_books);
}

// `acct check` as a script runs it: its status, and what it wrote on its
// output and its error stream.
struct CheckRun {
  int status = -1;
  std::string out;
  std::string errors;
};

CheckRun RunCheck(const Harness& h, const std::string& session) {
  const std::string out = h.Dir().File("check-out");
  const std::string errors = h.Dir().File("check-errors");
  const std::string command = AcctBinary() + " check " + session + " >" + out +
                              " 2>" + errors + " </dev/null";
  const int raw = std::system(command.c_str());
  return CheckRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(out),
                  ReadBytes(errors)};
}

// A check run again and again while another terminal commits one run after
// another sees every run whole or not at all, never a problem that is not
// there, and keeps the posting terminal waiting for no lock.
TEST(TwoTerminals, ACheckWhileAnotherTerminalPostsNeverSeesARunHalfWay) {
  Harness h;
  LedgerFiles files(h, 6);
  const std::string session = WriteSessionFile(h);
  // What the check says of these books before any run: the stock side's
  // files are not there, the ledger itself is sound.
  const CheckRun quiet = RunCheck(h, session);
  ASSERT_EQ(quiet.out.find("NOMACC"), std::string::npos) << quiet.out;
  ASSERT_EQ(quiet.out.find("NOMPOST"), std::string::npos) << quiet.out;

  constexpr int kRuns = 1000;
  WriteTextFile(h.Dir().File("post-keys"), PostingRunsKeys(kRuns));
  const pid_t poster =
      Spawn({"start", session, "LGPOST", "--keys", h.Dir().File("post-keys"),
             "--log", h.Dir().File("post-log")});
  int checks = 0;
  int poster_status = -1;
  for (;;) {
    int raw = 0;
    const pid_t ended = waitpid(poster, &raw, WNOHANG);
    if (ended == poster) {
      poster_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      break;
    }
    const CheckRun check = RunCheck(h, session);
    ++checks;
    ASSERT_EQ(check.out, quiet.out) << "check " << checks;
    ASSERT_EQ(check.status, quiet.status) << check.errors;
  }
  EXPECT_EQ(poster_status, 0) << ReadBytes(h.Dir().File("post-log"));
  EXPECT_GE(checks, 3) << "the checks hardly overlapped the posting";
  EXPECT_EQ(files.Control().last_record, 1 + 6 * kRuns);
  EXPECT_DOUBLE_EQ(files.Account(3).balance, 10.0 * kRuns);
}

// A check that cannot read the ledger while no program writes it gives up
// after a few seconds, says who has the file in use, and changes nothing.
TEST(TwoTerminals, ACheckKeptOutByAWriterSaysWhoHasTheFile) {
  Harness h;
  LedgerFiles files(h, 6);
  PostWhole(h, {{3, 870301, "OLD", 10}, {5, 870301, "OLD", -10}});
  const std::string session = WriteSessionFile(h);
  FileTable& writer = h.platform().files;
  writer.Open(1, files.AccountPath(), 64);
  ASSERT_TRUE(writer.Lock(1, kUseRange, LockKind::kShared, kLockPatience));
  writer.NoteHolder(1, "LGPOST");
  ASSERT_TRUE(writer.Lock(1, kWriteRange, LockKind::kAlone, kLockPatience));
  const Books before = Stored(h);
  const std::string note = ReadBytes(LockNotePath(files.AccountPath()));

  const auto started = std::chrono::steady_clock::now();
  const CheckRun check = RunCheck(h, session);
  const auto waited = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(check.status, kExitFilesBusy);
  EXPECT_EQ(check.out, "");
  EXPECT_NE(check.errors.find("acct: " + files.AccountPath() +
                              " is being written by another program"),
            std::string::npos)
      << check.errors;
  EXPECT_NE(check.errors.find("nothing has been checked (the file is in use "
                              "by LGPOST since "),
            std::string::npos)
      << check.errors;
  // It waited its session's patience, not the three seconds of a session
  // that sets none.
  EXPECT_GE(waited, kTestPatience);
  EXPECT_LT(waited, std::chrono::milliseconds(2500));
  EXPECT_EQ(Stored(h), before);
  EXPECT_EQ(ReadBytes(LockNotePath(files.AccountPath())), note);

  // Once the writer is done, the same check reads the books.
  writer.Unlock(1, kWriteRange);
  const CheckRun after = RunCheck(h, session);
  EXPECT_NE(after.status, kExitFilesBusy) << after.errors;
  EXPECT_EQ(after.out.find("NOMACC"), std::string::npos) << after.out;
}

// A program that takes the files alone, and the keys that dismiss the
// recovered run's message and then back out at its first question.
struct AloneProgram {
  std::string program;
  std::string keys;
};

StoredAccount FirstAccount(const std::string& account_file) {
  const std::string stored = ReadBytes(account_file);
  return DecodeAccount(std::vector<std::uint8_t>(
      stored.begin(), stored.begin() + kStoredAccountLength));
}

// Another terminal's run was committed, and stopped before its records were
// written, in the moment between the start's judgement of the files and
// their being taken alone: the run is finished before anything reads the
// files, so the program never works on half a run, nor puts its own journal
// in the place of the one left.
TEST(TwoTerminals, ARunLeftAsTheFilesAreTakenAloneIsFinishedFirst) {
  const AloneProgram programs[] = {{"LGACCPRD", " N" + kLeaveSession},
                                   {"LGMONTH", " N\r" + kLeaveSession}};
  for (const AloneProgram& alone : programs) {
    SCOPED_TRACE(alone.program);
    Harness h;
    ChainCompany(h);
    const std::string account_file = h.Dir().File("NOMACC");
    StoredAccount renamed = FirstAccount(account_file);
    renamed.name = "NAMED BY THE OTHER TERMINAL";
    const std::vector<std::uint8_t> journal = EncodeJournal(
        Journal{"posting run",
                {JournalEntry{JournalEntry::Kind::kRecord, account_file, 1,
                              EncodeAccount(renamed)}}});
    bool planted = false;
    // Just before the use of the files is taken alone.
    h.platform().files.SetFaultHook([&](FileOperation op, int, long what) {
      if (op != FileOperation::kLock || what != 0 || planted) return false;
      planted = true;
      WriteTextFile(JournalOf(h), std::string(journal.begin(), journal.end()));
      return false;
    });
    const SessionResult result = h.Run(alone.program, alone.keys);
    h.platform().files.SetFaultHook({});
    EXPECT_EQ(result.status, kExitOk) << result.message;
    ASSERT_TRUE(planted);
    EXPECT_EQ(h.LogEvents("recovered"),
              std::vector<std::string>{"recovered posting run"});
    EXPECT_FALSE(JournalLeft(JournalOf(h)));
    EXPECT_EQ(FirstAccount(account_file).name.substr(0, 27),
              "NAMED BY THE OTHER TERMINAL");
  }
}

}  // namespace
}  // namespace books::testing
