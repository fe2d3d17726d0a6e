/*
 * Turns a posting run into ledger legs and into the postings report, on paper or as text.
 * PrintPostingsReport lays out the heading, lines, totals and given narrative, and
 * PostingsReportText runs that same routine with the output held, so the kept note follows the
 * layout of the printed report. PostRunWhole takes the room count, the legs and the text from here
 * before the books change. TakeNarrative adds the typed lines and closes the print run, so the
 * report itself has to be printed before it is called.
 */
#include "postingrun/run_report.h"

#include <span>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/file_request.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/report.h"
#include "library/screen_ops.h"
#include "postingrun/run_screen.h"

namespace books {
namespace {

// Prints a report line piece by piece and hands each finished line to the
// printer at once, so that a printer that fails part way leaves the lines
// before it on paper.
class ReportLine {
 public:
  explicit ReportLine(Context& context) : context_(context) {}
  // Pads with spaces up to `column`, then prints. With 2 characters already out, Put(8, ...)
  // prints 8 - 2 - 1 = 5 spaces and the text starts in column 8. Output cannot go back, so columns
  // have to be given in rising order; a text that has run past the next column is followed
  // directly by the next one, with no gap.
  ReportLine& Put(int column, const std::string& text) {
    if (column > printed_ + 1)
      PrintText(
          context_,
          std::string(static_cast<std::size_t>(column - printed_ - 1), ' '));
    PrintText(context_, text);
    // The larger of the two is where this text began: column - 1 after padding, or the old end
    // when the text before it ran over.
    printed_ = std::max(printed_, column - 1) + static_cast<int>(text.size());
    return *this;
  }
  // Ends the paper line and flushes it. The count in printed_ is not set back, so each report line
  // needs a ReportLine of its own.
  void End() {
    PrintLine(context_, "");
    PrinterNow(context_)->Flush();
  }

 private:
  Context& context_;
  int printed_ = 0;
};

void PrintReportHeading(Context& context) {
  PrintNewPage(context);
  PrintLine(context, EnlargedTitle(context, context.session.company_name));
  PrintLine(context, context.session.session_date);
  NoteReport(context, "NOMINAL POSTINGS");
  PrintLine(context, EnlargedTitle(context, "NOMINAL POSTINGS"));
  PrintLine(context, "");
  PrintLine(context, std::string(79, '-'));
  PrintLine(context,
            "Line     Date       Acc.    Ref.        Debit        Acc"
            "     Ref         Credit");
  PrintLine(context, std::string(79, '-'));
}

void PrintRunLine(Context& context, int number, const RunLine& line) {
  ReportLine out(context);
  out.Put(1, NumericPrintForm(number));
  if (line.date != 0) {
    out.Put(8, DateToText(line.date));
    // The sides are tested apart: on a line with a credit only, the padding to column 53 covers
    // the empty debit columns.
    if (line.debit_account != 0)
      out.Put(20, NumericPrintForm(line.debit_account))
          .Put(28, line.debit_reference)
          .Put(36, FormatMoney(context, line.debit_amount));
    if (line.credit_account != 0)
      out.Put(53, NumericPrintForm(line.credit_account))
          .Put(61, line.credit_reference)
          .Put(69, FormatMoney(context, line.credit_amount));
  }
  out.End();
}

// A line of the narrative: any text, an empty one too, up to "E".
FormField<std::string> NarrativeField(int row) {
  FormField<std::string> field;
  field.row = row;
  field.column = 5;
  field.width = 70;
  field.help.title = "Narrative for this posting run";
  field.help.takes = {
      "A line of up to 70 characters, printed under the "
      "NOMINAL POSTINGS report as it is typed; as many lines as "
      "are wanted."};
  field.help.enter = "prints the line (an empty one too)";
  field.help.keys = {{"E", "ends the narrative"}};
  field.own_answers = {"E"};
  // Accepts whatever is typed, so an empty answer comes back as a value that TakeNarrative can
  // print.
  field.check = [](const std::string& answer) -> Outcome<std::string> {
    return answer;
  };
  return field;
}

}  // namespace

long PostingsInRun(const PostingRun& run) {
  long postings = 0;
  for (int number = 1; number <= run.line_count; ++number) {
    const RunLine& line = run.lines[number];
    if (line.date == 0) continue;
    // Each comparison adds 1 or 0: a two-sided line, a cancelled one and a debit-only one give 2 +
    // 0 + 1 = 3. The tests must stay the same as in LegsOfRun, or the room checked would not match
    // the legs posted.
    postings += (line.debit_account != 0) + (line.credit_account != 0);
  }
  return postings;
}

std::vector<RunLeg> LegsOfRun(const PostingRun& run) {
  std::vector<RunLeg> legs;
  for (int number = 1; number <= run.line_count; ++number) {
    const RunLine& line = run.lines[number];
    if (line.date == 0) continue;
    if (line.debit_account != 0)
      legs.push_back({line.debit_account, line.date, line.debit_reference,
                      line.debit_amount});
    // The sign alone tells a credit from a debit in a leg, so a line of 100.00 on both sides gives
    // 100.00 and -100.00, which sum to zero.
    if (line.credit_account != 0)
      legs.push_back({line.credit_account, line.date, line.credit_reference,
                      -line.credit_amount});
  }
  return legs;
}

void PrintPostingsReport(Context& context, std::span<const RunLine> lines,
                         double debit_total, double credit_total,
                         const std::vector<std::string>& narrative) {
  PrintReportHeading(context);
  // Cancelled lines are counted too, so the numbers on paper stay those of the run's slots.
  int number = 0;
  for (const RunLine& line : lines) PrintRunLine(context, ++number, line);
  PrintLine(context, std::string(79, '-'));
  PrintLine(context, PrintLineBuffer(0)
                         .Put(1, "POSTING TOTALS")
                         .Put(36, FormatMoney(context, debit_total))
                         .Put(69, FormatMoney(context, credit_total))
                         .Text());
  PrintLine(context, std::string(79, '='));
  PrintLine(context, "");
  for (const std::string& line : narrative) PrintLine(context, line);
  PrinterNow(context)->Flush();
}

std::string PostingsReportText(Context& context, std::span<const RunLine> lines,
                               double debit_total, double credit_total,
                               const std::vector<std::string>& narrative) {
  // Made ahead of the printing: the report is not yet on its way.
  const std::vector<std::string> printed = context.reports_printed;
  // From here to End the printed output is collected instead of going to the printer; `place`
  // pairs the two calls.
  const int place = context.print.Begin(PrintPolicy::kHeldUntilCommit,
                                        context.platform.printer);
  PrintPostingsReport(context, lines, debit_total, credit_total, narrative);
  std::string text = context.print.End(place);
  // Undoes the entry made by NoteReport in the heading, since making the text does not count as
  // printing the report.
  context.reports_printed = printed;
  return text;
}

namespace {

std::span<const RunLine> LinesOf(const PostingRun& run) {
  return std::span<const RunLine>(run.lines).subspan(
      1, static_cast<std::size_t>(run.line_count));
}

}  // namespace

void PrintRunReport(PostingProgram& p) {
  PrintPostingsReport(p.context, LinesOf(p.run), p.run.debit_total,
                      p.run.credit_total, p.run.given_narrative);
}

std::string RunReportText(PostingProgram& p) {
  return PostingsReportText(p.context, LinesOf(p.run), p.run.debit_total,
                            p.run.credit_total, p.run.given_narrative);
}

std::string TakeNarrative(PostingProgram& p) {
  Context& context = p.context;
  ClearToEndOfScreen(context, 5, 1);
  WriteAt(context, 6, 18, "Please enter the narrative for this posting run");
  WriteAt(context, 7, 18, "(use 'E' to signify end)");
  std::string first_line;
  int row = 7;
  for (;;) {
    // Typing starts on row 8 and goes down to row 22. The next line clears from row 7 and goes on
    // there, leaving the request on row 6 in view.
    if (++row == 23) {
      ClearToEndOfScreen(context, 7, 1);
      row = 7;
    }
    const FieldAnswer<std::string> answer = Ask(context, NarrativeField(row));
    if (answer.Is("E")) break;
    PrintLine(context, *answer.value);
    // Empty lines are printed but passed over here, so the result is empty only when no line with
    // text was typed.
    if (first_line.empty()) first_line = *answer.value;
  }
  EndPrintRun(context);
  FileRequest(context, "UF", 1);
  FileRequest(context, "UF", 2);
  return first_line;
}

}  // namespace books
