// Many terminals on one company: 32 `acct` processes post runs at once
// while a month end is tried meanwhile. Every run lands whole or is refused
// in words, the month end runs or is refused in words, and the books come
// out sound (`acct check`) with balances that are exactly the runs each
// terminal printed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/durability/fault_scenarios.h"
#include "tests/durability/processes.h"

namespace books::testing {
namespace {

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

// `acct check` of the session: what it says on its output and its status.
std::pair<int, std::string> Checked(const Harness& h,
                                    const std::string& session) {
  const std::string out = h.Dir().File("check-out");
  const int raw = std::system(
      (AcctBinary() + " check " + session + " >" + out + " 2>&1 </dev/null")
          .c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadBytes(out)};
}

constexpr char kPosted[] = "hint NOMINAL POSTINGS printed";
constexpr char kRefused[] = "Nothing has been changed.";

// The session of one terminal of the company: its own printer file
// (`NAME-printer.txt`), so that its paper shows what it alone posted.
std::string TerminalSession(const Harness& h, const std::string& patience,
                            const std::string& name) {
  std::string text = ReadBytes(WriteSessionFile(h, patience));
  const std::string shared = "printer = " + h.Dir().File("printer.txt");
  const std::size_t at = text.find(shared);
  if (at == std::string::npos)
    ADD_FAILURE() << text;
  else
    text.replace(at, shared.size(),
                 "printer = " + h.Dir().File(name + "-printer.txt"));
  const std::string path = h.Dir().File(name + ".session");
  WriteTextFile(path, text);
  return path;
}

// What a terminal's paper says it posted: per account, the debits less the
// credits of every line of its run reports, in pence; and how many reports
// it printed. A report line has its date at column 8, the debit's account
// and amount at 20 and 36, the credit's at 53 and 69.
struct Paper {
  std::map<int, long> pence;
  int reports = 0;
};

long Pence(const std::string& amount) {
  std::string digits;
  for (char c : amount)
    if (c != ',' && c != ' ') digits += c;
  return digits.empty() ? 0 : std::lround(std::stod(digits) * 100);
}

int AccountAt(const std::string& line, std::size_t column) {
  if (line.size() < column) return 0;
  const std::string field = line.substr(column - 1, 8);
  return field.find_first_of("0123456789") == std::string::npos
             ? 0
             : std::stoi(field);
}

Paper PrintedRuns(const std::string& printed) {
  Paper paper;
  std::istringstream lines(printed);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("POSTING TOTALS", 0) == 0) ++paper.reports;
    const bool dated = line.size() > 15 && line[9] == '.' && line[12] == '.';
    if (!dated || line.size() < 36) continue;
    if (const int debit = AccountAt(line, 20))
      paper.pence[debit] += Pence(line.substr(35, 17));
    if (const int credit = AccountAt(line, 53))
      paper.pence[credit] -= Pence(line.substr(68));
  }
  return paper;
}

// The balances of the accounts the paper names are what it says; and no
// other account moved.
void ExpectBalancesArePaper(LedgerFiles& files, const Paper& paper,
                            int accounts) {
  for (int account = 1; account <= accounts; ++account) {
    const auto printed = paper.pence.find(account);
    const long pence = printed == paper.pence.end() ? 0 : printed->second;
    EXPECT_DOUBLE_EQ(files.Account(account).balance,
                     static_cast<double>(pence) / 100)
        << "account " << account;
  }
}

void AddPaper(Paper& total, const Paper& more) {
  total.reports += more.reports;
  for (const auto& [account, pence] : more.pence) total.pence[account] += pence;
}

// A terminal refused at its start, while the month end has the books
// alone, takes a key to leave the refusal, and the keys it was given go on
// from the nominal ledger menu: "01" of its first line's date chooses the
// posting program again and the rest of that line goes to its questions,
// so the first run it then posts holds only the run's later lines. What its
// reports say, not how many it printed, is what the books must hold.
TEST(ManyTerminals, ATerminalRefusedAtItsStartPostsWhatItsKeysThenSay) {
  Harness h;
  LedgerFiles files(h, 6);
  const std::string session = TerminalSession(h, kTestPatienceText, "poster");
  const std::string log = h.Dir().File("post-log");
  WriteTextFile(h.Dir().File("post-keys"), PostingRunsKeys(3));

  HeldKeys month_end_keys;
  h.platform().keys = &month_end_keys;
  std::thread month_end(
      [&] { RunSession(h.registry, h.session, h.platform(), "LGMONTH"); });
  month_end_keys.AwaitWaiting();  // at "Continue Month End? ", books alone
  const pid_t poster = Spawn({"start", session, "LGPOST", "--keys",
                              h.Dir().File("post-keys"), "--log", log});
  // The month end lets the books go once the poster has been refused, well
  // within the patience of the poster's next start.
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!Holds(ReadBytes(log), kRefused) &&
         std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  month_end_keys.Give("N\r" + kLeaveSession);
  month_end.join();
  EXPECT_EQ(Wait(poster), 0) << ReadBytes(log);

  ASSERT_TRUE(Holds(ReadBytes(log), "held alone by LGMONTH")) << ReadBytes(log);
  const Paper paper =
      PrintedRuns(ReadBytes(h.Dir().File("poster-printer.txt")));
  EXPECT_EQ(paper.reports, 3);
  EXPECT_EQ(Count(ReadBytes(log), kPosted), 3);
  // Three reports, of which the first lacks the 10.00 line.
  EXPECT_EQ(paper.pence.at(3), 2000);
  EXPECT_EQ(paper.pence.at(4), 750);
  ExpectBalancesArePaper(files, paper, 6);
}

// Among many terminals committing at once, each run's report note is
// written beside the ledger while others take the ledger's use lock and
// clear what killed programs left: a live commit's note must survive that.
// A month end that has the books alone for longer than the terminals'
// patience refuses those starting meanwhile, whose keys then go on from the
// menu (above): the books are judged against each terminal's paper.
TEST(ManyTerminals, ThirtyTwoPostingAtOnceWithAMonthEndLoseNothing) {
  constexpr int kTerminals = 32;
  constexpr int kRuns = 20;
  Harness h;
  LedgerFiles files(h, 6);
  // A short patience, so that terminals kept out are refused within the
  // test's time rather than waiting their turn.
  const std::string session = TerminalSession(h, "0.2", "month");
  // What the check says of these books before any run (the stock side's
  // files are missing; the ledger is sound).
  const auto quiet = Checked(h, session);
  ASSERT_FALSE(Holds(quiet.second, "NOMACC")) << quiet.second;
  WriteTextFile(h.Dir().File("post-keys"), PostingRunsKeys(kRuns));
  WriteTextFile(h.Dir().File("month-keys"), "Y\rY\r" + kLeaveSession);

  std::vector<pid_t> posters;
  for (int t = 0; t < kTerminals; ++t) {
    const std::string n = std::to_string(t);
    posters.push_back(
        Spawn({"start", TerminalSession(h, "0.2", "t" + n), "LGPOST", "--keys",
               h.Dir().File("post-keys"), "--log", h.Dir().File("log" + n)}));
  }
  const pid_t month_end =
      Spawn({"start", session, "LGMONTH", "--keys", h.Dir().File("month-keys"),
             "--log", h.Dir().File("month-log")});

  Paper landed;
  for (int t = 0; t < kTerminals; ++t) {
    const std::string n = std::to_string(t);
    SCOPED_TRACE("terminal " + n);
    const int status = Wait(posters[static_cast<std::size_t>(t)]);
    const std::string log = ReadBytes(h.Dir().File("log" + n));
    const Paper paper =
        PrintedRuns(ReadBytes(h.Dir().File("t" + n + "-printer.txt")));
    AddPaper(landed, paper);
    // A terminal kept out says so in words; its later keys then fall where
    // they may (they may print a report of an empty run), so only its paper
    // is judged. Kept from the ledger at its start, the refusal is logged;
    // kept from a commit for the whole patience (commits are slow under a
    // sanitizer), the help line says who writes the ledger and the
    // refusal rings the bell as the run is given up.
    if (Holds(log, kRefused) ||
        (Holds(log, "wait NOMACC being written") && Holds(log, "bell")))
      continue;
    EXPECT_EQ(paper.reports, Count(log, kPosted)) << log;
    EXPECT_EQ(paper.reports, kRuns) << log;
    EXPECT_EQ(status, 0) << log;
  }
  const int month_status = Wait(month_end);
  const std::string month_log = ReadBytes(h.Dir().File("month-log"));
  EXPECT_TRUE(Holds(month_log, "hint LEDGER SHEETS printed") ||
              Holds(month_log, kRefused))
      << month_log;
  EXPECT_EQ(month_status, 0) << month_log;

  EXPECT_GT(landed.reports, 0);
  const auto check = Checked(h, session);
  EXPECT_EQ(check, quiet) << check.second;
  // Every printed run is in the balances, whole, and nothing else is.
  ExpectBalancesArePaper(files, landed, 6);

  // Once they are done, the month end has the books to itself and runs.
  const pid_t alone =
      Spawn({"start", session, "LGMONTH", "--keys", h.Dir().File("month-keys"),
             "--log", h.Dir().File("alone-log")});
  EXPECT_EQ(Wait(alone), 0);
  EXPECT_TRUE(
      Holds(ReadBytes(h.Dir().File("alone-log")), "hint LEDGER SHEETS printed"))
      << ReadBytes(h.Dir().File("alone-log"));
  EXPECT_EQ(Checked(h, session), quiet);
  ExpectBalancesArePaper(files, landed, 6);
}

}  // namespace
}  // namespace books::testing
