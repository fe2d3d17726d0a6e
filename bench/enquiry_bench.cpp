// The enquiries at capacity as whole processes, each beside its floor run
// the same way: `acct start` on the trial balance of 500 accounts with a
// full posting file, and on the enquiry of one account of 32 000 postings
// opened and paged to its end; the floor is a process that reads the same
// two files bare (cat), which is all either program must read.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/capacity_company.h"
#include "bench/side_by_side.h"
#include "library/context.h"
#include "nominal/nominal_ledger.h"
#include "screen/key_source.h"
#include "startup/session_file.h"
#include "storage/text_file.h"

extern char** environ;

namespace books::bench {
namespace {

constexpr long kEnquiryPostings = 32000;

// Runs `args` as a process with its output thrown away; its exit status.
int RunProcess(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Folder(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  return std::string(tmp != nullptr ? tmp : "/tmp") + "/books-enquiry-" + name +
         "-" + std::to_string(getpid());
}

// A capacity company whose account 1 has `postings` postings, a debit and
// a credit of 10.00 in turn, and nothing else.
CapacityCompany OneLongAccount(const std::string& folder, long postings) {
  CapacityCompany company = CreateCapacityCompany(folder, 0);
  const Outcome<SessionFile> file = ReadSessionFile(company.session_file);
  SessionContext session = file.value().session;
  Platform platform;
  Context context(session, platform, "BENCH");
  NominalLedger ledger(context, kPostingProgramFiles);
  ledger.OpenAccountFile();
  ledger.OpenPostingFile();
  for (long i = 0; i < postings; ++i)
    ledger.PostToAccount(1, 870301, "REF" + std::to_string(i % 1000),
                         i % 2 == 0 ? 10 : -10);
  platform.files.CloseAll();
  return company;
}

void TimeBesideFloor(benchmark::State& state, const CapacityCompany& company,
                     const std::string& program, const std::string& keys) {
  const std::string keys_file = company.folder + "/bench.keys";
  WriteTextFile(keys_file, keys);
  const std::vector<std::string> acct = {
      ACCT_BINARY_PATH, "start",  company.session_file,
      program,          "--keys", keys_file};
  const std::vector<std::string> floor = {"/bin/cat", company.account_file,
                                          company.posting_file};
  if (RunProcess(acct) != 0) {
    state.SkipWithError("the program did not end normally");
    return;
  }
  SideBySide timing;
  for (auto _ : state) {
    timing.AddProgram(state, SideBySide::Seconds([&] { RunProcess(acct); }));
    timing.AddFloor("floor", SideBySide::Seconds([&] { RunProcess(floor); }));
  }
  timing.Report(state);
}

void BM_TrialBalanceAtCapacity(benchmark::State& state) {
  const CapacityCompany company =
      CreateCapacityCompany(Folder("trial"), kMonthEndPostings);
  // Open, leave, and leave the menus.
  TimeBesideFloor(state, company, "LGTRIAL", "EE\rE\r");
  RunProcess({"/bin/rm", "-rf", company.folder});
}
BENCHMARK(BM_TrialBalanceAtCapacity)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_EnquiryOfALongAccountPagedToItsEnd(benchmark::State& state) {
  const CapacityCompany company =
      OneLongAccount(Folder("account"), kEnquiryPostings);
  // 14 lines a screen: the brought-forward line and 32 000 postings.
  const std::string keys =
      "1\r" +
      std::string(kEnquiryPostings / 14 + 1, static_cast<char>(kKeyPageDown)) +
      "EE\rE\r";
  TimeBesideFloor(state, company, "LGENQ", keys);
  RunProcess({"/bin/rm", "-rf", company.folder});
}
BENCHMARK(BM_EnquiryOfALongAccountPagedToItsEnd)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace books::bench
