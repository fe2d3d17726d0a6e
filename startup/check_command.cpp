#include "startup/check_command.h"

#include <ostream>

#include "library/context.h"
#include "library/runtime.h"
#include "nominal/ledger.h"
#include "nominal/ledger_files.h"
#include "nominal/soundness.h"
#include "platform/journal.h"
#include "startup/session_file.h"
#include "stock/stock_soundness.h"

namespace books {

namespace {

constexpr int kExitProblems = 1;

void Append(std::vector<Finding>& to, const std::vector<Finding>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The chart file as the nominal programs load it, then its ranges.
std::vector<Finding> CheckChart(Platform& platform, SessionContext& session) {
  Context context(session, platform, "CHECK");
  NominalLedger ledger(context);
  const std::string path = ledger.ChartFilePath();
  const LoadResult loaded = ledger.LoadCategories(1);
  if (!loaded.ok) {
    // The message names the file on its own line; one line is wanted here.
    std::string problem = loaded.message;
    const std::size_t named = problem.find(path + "\n");
    if (named != std::string::npos)
      problem = problem.substr(named + path.size() + 1);
    for (char& c : problem)
      if (c == '\n') c = ' ';
    if (!problem.empty() && problem.back() == '.') problem.pop_back();
    return {Finding{Severity::kDamage, path, "", problem}};
  }
  return CheckChartRanges(path, ledger.categories, session.account_count);
}

}  // namespace

std::vector<Finding> CheckBooks(SessionContext session) {
  Platform platform;
  FileSystem& disk = platform.disk;
  // A committed update not yet all in the files is what the books are:
  // the ledger is judged as its recovery will leave it.
  const LeftJournal left = JudgeLeftJournal(disk, LedgerJournalPath(session));
  std::vector<Finding> findings = UnfinishedNominalWork(disk, session, left);
  Append(findings, CheckLedgerFiles(disk, session,
                                    left.state == LeftJournal::State::kWhole
                                        ? &left.journal
                                        : nullptr));
  Append(findings, CheckChart(platform, session));
  Append(findings, CheckStockFiles(disk, session));
  return findings;
}

int RunCheckCommand(const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& errors) {
  static const char kUsage[] = "usage: acct check SESSIONFILE\n";
  if (args.size() != 1 || (args[0].size() > 1 && args[0][0] == '-')) {
    errors << "acct: "
           << (args.empty()      ? "the session file is missing"
               : args.size() > 1 ? "too many arguments"
                                 : "unknown option " + args[0])
           << "\n"
           << kUsage;
    return kExitUsage;
  }
  SessionFileError error;
  const std::optional<SessionFile> file = ReadSessionFile(args[0], error);
  if (!file) {
    errors << "acct: " << error.message << "\n";
    return kExitUsage;
  }
  const std::vector<Finding> findings = CheckBooks(file->session);
  for (const Finding& finding : findings) out << finding.Line() << "\n";
  return findings.empty() ? kExitOk : kExitProblems;
}

}  // namespace books
