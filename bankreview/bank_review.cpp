/*
 * Turns the lines of a bank statement not imported before into a posting run, lets the operator
 * change it on screen and posts what remains. One Review is reused for each round: the file
 * questions fill its statement and new lines, up to 50 of these become the run, the review changes
 * the run in place, and posting works out from the run's lines which statement lines were posted
 * and which taken out. Both kinds are recorded in BANKSEEN by the update that posts the run, so a
 * cancelled review leaves them on offer. The ledger is opened before the loop and taken at the
 * head of each round.
 */
#include "bankreview/bank_review.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "bankstatement/imported_lines.h"
#include "bankstatement/statement_files.h"
#include "books/unprinted_report.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/file_name_field.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/yes_no_question.h"
#include "postingrun/balance_check.h"
#include "postingrun/line_entry.h"
#include "postingrun/run_posting.h"
#include "postingrun/run_report.h"
#include "postingrun/run_screen.h"
#include "postingrun/statement_run.h"

namespace books {
namespace {

constexpr char kTitle[] = "IMPORT A BANK STATEMENT";
constexpr int kStatementRow = 9;
constexpr int kRulesRow = 11;
constexpr int kFileColumn = 22;
constexpr int kFileWidth = 57;
// Where a refusal of the files is shown whole: the help line takes 80
// characters, and a reason names a file, a line and a field.
constexpr int kReasonRow = 14;
// Four rows of 79 characters, rows 14 to 17, hold 316 characters of a reason; the rest is dropped.
constexpr int kReasonRows = 4;
constexpr int kPromptRow = 22;
// Shared by the key legend of the review and the news of the file screen, which are not on show
// together.
constexpr int kLegendRow = 23;

struct Review {
  explicit Review(Context& context) : posting(context) {}
  PostingProgram posting;
  std::string statement_file;
  std::string rules_file;
  StatementOnLedger statement;
  NewLines fresh;
  // The statement line of each line of the run: [k] for run line k. A line
  // added in the balance check is typed, and has none.
  std::vector<std::size_t> line_of_slot;
  std::string news;  // row 23 of the next file question
};

// Clears from row 14 to the bottom, the news on row 23 included, then writes the reason in pieces
// of 79 characters without regard to words.
void ShowReason(Context& context, const std::string& reason) {
  ClearToEndOfScreen(context, kReasonRow, 1);
  for (int row = 0; row < kReasonRows; ++row) {
    const std::size_t at = static_cast<std::size_t>(row) * 79;
    // A start beyond the end of the text would make substr throw.
    if (at >= reason.size()) break;
    WriteAt(context, kReasonRow + row, 1, reason.substr(at, 79));
  }
}

void ShowFileScreen(Review& r) {
  Context& context = r.posting.context;
  ShowScreenHeader(context, kTitle);
  WriteAt(context, 6, 5,
          "A bank statement in CSV, read by its rules (hledger's CSV rules):");
  WriteAt(context, 7, 5,
          "the lines not imported before are shown as a posting run.");
  WriteAt(context, kStatementRow, 5, "Statement file");
  WriteAt(context, kRulesRow, 5, "Rules file");
  WriteAt(context, kStatementRow, kFileColumn, r.statement_file);
  WriteAt(context, kRulesRow, kFileColumn, r.rules_file);
  // News is shown once and then forgotten, so it does not reappear on a later drawing of the
  // screen.
  if (!r.news.empty()) WriteAt(context, kLegendRow, 1, r.news.substr(0, 79));
  r.news.clear();
}

FormField<std::string> FileField(Context& context, int row,
                                 const std::string& what,
                                 const std::string& shown) {
  return ExistingFileField(context, row, kFileColumn, kFileWidth, what, shown);
}

// Reads the statement by its rules and finds which of its lines BANKSEEN
// does not know; a refusal names the file, the line and the field.
Outcome<void> ReadStatement(Review& r, const std::string& rules) {
  // Each step needs the one before: the files are read, their lines placed on the ledger's
  // accounts, and those then compared with the BANKSEEN text. The rules name is a parameter
  // because a name still being checked is not yet in the Review. The ledger must already be open.
  Context& context = r.posting.context;
  const Outcome<StatementLines> lines =
      ReadStatementFiles(context.platform.disk, r.statement_file, rules);
  if (!lines.ok()) return RefusedWith(lines.reason());
  Outcome<StatementOnLedger> placed = PlaceStatement(
      context, r.posting.ledger, lines.value(), r.statement_file);
  if (!placed.ok()) return RefusedWith(placed.reason());
  const Outcome<std::string> seen = SeenText(context);
  if (!seen.ok()) return RefusedWith(seen.reason());
  Outcome<NewLines> fresh =
      ChooseNewLines(context, placed.value(), seen.value());
  if (!fresh.ok()) return RefusedWith(fresh.reason());
  // Stored only when every step has succeeded, so a refusal leaves the earlier statement and its
  // indexes as a matching pair.
  r.statement = std::move(placed.value());
  r.fresh = std::move(fresh.value());
  return {};
}

// The two file names and the statement read; false for "E" at the
// statement.
bool AskFiles(Review& r) {
  Context& context = r.posting.context;
  ShowFileScreen(r);
  // Refused rules that were kept with Enter, or E at the rules, bring the operator back to the
  // statement question.
  for (;;) {
    FormField<std::string> statement =
        FileField(context, kStatementRow, "Statement file", r.statement_file);
    statement.help.takes = {
        "The bank statement in CSV: the file's name from the folder acct "
        "was started in, or from /, up to 57 characters. UTF-8 and "
        "Latin-1 are read."};
    statement.help.keys = {{"E", "returns to the nominal ledger menu"}};
    const FieldAnswer<std::string> typed = Ask(context, statement);
    if (typed.Is("E")) return false;
    if (typed.value) r.statement_file = *typed.value;

    FormField<std::string> rules =
        FileField(context, kRulesRow, "Rules file", r.rules_file);
    rules.help.takes = {
        "The statement's rules in hledger's CSV rules format (the README "
        "says which part of it is read): which columns hold the date, "
        "amount and description, and which account each line goes to."};
    rules.help.keys = {{"E", "goes back to the statement file"}};
    // Reading the statement is part of the check, so a refusal keeps the operator at the rules
    // question. This assignment replaces any check the field came with, which is why the file's
    // existence is tested here as well.
    rules.check = [&r, &context](const std::string& answer) {
      Outcome<std::string> file = ExistingFile(context, "Rules file", answer);
      if (!file.ok()) return file;
      const Outcome<void> read = ReadStatement(r, answer);
      if (!read.ok()) {
        // The full reason goes to the rows below the fields, and the refusal returned carries it
        // to the field's own message as well.
        ShowReason(context, read.reason() + "; nothing was posted");
        return Outcome<std::string>(RefusedWith(read.reason()));
      }
      return file;
    };
    const FieldAnswer<std::string> chosen = Ask(context, rules);
    if (chosen.Is("E")) continue;
    // Enter keeps the rules file shown, which is then read as if typed.
    if (chosen.Kept()) {
      // The name kept is the one already in the Review. A refusal here has to be announced by
      // hand, since the field's question is already over.
      const Outcome<void> read = ReadStatement(r, r.rules_file);
      if (!read.ok()) {
        ShowReason(context, read.reason() + "; nothing was posted");
        RefuseAnswer(context, read.reason());
        continue;
      }
    } else {
      r.rules_file = *chosen.value;
    }
    // Removes the reason left by an earlier attempt that failed.
    ClearToEndOfScreen(context, kReasonRow, 1);
    return true;
  }
}

// The run made of the first 50 of the new lines.
void FillRun(Review& r) {
  // With 120 new lines this takes the first 50; the other 70 wait for a later round.
  const std::size_t last =
      std::min(r.fresh.chosen.size(), static_cast<std::size_t>(kMaxRunLines));
  FillRunFromStatement(r.posting.run, r.statement, r.fresh.chosen, 0, last);
  // Run lines count from 1, so slot 0 is a filler that keeps slot k in step with run line k. A run
  // of 50 lines gives 51 slots.
  r.line_of_slot.assign(1, 0);
  for (std::size_t k = 0; k < last; ++k)
    r.line_of_slot.push_back(r.fresh.chosen[k]);
}

void ShowReviewPrompt(Context& context) {
  ClearToEndOfLine(context, kPromptRow, 1);
  ClearToEndOfLine(context, kLegendRow, 1);
  WriteAt(context, kPromptRow, 1, "Enter line number to amend");
  WriteAt(context, kLegendRow, 1,
          "or T=Take out, N=Next screen, P=Previous screen, A=Accept and "
          "post, C=Cancel");
}

// Clears the two prompt rows for what is asked next, and redraws the lines only when the wanted
// one is on another page.
void ShowLinesPage(PostingProgram& p, int line) {
  ClearToEndOfLine(p.context, kPromptRow, 1);
  ClearToEndOfLine(p.context, kLegendRow, 1);
  if (PageOfLine(line) != p.run.current_page) ShowPage(p, PageOfLine(line));
}

// A line of the run by its number, one not taken out.
Outcome<int> LineOfRun(const PostingRun& run, const std::string& answer) {
  const std::string last = std::to_string(run.line_count);
  const bool digits =
      !answer.empty() && answer.size() <= 2 &&
      answer.find_first_not_of("0123456789") == std::string::npos;
  const int number = digits ? std::stoi(answer) : 0;
  if (number < 1 || number > run.line_count)
    return RefusedWith("Line number: 1 to " + last +
                       ", or T, N, P, A or C (F1 says what each does)");
  // A zero date marks a line taken out. It keeps its place, so the numbers of the other lines do
  // not shift.
  if (run.lines[number].date == 0)
    return RefusedWith("Line " + answer + " is taken out already");
  return number;
}

// "T": asks which line to take out, and takes it out.
void TakeOutLine(PostingProgram& p) {
  Context& context = p.context;
  ClearToEndOfLine(context, kPromptRow, 1);
  ClearToEndOfLine(context, kLegendRow, 1);
  WriteAt(context, kPromptRow, 1, "Take out line number");
  WriteAt(context, kLegendRow, 1,
          "The line is not posted, and the statement's line is not offered "
          "again; E=Back");
  FormField<int> field;
  field.row = kPromptRow;
  field.column = 30;
  field.width = 3;
  field.name = "Take out line number";
  field.takes = "the number of a line of the run";
  field.help.takes = {
      "The number of the line to take out of the run: it is not posted, "
      "and BANKSEEN remembers its statement line so that the next import "
      "of the statement does not offer it again."};
  field.help.keys = {{"E", "takes out nothing"}};
  field.own_answers = {"E"};
  field.check = [&p](const std::string& answer) {
    return LineOfRun(p.run, answer);
  };
  const FieldAnswer<int> line = Ask(context, field);
  // No number means E was answered, and the run is left as it was.
  if (!line.value) return;
  // The line's page is brought up first, so that the operator sees the line go, and the totals
  // follow once it is out.
  ShowLinesPage(p, *line.value);
  CancelLine(p, *line.value);
  ShowTotals(p);
}

// Gives false and leaves the screen alone when there is no page in that direction; the caller
// tells the operator.
bool TurnPage(PostingProgram& p, int by) {
  const int page = p.run.current_page + by;
  if (page < 1 || page > PageOfLine(p.run.line_count)) return false;
  ShowPage(p, page);
  return true;
}

// Enter confirms the cancelling, as Y does; N returns to the run with its amendments kept.
bool ConfirmCancel(Context& context) {
  ClearToEndOfLine(context, kPromptRow, 1);
  ClearToEndOfLine(context, kLegendRow, 1);
  YesNoQuestion question;
  question.row = kPromptRow;
  question.column = 1;
  question.question = "Cancel the import, posting nothing ? (Y/N) ";
  question.help.title = "Cancel the import";
  question.help.takes = {
      "Y leaves the run unposted and remembers nothing of it: the next "
      "import of the statement offers its lines again."};
  question.help.enter = "counts as Y";
  question.help.keys = {{"Y", "cancels the import"},
                        {"N", "goes back to the run"}};
  question.refusal = "Press Y (or Enter) to cancel the import, N to go back";
  return AskYesNo(context, question);
}

// The review of the run on the posting screen: true to post it (balanced
// by then), false when the operator cancels.
bool ReviewRun(Review& r) {
  PostingProgram& p = r.posting;
  Context& context = p.context;
  ShowScreenHeader(context, kTitle);
  ShowRunHeadings(context);
  ShowPage(p, 1);
  // The prompt is written again on each pass, because amending, taking out and confirming clear or
  // reuse its two rows.
  for (;;) {
    ShowReviewPrompt(context);
    FormField<int> field;
    field.row = kPromptRow;
    field.column = 30;
    field.width = 3;
    field.name = "Line number";
    field.takes = "a line of the run";
    // These letters are answers in their own right; the check below is for line numbers.
    field.own_answers = {"T", "N", "P", "A", "C"};
    field.help.title = "Review of the imported lines";
    field.help.takes = {
        "The statement's new lines as a posting run, the bank account on "
        "one side, the account its rules gave on the other. Type a line's "
        "number to amend it as the posting program amends a line (C at "
        "its date takes it out)."};
    field.help.keys = {{"T", "takes a line out of the run"},
                       {"N", "shows the next screen of lines"},
                       {"P", "shows the previous screen of lines"},
                       {"A", "accepts the run and posts it"},
                       {"C", "cancels the import (asks to confirm)"}};
    field.check = [&p](const std::string& answer) {
      return LineOfRun(p.run, answer);
    };
    const FieldAnswer<int> answer = Ask(context, field);
    // The check has refused lines already taken out, so AmendLine is given one still in the run.
    // It may change the amount or take the line out, hence the new totals.
    if (answer.value) {
      ShowLinesPage(p, *answer.value);
      AmendLine(p, *answer.value);
      ShowTotals(p);
    } else if (answer.Is("T")) {
      TakeOutLine(p);
    } else if (answer.Is("N") || answer.Is("P")) {
      if (!TurnPage(p, answer.Is("N") ? 1 : -1))
        RefuseAnswer(context, std::string("No ") +
                                  (answer.Is("N") ? "next" : "previous") +
                                  " screen of lines");
    } else if (answer.Is("C")) {
      // Answering N here simply goes round the loop again.
      if (ConfirmCancel(context)) return false;
    } else if (answer.Is("A")) {
      // An amended amount may leave the run out of balance: it is then
      // put right as a typed run is.
      return BalanceRun(p);
    }
  }
}

// Posts the reviewed run whole with its statement lines in BANKSEEN:
// those still in it as posted, those taken out as taken out.
bool PostReviewed(Review& r) {
  PostingProgram& p = r.posting;
  Context& context = p.context;
  std::vector<std::string> posted;
  std::vector<std::string> taken;
  for (std::size_t k = 1; k < r.line_of_slot.size(); ++k) {
    const std::string& fingerprint =
        r.statement.fingerprints[r.line_of_slot[k]];
    (p.run.lines[k].date == 0 ? taken : posted).push_back(fingerprint);
  }
  p.run.given_narrative = {
      "Bank statement " + r.statement_file + ", by the rules " + r.rules_file,
      LinesCounted(static_cast<long>(posted.size())) + " posted, " +
          LinesCounted(static_cast<long>(taken.size())) + " taken out; " +
          LinesCounted(r.fresh.known) + " imported before were left out"};
  // The printed narrative above keeps the file names as typed; this note for the register leaves
  // out their folders.
  const RunNote note{"Bank statement " + FileNameOf(r.statement_file) +
                     ", by the rules " + FileNameOf(r.rules_file)};
  // Read again under the ledger's hold: another terminal may have
  // imported the same statement since it was read.
  const AlsoInRun with_seen = [&](CompanyUpdate& update) -> Outcome<void> {
    // The whole text is replaced further down, so it must be built on what BANKSEEN holds now: the
    // text read before the review could lack lines another terminal has added since, and writing
    // it back would lose them.
    const Outcome<std::string> seen = SeenText(context);
    if (!seen.ok()) return RefusedWith(seen.reason());
    const Outcome<std::set<std::string>> known =
        ReadImportedLines(seen.value(), SeenPath(context));
    if (!known.ok()) return RefusedWith(known.reason());
    // One fingerprint already known is enough to refuse the whole run, and lines taken out are
    // tested like those posted.
    for (const std::vector<std::string>* lines : {&posted, &taken})
      for (const std::string& fingerprint : *lines)
        if (known.value().count(fingerprint) != 0)
          return RefusedWith(
              "Lines of this statement were imported meanwhile by another "
              "terminal: read it again");
    // The second call builds on the result of the first, not on the text as read, or the posted
    // lines would be lost from it.
    std::string text = ImportedLinesText(seen.value(), posted);
    if (!taken.empty())
      text = ImportedLinesText(text, taken, SeenLine::kTakenOut);
    // Joins the update that posts the run, so that the postings and the record of their statement
    // lines land together.
    update.ReplaceText(SeenPath(context), text);
    return {};
  };
  const std::string pending = PendingReportPath(context);
  // Nothing is printed unless the posting succeeded; false tells the caller that the run was not
  // posted.
  if (!PostRunWhole(p, pending, note, with_seen)) return false;
  try {
    // The pending report is dropped only after printing has returned. If the printer fails, it is
    // still there for ReportNotPrinted.
    PrintRunReport(p);
    DropPendingReport(context, pending);
    // The register's entry keeps the statement's name; what is typed goes
    // on paper under it.
    TakeNarrative(p);
  } catch (const PrinterFault& fault) {
    ReportNotPrinted(p, fault, pending);
  }
  // True even when the report did not print, because the run is in the ledger by then and the
  // caller must not announce that nothing was posted.
  return true;
}

}  // namespace

// A round that ends early, with no new lines, a cancelled review or a refused posting, sets its
// news and goes back to the head of the loop, where the ledger is taken again before the files are
// asked for.
void RunBankReview(Context& context) {
  ProgramStart(context);
  Review r(context);
  ShowScreenHeader(context, kTitle);
  OpenRunLedger(r.posting, kTitle);
  for (;;) {
    TakeRunLedger(r.posting, kTitle);
    // E at the statement leaves through ReturnToMenu, which is handed the ledger's held files; the
    // loop relies on its not coming back.
    if (!AskFiles(r))
      ReturnToMenu(context, LGMENU, r.posting.ledger.HeldFiles());
    const std::string name = FileNameOf(r.statement_file);
    // Without new lines there is no run to review, so the round stops before one is filled.
    if (r.fresh.chosen.empty()) {
      r.news = name + ": no new lines; " + LinesCounted(r.fresh.known) +
               " imported before";
      continue;
    }
    FillRun(r);
    if (!ReviewRun(r)) {
      r.news = name + ": nothing posted; its lines are offered again";
      continue;
    }
    if (!PostReviewed(r)) {
      r.news = name + ": nothing posted";
      continue;
    }
    // The filler slot is taken off the count: 120 new lines less 51 slots minus 1 leaves 70. Lines
    // taken out count as dealt with. Since those 50 are now in BANKSEEN, reading the same files
    // again offers the remaining ones.
    const long left = static_cast<long>(r.fresh.chosen.size()) -
                      static_cast<long>(r.line_of_slot.size() - 1);
    r.news = name + ": run posted" +
             (left > 0 ? "; " + LinesCounted(left) +
                             " more to review: Enter twice reads them"
                       : "");
  }
}

}  // namespace books
