// The runs that the fault tests stop at every write: a two-line posting
// run, a month end, and a draft and a final accounts production run (the
// draft one ends in the draft restore, the final one in the close of the
// year). Header-only; both the failed-write and the kill tests use them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "library/runtime.h"
#include "nominal/ledger_update.h"
#include "nominal/nominal_ledger.h"
#include "startup/check_command.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/chain/chain_books.h"
#include "tests/chain/chain_keys.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {

// A printed report and the update whose postings it shows: the report may
// be on paper only once that update is in the books.
struct PrintedAfter {
  std::string title;
  std::string update;  // the update's label
};

struct FaultScenario {
  std::string name;
  std::function<void(Harness&)> make;  // writes the books into the folder
  std::string program;
  std::string keys;
  std::vector<PrintedAfter> reports;
};

// Posts as the posting programs do, one update for all of `postings`.
inline void PostWhole(
    Harness& h,
    const std::vector<std::tuple<int, float, std::string, double>>& postings) {
  Context context(h.session, h.platform(), "TEST");
  NominalLedger ledger(context, kPostingProgramFiles);
  ledger.OpenAccountFile();
  ledger.OpenPostingFile();
  LedgerUpdate update(context, ledger, "test postings");
  for (const auto& [n, date, reference, amount] : postings)
    ledger.PostToAccount(n, date, reference, amount);
  update.Commit();
  h.platform().files.CloseAll();
}

// Three lines of two sides each, posted by LGPOST into a ledger of six
// accounts: the run that the reversal scenario reverses.
inline void RegisteredRunCompany(Harness& h) {
  LedgerFiles files(h, 6);
  const std::string keys =
      "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "100") +
      LineKeys("", "4", "", "25.50", "6", "", "25.50") +
      LineKeys("", "2", "PAY", "40", "1", "PAY", "40") + "E\r" + "RENT\rE\r" +
      "N" + kLeaveSession;
  // Posted from a terminal of its own, whose report stays apart from what
  // the reversal prints.
  Harness poster;
  poster.session = h.session;
  const SessionResult posted = poster.Run("LGPOST", keys);
  if (posted.status != kExitOk) ADD_FAILURE() << posted.message;
}

// A ledger of six accounts and a bank statement of three lines beside it,
// with its rules. The folder is made the working folder, where the names
// typed on the screen are found, so that one set of keys names the files
// in every run of the sweep, in this process and the children it starts.
inline void BankStatementCompany(Harness& h) {
  LedgerFiles files(h, 6);
  std::filesystem::current_path(h.Dir().Path());
  WriteBytes(h.Dir().File("statement.csv"),
             "Date,Description,Amount\n"
             "02/03/1987,TESCO,-23.45\n"
             "03/03/1987,Invoice 17,120.00\n"
             "04/03/1987,Window cleaner,-8.00\n");
  WriteBytes(h.Dir().File("bank.rules"),
             "skip 1\nfields date, description, amount\n"
             "date-format %d/%m/%Y\naccount1 1\naccount2 6\n");
}

// The statement reviewed, its last line taken out, and posted.
inline std::string BankReviewKeys() {
  return "statement.csv\rbank.rules\r"
         "T\r3\r"
         "A\r"
         "NARRATIVE\rE\r"
         "E\r" +
         kLeaveSession;
}

inline std::string TwoLineRunKeys() {
  return "\r" + LineKeys("010387", "3", "INV1", "100", "5", "CR1", "100") +
         LineKeys("", "4", "", "25.50", "6", "", "25.50") + "E\r" +
         "NARRATIVE\rE\r" + "N" + kLeaveSession;
}

// Closing values, and a depreciation rate amended on the way.
inline std::string ChainKeys(const std::string& mode) {
  ProductionKeys keys;
  keys.mode = mode;
  keys.closing = {{1, "23", "1800"}, {4, "7", "300"}};
  keys.depreciation = "1\r30\rE\r";
  return Keys(keys);
}

// A draft run reaches the books in one update held from its start, landed
// early only by the amended depreciation rate (the books then hold what
// was posted up to the rates): everything after it is printed only once
// the rest of the run is in.
inline std::vector<PrintedAfter> DraftChainReports() {
  const std::string rest = "draft accounts production, rest of the run";
  return {{"ACCOUNTS PRODUCTION ADJUSTMENTS", "draft accounts production"},
          {"TRADING ACCOUNT", rest},
          {"PROFIT & LOSS ACCOUNT", rest},
          {"BALANCE SHEET", rest},
          {"SCHEDULE OF ASSETS", rest}};
}

// A final run reaches the books in one update held from its start, and
// prints everything, the ledger sheets of the year it closes too, only once
// that update is in.
inline std::vector<PrintedAfter> FinalChainReports() {
  const std::string whole = "final accounts production";
  return {{"ACCOUNTS PRODUCTION ADJUSTMENTS", whole},
          {"NOMINAL TRIAL BALANCE", whole},
          {"TRADING ACCOUNT", whole},
          {"PROFIT & LOSS ACCOUNT", whole},
          {"BALANCE SHEET", whole},
          {"SCHEDULE OF ASSETS", whole},
          {"PREVIOUS BALANCE", whole}};
}

inline void ChainCompany(Harness& h) {
  ChainBooks books = SmallCompany(h);
  books.Post(company::kBank, 100, "CHQ 1").Post(company::kSales, -100, "INV 1");
  books.Write();
}

// A partnership of two: the profit shares amended on their screen, the
// profit shared out by LGPROFIT.
inline void PartnershipCompany(Harness& h) {
  h.session.installation_options = std::string(23, 'N') + "Y";
  ChainBooks books = SmallCompany(h, CompanyLayout{2});
  books.Rate(company::Partner(1), 50).Rate(company::Partner(2), 50);
  books.Write();
}

inline std::string PartnershipKeys() {
  ProductionKeys keys;
  keys.mode = "F";
  keys.closing = {{1, "23", "1800"}};
  keys.shares = "1\r60\r2\r40\rE\r";
  return Keys(keys);
}

inline std::vector<FaultScenario> FaultScenarios() {
  return {
      {"TwoLinePostingRun",
       [](Harness& h) {
         LedgerFiles files(h, 6);
         PostWhole(h, {{3, 870301, "OLD", 10}, {5, 870301, "OLD", -10}});
       },
       "LGPOST",
       TwoLineRunKeys(),
       {{"NOMINAL POSTINGS", "posting run"}}},
      {"MonthEnd",
       [](Harness& h) {
         LedgerFiles files(h, 6);
         PostWhole(h, {{2, 870301, "INV1", 100},
                       {5, 870301, "INV1", -100},
                       {2, 870302, "PAY", -30},
                       {6, 870302, "PAY", 30}});
       },
       "LGMONTH",
       "Y\rY\r" + kLeaveSession,
       {}},
      {"DraftAccountsAndRestore", ChainCompany, "LGACCPRD", ChainKeys("D"),
       DraftChainReports()},
      {"FinalAccountsAndYearClose", ChainCompany, "LGACCPRD", ChainKeys("F"),
       FinalChainReports()},
      {"PartnershipFinalAccounts", PartnershipCompany, "LGACCPRD",
       PartnershipKeys(), FinalChainReports()},
      {"ReversalOfARun",
       RegisteredRunCompany,
       "LGREVERS",
       "1\rYE\r" + kLeaveSession,
       {{"NOMINAL POSTINGS", "posting run"}}},
      {"ReviewOfABankStatement",
       BankStatementCompany,
       "LGBANK",
       BankReviewKeys(),
       {{"NOMINAL POSTINGS", "posting run"}}},
  };
}

// The ledger as stored: the account file's bytes, the posting file's, the
// run register's and BANKSEEN's (each empty while there is none), which
// land with each run.
using Books = std::tuple<std::string, std::string, std::string, std::string>;

inline std::string BytesIfThere(const std::string& path) {
  return FileExists(path) ? ReadBytes(path) : "";
}

inline Books Stored(const Harness& h) {
  return {ReadBytes(h.Dir().File("NOMACC")), ReadBytes(h.Dir().File("NOMPOST")),
          BytesIfThere(h.Dir().File("NOMRUNS")),
          BytesIfThere(h.Dir().File("BANKSEEN"))};
}

inline std::string JournalOf(const Harness& h) {
  return h.Dir().File("NOMACC") + ".JNL";
}

// The note a posting run's commit leaves beside the ledger until its report
// has printed (books/unprinted_report.h), when there is one.
inline std::string ReportNote(const Harness& h) {
  std::vector<std::string> names;
  RealFiles().ListFolder(h.Dir().Path(), names);
  for (const std::string& name : names)
    if (name.rfind("NOMACC.UNPRINTED.", 0) == 0) return h.Dir().File(name);
  return "";
}

// The reports a start kept of runs whose report never printed.
inline std::vector<std::string> KeptReports(const Harness& h) {
  std::vector<std::string> names;
  RealFiles().ListFolder(h.Dir().Path(), names);
  std::vector<std::string> kept;
  for (const std::string& name : names)
    if (name.rfind("unprinted-posting-run-", 0) == 0)
      kept.push_back(ReadBytes(h.Dir().File(name)));
  return kept;
}

// Keys for a start that leaves the posting program at once: a key first
// for the message of what the start finishes or keeps.
inline std::string LeaveAfterRecoveryKeys(const Harness& h) {
  const bool told = JournalLeft(JournalOf(h)) || !ReportNote(h).empty();
  return std::string(told ? " " : "") + "N" + kLeaveSession;
}

inline std::string CommitLabel(const Harness& h) {
  const std::string bytes = ReadBytes(JournalOf(h));
  const Outcome<Journal> decoded = DecodeJournal(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return decoded.ok() ? decoded.value().label : "";
}

// The books between one update and the next in a run without faults, in
// order: at each write of a commit made while no journal is about, and at
// the end; with the label of the update that led from each to the next.
struct CleanRun {
  std::set<Books> boundaries;
  std::vector<Books> order;
  std::vector<std::string> labels;  // labels[i] led from order[i]
  Books final_books;
  std::string printed;  // what the run put on paper
  long write_points = 0;

  // How many updates the books hold (the latest place they take in the
  // order); -1 when they are not between updates.
  int UpdatesIn(const Books& books) const {
    for (int i = static_cast<int>(order.size()) - 1; i >= 0; --i)
      if (order[static_cast<std::size_t>(i)] == books) return i;
    return -1;
  }
  // How many updates the books must hold for `report` to be on paper.
  int UpdatesBehind(const PrintedAfter& report) const {
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (labels[i] == report.update) return static_cast<int>(i) + 1;
    ADD_FAILURE() << "no update \"" << report.update << "\" in a clean run";
    return 0;
  }
};

inline CleanRun RunClean(const FaultScenario& scenario) {
  Harness h;
  scenario.make(h);
  CleanRun clean;
  clean.order.push_back(Stored(h));
  h.platform().files.SetFaultHook([&](FileOperation op, int file, long) {
    if (!IsWritePoint(op)) return false;
    ++clean.write_points;
    if (file != 0) return false;
    if (FileExists(JournalOf(h))) {
      if (clean.labels.size() < clean.order.size())
        clean.labels.push_back(CommitLabel(h));
    } else if (!JournalLeft(JournalOf(h)) &&
               clean.labels.size() == clean.order.size()) {
      clean.order.push_back(Stored(h));
    }
    return false;
  });
  const SessionResult result = h.Run(scenario.program, scenario.keys);
  EXPECT_EQ(result.status, kExitOk) << result.message;
  clean.final_books = Stored(h);
  clean.printed = h.Printed();
  if (clean.labels.size() == clean.order.size())
    clean.order.push_back(clean.final_books);
  clean.boundaries.insert(clean.order.begin(), clean.order.end());
  for (const PrintedAfter& report : scenario.reports)
    EXPECT_NE(h.Printed().find(report.title), std::string::npos)
        << report.title << " is not printed by a clean run";
  return clean;
}

// After a stopped run and a later start: the books hold each update whole
// or not at all, every report on paper shows postings that are in the
// books, and the ledger passes every soundness check.
inline void ExpectWholeBooks(const Harness& h, const FaultScenario& scenario,
                             const CleanRun& clean,
                             const std::string& printed) {
  const Books books = Stored(h);
  const int updates = clean.UpdatesIn(books);
  EXPECT_GE(updates, 0) << "the books hold part of an update";
  for (const PrintedAfter& report : scenario.reports) {
    if (printed.find(report.title) == std::string::npos) continue;
    EXPECT_GE(updates, clean.UpdatesBehind(report))
        << report.title << " is printed for an update not in the books";
  }
  for (const Finding& finding : CheckBooks(h.session).findings)
    if (finding.file == h.Dir().File("NOMACC") ||
        finding.file == h.Dir().File("NOMPOST"))
      ADD_FAILURE() << finding.Line();
}

// After a stopped run and a later start: a posting run in the books whose
// report is not on paper has had its report kept, as it would have
// printed, and the operator told; one whose report printed, or one not in
// the books, has none kept. `note_left`: the run's report note was there
// before the later start, as when the run stopped after its report reached
// the paper but before the note went, which the start cannot tell from a
// report that never printed. No note outlives the start.
inline void ExpectUnprintedReportKept(const Harness& h,
                                      const FaultScenario& scenario,
                                      const CleanRun& clean,
                                      const std::string& printed,
                                      bool note_left) {
  EXPECT_EQ(ReportNote(h), "");
  const std::vector<std::string> kept = KeptReports(h);
  const PrintedAfter posting{"NOMINAL POSTINGS", "posting run"};
  const bool posts = std::any_of(
      scenario.reports.begin(), scenario.reports.end(),
      [&](const PrintedAfter& r) { return r.title == posting.title; });
  if (!posts) {
    EXPECT_TRUE(kept.empty());
    return;
  }
  const bool in_books =
      clean.UpdatesIn(Stored(h)) >= clean.UpdatesBehind(posting);
  const bool on_paper = printed.find(posting.title) != std::string::npos;
  if (!in_books || (on_paper && !note_left)) {
    EXPECT_TRUE(kept.empty()) << "a report kept of a run "
                              << (in_books ? "that printed" : "not posted");
    EXPECT_TRUE(h.LogEvents("unprinted report kept").empty());
    return;
  }
  ASSERT_EQ(kept.size(), 1u) << "the report of a posted run is lost";
  EXPECT_NE(kept[0].find("POSTING TOTALS"), std::string::npos) << kept[0];
  EXPECT_EQ(clean.printed.substr(0, kept[0].size()), kept[0])
      << "the kept report is not the report the run prints";
  EXPECT_FALSE(h.LogEvents("unprinted report kept in " + h.Dir().Path() +
                           "/unprinted-posting-run-")
                   .empty());
}

}  // namespace books::testing
