/*
 * Runs the screen dialogue that takes back a posting run, and posts the result. RunRunReversal
 * opens the ledger once, then loops: ReadRuns takes a fresh picture, DrawList and ChooseRun settle
 * on a run, ConfirmRun shows its postings and PostReversal writes the opposite legs. The chosen
 * run travels as a pointer into that pass's RunsNow, so it is good for one pass only. The list is
 * read before the ledger is held for writing, which is why PostReversal checks the run again under
 * the hold. The outcome is left in `said` for the next list.
 */
#include "runreversal/run_reversal.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "books/company_files.h"
#include "books/company_update.h"
#include "books/registered_run.h"
#include "books/unprinted_report.h"
#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/numeric_text.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/scroll_window.h"
#include "nominal/ledger_snapshot.h"
#include "nominal/nominal_ledger.h"
#include "nominal/run_register.h"
#include "postingrun/run_report.h"
#include "runreversal/reversal_legs.h"

namespace books {
namespace {

constexpr char kTitle[] = "REVERSE A POSTING RUN";
// The ledger is read for the list under a number of its own, beside the
// account and posting files the reversal keeps open for its update.
constexpr int kReadFile = 3;
constexpr int kHeadingRow = 6;
constexpr int kFirstLineRow = 7;
// Rows 7 to 20, which ends just above the rule on row 21.
constexpr int kLineRows = 14;
constexpr int kRuleRow = 21;
constexpr int kQuestionRow = 22;
constexpr int kStatusRow = 23;
constexpr int kLegendRow = 24;

struct ReversalProgram {
  explicit ReversalProgram(Context& c)
      : context(c), ledger(c, kPostingProgramFiles) {}
  Context& context;
  NominalLedger ledger;
  std::string said;  // row 23 of the next list: what the last reversal did
};

// The runs since the month end as the ledger stands now, with the ledger's
// accounts (for their names) and the register read with them.
struct RunsNow {
  // Account n is at index n - 1; PostingLine relies on it.
  std::vector<Account> accounts;
  // Its last_number lets RunToReverse tell a run of an earlier month from a number not yet given
  // out.
  RunRegister runs;
  // FindRun hands out pointers into this vector, so it must not change or go away while a chosen
  // run is in use.
  std::vector<ListedRun> listed;
};

// For a text of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char above 127 can be.
std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The files are opened only once the categories have loaded, and the first failure of the two is
// the one reported.
void StartLedger(ReversalProgram& p) {
  Context& context = p.context;
  Outcome<void> check = p.ledger.LoadCategories();
  if (check.ok()) check = p.ledger.OpenCheckedFiles();
  if (!check.ok()) RefuseToStart(context, kTitle, check.reason(), LGMENU);
  // Shared with the posting terminals; the month end, which gives the
  // month's postings up, is kept out while a run is looked at.
  for (int handle : p.ledger.HeldFiles()) {
    const Outcome<void> taken = TakeFile(context, handle, LockKind::kShared);
    if (!taken.ok()) RefuseToStart(context, kTitle, taken.reason(), LGMENU);
  }
}

// Takes the ledger snapshot and then the register, and has RunsSinceMonthEnd match the two. The
// code after each RefuseToStart uses the result without a further test, so that call must not come
// back.
RunsNow ReadRuns(Context& context) {
  LedgerSnapshotRead read =
      ReadLedgerSnapshot(context.platform.files, kReadFile, context.session,
                         context.platform.lock_patience);
  if (!read.ok)
    RefuseToStart(context, kTitle,
                  "The runs cannot be listed:\n" + read.reason +
                      ".\nNothing has been changed.",
                  LGMENU);
  const Outcome<RunRegister> runs = RegisterForRun(context);
  if (!runs.ok())
    RefuseToStart(context, kTitle,
                  runs.reason() + ".\nNothing has been changed.", LGMENU);
  RunsNow now;
  now.accounts = read.snapshot.image.accounts;
  now.runs = runs.value();
  now.listed = RunsSinceMonthEnd(read.snapshot.image, now.runs);
  return now;
}

// Debits are the amounts above zero, so a run of 100.00, 25.50 and -125.50 shows 125.50. Adding
// the credits too would bring a balanced run to nil.
double DebitsOf(const ListedRun& run) {
  double debits = 0;
  for (const Posting& posting : run.postings)
    if (posting.amount > 0) debits += posting.amount;
  return debits;
}

// What the list says of a run after its figures.
std::string About(const ListedRun& run) {
  // Being reversed comes before the narrative, so a reversed run shows the run that took it back
  // in place of its own text.
  if (run.reversed_by >= 0)
    return "reversed by run " + std::to_string(run.reversed_by);
  // Number 0 marks a run that has no entry in the register.
  return run.number == 0 ? "found among the postings" : run.narrative;
}

// "3      03.01.27     4    125.50  pts/3   RENT FOR MARCH".
std::string ListLine(Context& context, const ListedRun& run) {
  PrintLineBuffer line(0);
  line.Put(1, RunLabel(run)).Put(8, DateToText(run.date));
  line.Put(18, NumericPrintForm(static_cast<long>(run.postings.size())));
  line.Put(24, FormatMoney(context, DebitsOf(run)));
  const std::string about = About(run);
  // The cuts keep the columns apart: 8 characters from column 36 end at 43, and 34 from column 46
  // end at 79.
  line.Put(36, run.terminal.substr(0, 8)).Put(46, about.substr(0, 34));
  return line.Text();
}

// A run in the F1 window, which is narrower than the screen.
std::string ChoiceLine(Context& context, const ListedRun& run) {
  const std::string about = About(run);
  return PrintLineBuffer(0)
      .Put(1, RunLabel(run))
      .Put(8, DateToText(run.date))
      .Put(17, FormatMoney(context, DebitsOf(run)))
      .Put(29, about.substr(0, 36))
      .Text();
}

std::vector<std::string> ListLines(Context& context, const RunsNow& now) {
  std::vector<std::string> lines;
  for (const ListedRun& run : now.listed)
    lines.push_back(ListLine(context, run));
  return lines;
}

// Shows only the tail of the list when it is longer than the screen; F1 in ChooseRun offers the
// whole of it.
void DrawList(Context& context, const RunsNow& now, const std::string& said) {
  ShowScreenHeader(context, kTitle);
  SetColours(context, Scheme::kTitle);
  WriteAt(context, kHeadingRow, 1,
          "Run    Date      Postings    Debits  Terminal  Narrative");
  SetColours(context, Scheme::kNormal);
  const std::vector<std::string> lines = ListLines(context, now);
  // The latest runs: the one to take back is most often the last.
  const std::size_t shown = std::min<std::size_t>(lines.size(), kLineRows);
  // With 20 runs, 14 are shown starting at index 6, so the newest stands on the lowest row.
  for (std::size_t i = 0; i < shown; ++i)
    WriteAt(context, kFirstLineRow + static_cast<int>(i), 1,
            lines[lines.size() - shown + i]);
  if (lines.empty())
    WriteAt(context, kFirstLineRow, 1, "No runs since the month end");
  const std::string count =
      Counted(static_cast<long>(lines.size()), "run") + " since the month end";
  // The rule always fills 79 columns: a count of 20 characters gets 58 dashes and one blank before
  // it.
  WriteAt(context, kRuleRow, 1,
          std::string(79 - count.size() - 1, '-') + " " + count);
  if (!said.empty()) WriteAt(context, kStatusRow, 1, said.substr(0, 79));
}

// Compares with RunLabel, the same text the list shows, so numbered runs and those found among the
// postings are looked up alike. The pointer belongs to `now`.
const ListedRun* FindRun(const RunsNow& now, const std::string& label) {
  for (const ListedRun& run : now.listed)
    if (RunLabel(run) == label) return &run;
  return nullptr;
}

// Why a run of that label cannot be reversed, or the run.
Outcome<const ListedRun*> RunToReverse(const RunsNow& now,
                                       const std::string& answer) {
  // The answer is folded to capitals and stripped of blanks at both ends, so " p12 " is looked up
  // as "P12".
  std::string label = Upper(answer);
  label.erase(0, label.find_first_not_of(' '));
  label.erase(label.find_last_not_of(' ') + 1);
  const ListedRun* run = FindRun(now, label);
  if (run != nullptr && run->reversed_by >= 0)
    return RefusedWith("Run " + label + " is reversed already, by run " +
                       std::to_string(run->reversed_by));
  if (run != nullptr) return run;
  // At most 8 digits are let through, which keeps std::stol below within the range of a long.
  const bool digits = !label.empty() && CheckDigits(label) && label.size() < 9;
  // A number the register has given out but the list does not hold belongs to a closed month. With
  // last_number 40 and runs 31 to 40 listed, 12 gets this answer, while 41 falls through to the
  // one below.
  if (digits && std::stol(label) >= 1 &&
      std::stol(label) <= now.runs.last_number)
    return RefusedWith("Run " + label +
                       " was posted before the last month end: its postings "
                       "are no longer in the posting file");
  return RefusedWith("No run " + label +
                     " since the month end: F1 lists the runs there are");
}

// Asks for a run until one passes RunToReverse, or returns nothing when the operator answers E or
// just Enter. The callbacks hold `now` and `context` by reference, which is sound because Ask uses
// the field before this function returns.
std::optional<const ListedRun*> ChooseRun(ReversalProgram& p,
                                          const RunsNow& now) {
  Context& context = p.context;
  FormField<const ListedRun*> field;
  field.prompt = "Run to reverse ? ";
  field.prompt_column = 1;
  field.row = kQuestionRow;
  field.column = 18;
  field.width = 6;
  field.name = "Run to reverse";
  field.takes =
      "the number of a run since the month end, or P and the first posting "
      "of a run found among the postings";
  field.check = [&now](const std::string& answer) {
    return RunToReverse(now, answer);
  };
  // These answers carry no run, so they come back without a value and lead to the menu.
  field.own_answers = {"E", ""};
  field.help.takes = {
      "The number of a run posted since the month end (the list shows the "
      "latest), or for a run found among the postings that no run of the "
      "register accounts for (posted before the register began, or by the "
      "year end), P and its first posting record, as listed.",
      "Its postings are shown before anything is posted."};
  field.help.enter = "returns to the menu";
  field.help.keys = {{"E", "returns to the menu"}};
  field.help.choices_heading = "Runs since the month end";
  field.help.choices = [&context, &now] {
    std::vector<std::string> lines;
    for (const ListedRun& run : now.listed)
      lines.push_back(ChoiceLine(context, run));
    return lines;
  };
  const FieldAnswer<const ListedRun*> answer = Ask(context, field);
  if (!answer.value) return std::nullopt;
  return *answer.value;
}

// A posting of the run as the confirmation lists it.
std::string PostingLine(Context& context, const RunsNow& now,
                        const ListedRun& run, std::size_t i) {
  const Posting& posting = run.postings[i];
  const int account = run.accounts[i];
  // An account number outside the table gives an empty name, so the posting is still listed and no
  // index runs past the end.
  const std::string name =
      account >= 1 && account <= static_cast<int>(now.accounts.size())
          ? Trimmed(now.accounts[static_cast<std::size_t>(account - 1)].name)
          : "";
  PrintLineBuffer line(0);
  line.Put(1, NumericPrintForm(account)).Put(7, name.substr(0, 28));
  line.Put(36, DateToText(posting.date)).Put(46, posting.reference);
  // Debits, and amounts of zero, go in the column at 53; credits go in the one at 67.
  line.Put(posting.amount >= 0 ? 53 : 67, FormatMoney(context, posting.amount));
  return line.Text();
}

// Redraws the whole window from its top posting. The postings themselves stay in `run`; the window
// holds only the position.
void DrawPostings(Context& context, const RunsNow& now, const ListedRun& run,
                  const ScrollWindow& window) {
  for (int i = 0; i < window.Rows(); ++i) {
    const int row = window.FirstRow() + i;
    // Without this, rows below the last posting would keep what an earlier position had drawn
    // there.
    ClearToEndOfLine(context, row, 1);
    const int index = window.Top() + i;
    if (index < window.Count())
      WriteAt(context, row, 1,
              PostingLine(context, now, run, static_cast<std::size_t>(index)));
  }
  const std::string position = window.Position();
  WriteAt(context, kRuleRow, 1,
          std::string(79 - position.size() - 1, '-') + " " + position);
}

// A run without a register entry has no number to name, so the heading gives its first and last
// posting records instead.
std::string RunHeading(const ListedRun& run) {
  std::string heading =
      run.number != 0
          ? "Run " + std::to_string(run.number) + " of " +
                DateToText(run.date) +
                (run.terminal.empty() ? "" : " at " + run.terminal)
          : "Postings " + std::to_string(run.first) + " to " +
                std::to_string(run.last) + ", found among the postings";
  if (!run.narrative.empty()) heading += ": " + run.narrative;
  return heading.substr(0, 79);
}

FieldHelp ConfirmKeys() {
  FieldHelp help;
  help.title = "Reverse this run ? (Y/N)";
  help.takes = {
      "One key. Y posts the reversal as a new run: each posting's side "
      "swapped, dated today, its reference marked R, with its own NOMINAL "
      "POSTINGS report."};
  help.keys = {{"Y", "posts the reversal"},
               {"N", "chooses another run"},
               {"E", "returns to the menu"},
               {"Up, Down, PgUp, PgDn", "move through the postings"}};
  return help;
}

// kNo goes back to a freshly read list, kLeave to the menu.
enum class Confirmed { kYes, kNo, kLeave };

// Shows the postings and loops until Y, N or E is pressed. Nothing is written here; the answer
// alone decides whether PostReversal is called.
Confirmed ConfirmRun(Context& context, const RunsNow& now,
                     const ListedRun& run) {
  ShowScreenHeader(context, kTitle);
  WriteAt(context, kHeadingRow, 1, RunHeading(run));
  SetColours(context, Scheme::kTitle);
  WriteAt(context, kHeadingRow + 1, 1,
          "Acc.  Name                          Date      Ref.       Debit"
          "         Credit");
  SetColours(context, Scheme::kNormal);
  // Below the run's heading and the column headings.
  ScrollWindow window(kFirstLineRow + 1, kLineRows - 1);
  // The window has 13 rows, 8 to 20, since the run's heading and the column headings take rows 6
  // and 7. The count is set before the first drawing, which uses it to know where the postings
  // end.
  window.SetCount(static_cast<int>(run.postings.size()));
  DrawPostings(context, now, run, window);
  WriteAt(context, kQuestionRow, 1,
          "Reverse this run ? (Y/N)  Each side is swapped and posted today.");
  WriteAt(context, kLegendRow, 1,
          "PgUp PgDn cursor  Y=Post the reversal  N=Another run  E=End");
  for (;;) {
    // Drawing and refusals may leave the cursor elsewhere, so each pass puts it back just after
    // the question.
    AT(context, kQuestionRow, 26);
    SetFieldHelp(context, ConfirmKeys());
    const int key = WaitForKey(context);
    // Only a to z are folded, so 'y' (121) becomes 'Y' (89) and the codes of the cursor keys pass
    // unchanged.
    const int upper = key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
    // The window sees every key first; the letters are tried only when it neither moved nor stood
    // at an end.
    const ScrollWindow::Move move = window.Take(key);
    if (move == ScrollWindow::Move::kMoved) {
      DrawPostings(context, now, run, window);
    } else if (move == ScrollWindow::Move::kAtEnd) {
      RefuseAnswer(context, "There are no more postings that way");
    } else if (upper == 'Y') {
      return Confirmed::kYes;
    } else if (upper == 'N') {
      return Confirmed::kNo;
    } else if (upper == 'E') {
      return Confirmed::kLeave;
    } else {
      RefuseAnswer(context,
                   "Press Y to post the reversal, N to choose another run, "
                   "E to end");
    }
  }
}

// Records first..last as the update reads them, with the accounts the
// list found them on.
std::uint64_t FingerprintNow(NominalLedger& ledger, const ListedRun& run) {
  std::vector<Posting> postings;
  for (int r = run.first; r <= run.last; ++r)
    postings.push_back(ledger.ReadPosting(r));
  return RunFingerprint(postings, run.accounts);
}

// Whether the run can be reversed on the ledger as the update holds it: its
// postings still there as listed, no reversal of it registered since, room
// for the reversal, and every account able to take its posting.
Outcome<void> StillReversible(NominalLedger& ledger, const RunRegister& runs,
                              const ListedRun& run, long legs) {
  // The length is tested first, so FingerprintNow is not asked for records beyond the end of the
  // file.
  if (ledger.LastRecord() < run.last ||
      FingerprintNow(ledger, run) != run.fingerprint)
    return RefusedWith(
        "The posting file has changed since the run was listed; choose "
        "again");
  // An entry counts only if its own postings lie after the run's and within the file. For a run at
  // records 10 to 13, a reversal entered at 20 to 23 counts when the file reaches 23, but not when
  // it ends at 18.
  for (const RegisteredRun& entry : runs.runs)
    if (entry.reversed_first == run.first && entry.reversed_last == run.last &&
        entry.first > run.last && entry.last <= ledger.LastRecord())
      return RefusedWith("Run " + RunLabel(run) +
                         " is reversed already, by run " +
                         std::to_string(entry.number));
  // Room is asked for all the legs together, before the first is posted.
  if (!ledger.HasRoomFor(legs))
    return RefusedWith("The posting file has no room for the reversal's " +
                       std::to_string(legs) +
                       " postings: run the month end first");
  // Every account is checked before any posting is made, so a damaged chain refuses the reversal
  // as a whole.
  for (int account : run.accounts) {
    const Outcome<void> chain = ledger.CheckPosting(account);
    if (!chain.ok())
      return RefusedWith("The nominal ledger is damaged: " + chain.reason() +
                         ". Run acct check");
  }
  return {};
}

// Follows the same rule as RunHeading: number 0 means the posting records are named.
std::string ReversalNarrative(const ListedRun& run) {
  return run.number != 0 ? "Reversal of run " + std::to_string(run.number)
                         : "Reversal of postings " + std::to_string(run.first) +
                               " to " + std::to_string(run.last);
}

// Posts the reversal whole: the ledger held for writing, the run and the
// register checked again under the hold, the reversal posted and entered
// in the register, its report printed; nothing reaches the files or the
// printer unless all of it does. What was done, or why not, in words.
Outcome<std::string> PostReversal(ReversalProgram& p, const ListedRun& run) {
  Context& context = p.context;
  // The legs are made from the postings as listed, before the ledger is held. They may be posted
  // only because StillReversible then finds the same fingerprint in the file.
  const std::vector<RunLeg> legs = ReversalLegs(
      run.postings, run.accounts, context.session.session_date_number);
  const std::string narrative = ReversalNarrative(run);
  const std::vector<RunLine> lines = ReportedLines(legs);
  // Added up once and given to both the note and the printed report, so the two show the same
  // totals.
  double debits = 0;
  double credits = 0;
  for (const RunLine& line : lines) {
    debits += line.debit_amount;
    credits += line.credit_amount;
  }
  // The report goes into the update as a note beside the ledger, as a
  // posting run's does, so that a stop between the commit and the printer
  // leaves it for the next start to keep and tell of.
  const std::string report_note = PendingReportPath(context);
  const std::string report =
      PostingsReportText(context, lines, debits, credits, {narrative});
  try {
    CompanyUpdate update(context, kPostingRunLabel, {LedgerPart(p.ledger)});
    update.Hold();
    update.ReadAhead(p.ledger.AccountHandle());
    // Other terminals may have posted between the listing and the hold, so the control figures are
    // read again before anything is measured against them.
    p.ledger.RefreshControl();
    // The register is read again too: another terminal may have reversed this run while the
    // operator was looking at it.
    const Outcome<RunRegister> runs = RegisterForRun(context);
    if (!runs.ok()) return RefusedWith(runs.reason());
    const Outcome<void> reversible = StillReversible(
        p.ledger, runs.value(), run, static_cast<long>(legs.size()));
    if (!reversible.ok()) return RefusedWith(reversible.reason());
    RunNote note;
    note.narrative = narrative;
    // These two record numbers are what StillReversible looks for in later entries; without them
    // the run could be reversed twice.
    note.reversed_first = run.first;
    note.reversed_last = run.last;
    const RegisteredRun posted =
        PostRegisteredRun(context, update, p.ledger, legs, note, runs.value());
    // Goes into the same update as the postings, so the note exists exactly when the reversal
    // does.
    update.ReplaceText(report_note, report);
    PrintPostingsReport(context, lines, debits, credits, {narrative});
    // The note may be dropped only after this returns. If the printer fails here, the note is
    // still in place for the handler below to keep.
    update.Commit();
    DropPendingReport(context, report_note);
    EndPrintRun(context);
    return "Run " + RunLabel(run) + " is reversed by run " +
           std::to_string(posted.number) + ", posted and printed";
  } catch (const FileInUse& in_use) {
    std::string said = in_use.message;
    // The message ends up on the single status row of the list, so its line breaks become blanks.
    std::replace(said.begin(), said.end(), '\n', ' ');
    return RefusedWith(said + " Nothing has been posted");
  } catch (const PrinterFault& fault) {
    // Held until the commit, the report fails only once the books hold
    // the reversal: the run now lists as reversed and is not posted again.
    context.platform.log.Add("printer fault");
    std::string where;
    // Keeping the report can fail as well. That is caught here so that the operator is still told
    // the reversal is in the books.
    try {
      where = "The report is kept in " +
              KeepPendingReport(context, report_note) + ".";
    } catch (const FileFault& kept_fault) {
      where = "It could not be kept either: " + kept_fault.message + ".";
    }
    ShowRefusal(context, kTitle, RunNotPrintedWords(fault.message, where));
    // Returned as a success although the report failed, because the run is reversed; a refusal
    // would suggest that nothing was posted.
    return "Run " + RunLabel(run) + " is reversed; its report did not print";
  }
}

}  // namespace

// The ledger files stay open and shared through all passes, and are handed to ReturnToMenu on the
// way out.
void RunRunReversal(Context& context) {
  ProgramStart(context);
  ReversalProgram p(context);
  ShowScreenHeader(context, kTitle);
  StartLedger(p);
  for (;;) {
    // Read anew on every pass, so a reversal just posted appears in the list and its run shows as
    // reversed.
    const RunsNow now = ReadRuns(context);
    DrawList(context, now, p.said);
    // Cleared once drawn, so that a message stands on one list only.
    p.said.clear();
    const std::optional<const ListedRun*> chosen = ChooseRun(p, now);
    // This must not come back: `chosen` is empty here and is dereferenced just below.
    if (!chosen) ReturnToMenu(context, LGMENU, p.ledger.HeldFiles());
    const Confirmed answer = ConfirmRun(context, now, **chosen);
    if (answer == Confirmed::kLeave)
      ReturnToMenu(context, LGMENU, p.ledger.HeldFiles());
    if (answer == Confirmed::kNo) continue;
    const Outcome<std::string> done = PostReversal(p, **chosen);
    if (done.ok()) {
      p.said = done.value();
    } else {
      RefuseAnswer(context, done.reason());
      // The reason is given at once and repeated under the next list, which replaces the present
      // screen.
      p.said = done.reason();
    }
  }
}

}  // namespace books
