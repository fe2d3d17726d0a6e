#include "startup/check_command.h"

#include <cmath>
#include <cstdio>
#include <ostream>

#include "library/context.h"
#include "library/reading_hold.h"
#include "library/runtime.h"
#include "nominal/ledger_files.h"
#include "nominal/month_end_record.h"
#include "nominal/nominal_ledger.h"
#include "nominal/run_register.h"
#include "nominal/soundness.h"
#include "startup/session_file.h"
#include "stock/parts_soundness.h"
#include "stock/stock_file.h"
#include "stock/stock_settings.h"
#include "stock/stock_soundness.h"
#include "stock/stock_valuation.h"
#include "storage/file_lock.h"
#include "storage/journal.h"
#include "yearend/close_record.h"
#include "yearend/work_file.h"

namespace books {

namespace {

constexpr int kExitProblems = 1;

void Append(std::vector<Finding>& to, const std::vector<Finding>& more) {
  to.insert(to.end(), more.begin(), more.end());
}

// The chart file as the nominal programs load it, then its ranges.
std::vector<Finding> CheckChart(Platform& platform, SessionContext& session) {
  Context context(session, platform, "CHECK");
  NominalLedger ledger(context, kPostingProgramFiles);
  const std::string path = ledger.ChartFilePath();
  const Outcome<void> loaded = ledger.LoadCategories();
  if (!loaded.ok()) {
    // The message names the file on its own line; one line is wanted here.
    std::string problem = loaded.reason();
    const std::size_t named = problem.find(path + "\n");
    if (named != std::string::npos)
      problem = problem.substr(named + path.size() + 1);
    for (char& c : problem)
      if (c == '\n') c = ' ';
    if (!problem.empty() && problem.back() == '.') problem.pop_back();
    return {Finding{Severity::kDamage, path, "", problem}};
  }
  return CheckChartRanges(path, ledger.Categories().categories(),
                          session.account_count);
}

// The date of the last month end, where the ledger keeps one.
std::vector<Finding> CheckMonthEndRecord(FileSystem& disk,
                                         const SessionContext& session) {
  const Outcome<float> read = ReadLastMonthEnd(disk, session);
  if (read.ok()) return {};
  std::string problem = read.reason();
  problem = problem.substr(0, problem.find(".\n"));
  return {Finding{Severity::kDamage, MonthEndRecordPath(session), "", problem}};
}

// Where stock is joined to the ledger, the stock account should hold what
// the stock is worth: movements typed over in INITEM, or postings made to
// the account by hand, make them drift apart.
std::vector<std::string> StockLedgerWarnings(FileSystem& disk,
                                             const SessionContext& session,
                                             const LedgerRead& ledger) {
  const Outcome<StockSettings> settings = StockSettingsOf(session);
  if (!settings.ok() || !settings.value().joined_to_ledger) return {};
  const int account = settings.value().accounts.stock;
  if (account < 1 || account > static_cast<int>(ledger.image.accounts.size()))
    return {"warning: the stock account " + std::to_string(account) +
            " (stock_account) is not in the ledger"};
  const Outcome<StockValuation> valued =
      ValueCompanyStock(disk, session, session.session_date_number);
  if (!valued.ok()) return {};
  const double worth = std::round(valued.value().cost_value * 100) / 100;
  const double balance =
      ledger.image.accounts[static_cast<std::size_t>(account - 1)].balance;
  if (std::fabs(worth - balance) < 0.005) return {};
  char text[160];
  std::snprintf(text, sizeof text,
                "warning: the stock is worth %.2f (%s cost) but the stock "
                "account %d holds %.2f",
                worth, ValuationMethodName(valued.value().method).c_str(),
                account, balance);
  return {text};
}

// File numbers of the check's own table, for the holds.
constexpr int kLedgerHold = 1;
constexpr int kStockHold = 2;

constexpr char kNothingChecked[] = "nothing has been checked";

}  // namespace

BooksChecked CheckBooks(SessionContext session,
                        std::chrono::milliseconds patience) {
  Platform platform;
  FileSystem& disk = platform.disk;
  BooksChecked checked;
  std::vector<Finding>& findings = checked.findings;
  LedgerRead ledger;
  {
    ReadingHold hold(platform.files, kLedgerHold,
                     session.nominal_path + session.account_file_name,
                     kAccountRecordLength, patience, kNothingChecked);
    if (!hold.Busy().empty()) return BooksChecked{{}, hold.Busy(), {}};
    // A committed update not yet all in the files is what the books are:
    // the ledger is judged as its recovery will leave it.
    const LeftJournal left = JudgeLeftJournal(disk, LedgerJournalPath(session));
    findings = UnfinishedNominalWork(disk, session, left);
    JudgeLeftWorkFile(disk, session, findings);
    ledger = ReadLedgerFiles(
        disk, session,
        left.state == LeftJournal::State::kWhole ? &left.journal : nullptr);
  }
  Append(findings,
         ledger.findings.empty() ? CheckLedger(ledger.image) : ledger.findings);
  Append(findings, CheckChart(platform, session));
  Append(findings, CheckCloseRecord(disk, session));
  Append(findings, CheckRunRegister(disk, session));
  Append(findings, CheckMonthEndRecord(disk, session));
  Append(findings, CheckSupplierFiles(disk, session));
  ReadingHold hold(platform.files, kStockHold, session.stock_path + "STOCK",
                   kStockRecordLength, patience, kNothingChecked);
  if (!hold.Busy().empty()) return BooksChecked{{}, hold.Busy(), {}};
  // Judged again under STOCK's hold: a recovery holds STOCK too, so the
  // journal found now stays as it is until the stock files are read.
  const std::string ledger_journal = LedgerJournalPath(session);
  const LeftJournal ledger_left = JudgeLeftJournal(disk, ledger_journal);
  Append(findings,
         CheckStockFiles(
             disk, session,
             {ledger_journal, ledger_left.state == LeftJournal::State::kWhole
                                  ? &ledger_left.journal
                                  : nullptr}));
  Append(findings, CheckPartsFile(disk, session));
  // The value is worked out from the files as they are, so it is compared
  // only when no update is left to finish in them.
  if (ledger.findings.empty() &&
      ledger_left.state == LeftJournal::State::kNone &&
      !JournalLeft(disk, session.stock_path + kStockFileName + ".JNL"))
    checked.warnings = StockLedgerWarnings(disk, session, ledger);
  return checked;
}

int RunCheckCommand(const CommandArguments& arguments, std::ostream& out,
                    std::ostream& errors) {
  const Outcome<SessionFile> file = ReadSessionFile(arguments.Positional(0));
  if (!file.ok()) {
    errors << "acct: " << file.reason() << "\n";
    return kExitUsage;
  }
  const BooksChecked checked =
      CheckBooks(file.value().session, file.value().settings.lock_patience);
  if (!checked.busy.empty()) {
    errors << "acct: " << checked.busy << "\n";
    return kExitFilesBusy;
  }
  for (const Finding& finding : checked.findings) out << finding.Line() << "\n";
  for (const std::string& warning : checked.warnings) out << warning << "\n";
  return checked.findings.empty() ? kExitOk : kExitProblems;
}

}  // namespace books
