#include "accountsproduction/unfinished_run.h"

#include <algorithm>
#include <vector>

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "yearend/draft_restore.h"
#include "yearend/work_file.h"

namespace books {

namespace {

constexpr int kLongestLine = 78;
constexpr int kChoiceColumn = 8;
constexpr int kPromptRow = 20;

// What the work file left behind can still do.
enum class LeftFile {
  kDraft,     // a copy of this very ledger: it can be restored
  kSame,      // a copy of the ledger exactly as it stands: nothing to lose
  kFinal,     // a final run of an earlier version, cut short: the year is
              // part closed, and nothing records how far it got
  kUnusable,  // unreadable, or a copy that does not fit this ledger
};

struct Examined {
  LeftFile kind = LeftFile::kUnusable;
  std::string problem;
  YearEndFile file;
};

// Whether the copy holds the ledger exactly as it stands, so that nothing
// was posted since it was written (the run stopped before posting).
bool LedgerUnchanged(ProductionState& state, const YearEndFile& file) {
  NominalLedger& ledger = state.ledger;
  if (file.posting_count != ledger.LastRecord()) return false;
  for (int n = 1; n <= static_cast<int>(file.accounts.size()); ++n) {
    const Account account = ledger.ReadAccount(n);
    const AccountSnapshot now{account.balance, account.first_posting,
                              account.last_posting};
    if (!(now == file.accounts[static_cast<std::size_t>(n - 1)])) return false;
  }
  return true;
}

Examined Examine(ProductionState& state) {
  const SessionContext& session = state.context.session;
  const Outcome<YearEndFile> read =
      ReadYearEndFile(state.context.platform.disk, session);
  Examined examined{LeftFile::kUnusable, read.reason(), YearEndFile{}};
  if (!read.ok()) return examined;
  examined.file = read.value();
  if (!read.value().has_snapshot) {
    examined.kind = LeftFile::kFinal;
    return examined;
  }
  examined.problem = WorkFileProblem(
      read,
      WorkFileNeeds{true, session.account_count, state.ledger.LastRecord()});
  if (examined.problem.empty())
    examined.kind = LedgerUnchanged(state, read.value()) ? LeftFile::kSame
                                                         : LeftFile::kDraft;
  return examined;
}

void Centred(Context& context, int row, std::string line) {
  if (line.size() > kLongestLine) line = line.substr(0, kLongestLine);
  WriteAt(context, row, CentreColumn(line, 80, 1), line);
}

std::vector<std::string> Explanation(const Examined& examined) {
  switch (examined.kind) {
    case LeftFile::kDraft:
      return {"It holds the ledger as it stood before that draft run began."};
    case LeftFile::kFinal:
      return {
          "It was written by a final run of an earlier version that stopped",
          "part way: the ledger holds part of that year's close (its closing",
          "values, perhaps its depreciation and more), and a new run would",
          "post them a second time. Put the company back from a backup made",
          "before that run (acct restore), or put the ledger right by hand."};
    case LeftFile::kSame:
    case LeftFile::kUnusable:
      break;
  }
  return {"It cannot be used to put the ledger back:", examined.problem + "."};
}

void ShowChoices(Context& context, const Examined& examined) {
  ShowScreenHeader(context, kProductionTitle);
  Centred(context, 8, "An earlier accounts production run did not finish:");
  Centred(context, 9, "its year-end work file is still there.");
  Centred(context, 10, YearEndFilePath(context.session));
  int row = 12;
  for (const std::string& line : Explanation(examined))
    Centred(context, row++, line);
  row = std::max(15, row + 1);
  if (examined.kind == LeftFile::kDraft)
    WriteAt(context, row++, kChoiceColumn,
            "R  Restore the ledger as it was before that run, then start");
  WriteAt(
      context, row++, kChoiceColumn,
      examined.kind == LeftFile::kFinal
          ? "D  The ledger is put right: delete the work file, then start"
          : "D  Delete the work file, keep the ledger as it is, then start");
  WriteAt(context, row, kChoiceColumn,
          "E  Exit to the menu and change nothing");
}

// "R", "D" or "E", as offered; anything else rings the bell.
std::string Choose(Context& context, bool may_restore) {
  FormField<std::string> field;
  field.prompt = may_restore ? "Select R, D or E : " : "Select D or E : ";
  field.prompt_column = 28;
  field.row = kPromptRow;
  field.column = 28 + static_cast<int>(field.prompt.size());
  field.width = 1;
  field.help.title = field.prompt;
  field.help.takes = {
      "A work file of an accounts production run that did not "
      "finish is in the data folder."};
  if (may_restore)
    field.help.keys.push_back({"R",
                               "restores the ledger as it was before that "
                               "run, then starts"});
  field.help.keys.push_back({"D",
                             "deletes the work file and keeps the ledger as "
                             "it is, then starts"});
  field.help.keys.push_back({"E", "returns to the menu, nothing changed"});
  field.check =
      [may_restore](const std::string& answer) -> Outcome<std::string> {
    if (answer == "D" || answer == "E" || (answer == "R" && may_restore))
      return answer;
    return RefusedWith(may_restore ? "Answer R, D or E; F1 says what each does"
                                   : "Answer D or E; F1 says what each does");
  };
  return *Ask(context, field).value;
}

// Whether the operator says the ledger of a part-closed year has been put
// back as it was before that run: only then may its work file go, since
// nothing else tells this ledger from one still part closed. A key, Y or
// N; Enter alone is not taken for either.
bool LedgerPutRight(Context& context) {
  FormField<std::string> field;
  field.prompt = "Is the ledger as it was before that run ? (Y/N) ";
  field.prompt_column = 16;
  field.row = kPromptRow + 2;
  field.column = 16 + static_cast<int>(field.prompt.size());
  field.width = 1;
  field.help.title = field.prompt;
  field.help.takes = {
      "Y only once the company has been put back from a backup made before "
      "that run, or its postings have been put right by hand."};
  field.help.keys = {{"Y", "deletes the work file, then starts"},
                     {"N", "returns to the menu, nothing changed"}};
  field.check = [](const std::string& answer) -> Outcome<std::string> {
    if (answer == "Y" || answer == "N") return answer;
    return RefusedWith("Answer Y or N; F1 says what each does");
  };
  return *Ask(context, field).value == "Y";
}

}  // namespace

std::string SettleUnfinishedRun(ProductionState& state) {
  Context& context = state.context;
  const std::string path = YearEndFilePath(context.session);
  FileSystem& disk = context.platform.disk;
  if (!disk.IsRegularFile(path)) return "";
  const Examined examined = Examine(state);
  if (examined.kind == LeftFile::kSame) {
    // Restoring would write the ledger as it is: the old copy can go.
    disk.Remove(path);
    return "";
  }
  ShowChoices(context, examined);
  const std::string choice = Choose(context, examined.kind == LeftFile::kDraft);
  if (choice == "E") ReturnToMenu(context, LGMENU, state.ledger.HeldFiles());
  if (choice == "R") {
    // Checked above against this ledger; the restore checks it again before
    // it writes anything. The ledger and the work file's removal go in
    // together.
    CompanyUpdate update(context, "draft restore", {LedgerPart(state.ledger)},
                         PrintPolicy::kAtOnce);
    const std::string problem =
        RestoreDraftRun(context, state.ledger, examined.file);
    if (!problem.empty())
      RefuseToStart(context, kProductionTitle,
                    "The ledger cannot be put back: " + problem + ".", LGMENU);
    update.Remove(path);
    update.Commit();
    return "The ledger is back as it was before the unfinished run.";
  }
  if (examined.kind == LeftFile::kFinal && !LedgerPutRight(context))
    ReturnToMenu(context, LGMENU, state.ledger.HeldFiles());
  disk.Remove(path);
  return "The work file of the unfinished run has been deleted.";
}

}  // namespace books
