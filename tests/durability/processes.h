// Other `acct` processes on the test's company: the session file they start
// from, starting and waiting for them, and keys that an in-process program
// receives only when the test hands them over, so that it can sit at a
// prompt holding its locks while another process tries its luck.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "screen/key_source.h"
#include "storage/text_file.h"
#include "tests/kit/harness.h"
#include "tests/posting/posting_keys.h"

extern char** environ;

namespace books::testing {

inline std::string AcctBinary() {
  const char* binary = std::getenv("ACCT_BINARY");
  if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
  return binary ? binary : "acct";
}

// How long the other terminals wait for a lock: long beside a commit's
// moment, short enough that a refusal does not set the length of the run.
inline constexpr std::chrono::milliseconds kTestPatience{500};
inline constexpr char kTestPatienceText[] = "0.5";

// The harness company as a session file beside its data.
inline std::string WriteSessionFile(
    const Harness& h, const std::string& lock_patience = kTestPatienceText) {
  const SessionContext& s = h.session;
  const std::string path = h.Dir().File("company.session");
  // The stock settings only where the company has them, as an older
  // company's file has none.
  std::string stock;
  for (const auto& [name, value] :
       {std::pair{"valuation", s.valuation},
        {"negative_stock", s.negative_stock},
        {"stock_ledger", s.stock_ledger},
        {"stock_account", s.stock_account},
        {"stock_received_account", s.stock_received_account},
        {"stock_cost_of_sales_account", s.stock_cost_of_sales_account},
        {"stock_difference_account", s.stock_difference_account}})
    if (!value.empty()) stock += std::string(name) + " = " + value + "\n";
  WriteTextFile(path,
                stock + "company_name = " + s.company_name +
                    "\nsession_date = " + s.session_date +
                    "\naccount_count = " + std::to_string(s.account_count) +
                    "\nnominal_path = " + s.nominal_path + "\nstock_path = " +
                    s.stock_path + "\nledger_path = " + s.ledger_path +
                    "\nunits_path = " + s.units_path +
                    "\ninstallation_options = " + s.installation_options +
                    "\nprinter = " + h.Dir().File("printer.txt") +
                    "\nlock_patience = " + lock_patience + "\n");
  return path;
}

// Starts `acct` with `arguments` without waiting for it.
inline pid_t Spawn(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  const std::string binary = AcctBinary();
  argv.push_back(const_cast<char*>(binary.c_str()));
  for (const std::string& a : arguments)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(
      posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ),
      0);
  return pid;
}

// The exit status, -1 when the process did not exit.
inline int Wait(pid_t pid) {
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// Runs `acct ARGUMENTS`, stopping itself at its `stop_at`-th write point
// (ACCT_STOP_AT_WRITE); the raw wait status.
inline int StartStoppingCommand(const std::string& arguments, long stop_at) {
  const std::string command = "ACCT_STOP_AT_WRITE=" + std::to_string(stop_at) +
                              " exec " + AcctBinary() + " " + arguments +
                              " >/dev/null 2>&1";
  return std::system(command.c_str());
}

// Runs `acct start` headless, stopping as StartStoppingCommand does.
inline int StartStoppingChild(const Harness& h, const std::string& program,
                              const std::string& keys, long stop_at) {
  WriteTextFile(h.Dir().File("keys"), keys);
  return StartStoppingCommand("start " + WriteSessionFile(h) + " " + program +
                                  " --keys " + h.Dir().File("keys"),
                              stop_at);
}

// Runs `acct ARGUMENTS` on a model of the disk over the company's folder,
// cutting the power just before its `cut_at`-th change there (or just
// after it ends), keeping `keep` of what was not synced
// (startup/stop_at_write.h); the raw wait status.
inline int StartCutCommand(const Harness& h, const std::string& arguments,
                           long cut_at, const std::string& keep) {
  const std::string command =
      "ACCT_CUT_POWER_AT=" + std::to_string(cut_at) +
      " ACCT_CUT_POWER_KEEP=" + keep +
      " ACCT_CUT_POWER_FOLDER=" + h.Dir().Path() +
      " ACCT_CUT_POWER_PAPER=" + h.Dir().File("printer.txt") + " exec " +
      AcctBinary() + " " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str());
}

inline int StartCutChild(const Harness& h, const std::string& program,
                         const std::string& keys, long cut_at,
                         const std::string& keep) {
  WriteTextFile(h.Dir().File("keys"), keys);
  return StartCutCommand(h,
                         "start " + WriteSessionFile(h) + " " + program +
                             " --keys " + h.Dir().File("keys"),
                         cut_at, keep);
}

// `runs` posting runs of three lines, six postings, each run the same:
// accounts 3, 4 and 2 debited 10, 2.50 and 1, accounts 5, 6 and 1 credited.
inline std::string PostingRunsKeys(int runs) {
  std::string keys;
  for (int run = 0; run < runs; ++run)
    keys += "\r" + LineKeys("010387", "3", "A1", "10", "5", "B1", "10") +
            LineKeys("", "4", "A2", "2.50", "6", "B2", "2.50") +
            LineKeys("", "2", "A3", "1", "1", "B3", "1") + "E\r" + "E\r";
  return keys + "N" + kLeaveSession;
}

inline bool Killed(int raw) {
  return (WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL) ||
         (WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGKILL);
}

class HeldKeys : public KeySource {
 public:
  int NextKey() override {
    std::unique_lock lock(mutex_);
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !keys_.empty(); });
    waiting_ = false;
    const int key = static_cast<unsigned char>(keys_.front());
    keys_.pop_front();
    return key;
  }
  void Give(const std::string& keys) {
    std::lock_guard lock(mutex_);
    keys_.insert(keys_.end(), keys.begin(), keys.end());
    changed_.notify_all();
  }
  // Until every key given has been taken and the program waits for more.
  void AwaitWaiting() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return waiting_ && keys_.empty(); });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<char> keys_;
  bool waiting_ = false;
};

}  // namespace books::testing
