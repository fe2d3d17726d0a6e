/*
 * Holds a finished run back until its debit and credit totals agree, or the operator gives it up.
 * BalanceRun compares the totals at the top of each pass; while they differ it asks for a line
 * number, and CorrectLine amends that line or appends a new one, which changes the totals in the
 * shared PostingRun. The next pass then compares them afresh. The lines must already be entered
 * and counted, and nothing is posted from here.
 */
#include "posting/balance_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/screen_ops.h"
#include "posting/line_entry.h"
#include "posting/run_screen.h"

namespace books {
namespace {

// The whole number at the start of an answer, blanks before it skipped; 0
// when it has none.
int LeadingNumber(const std::string& answer) {
  // Blanks alone give npos, which ends the loop at once and leaves 0. " 12A" gives 12, since
  // reading stops at the first character that is not a digit.
  std::size_t at = answer.find_first_not_of(' ');
  int number = 0;
  for (; at < answer.size() &&
         std::isdigit(static_cast<unsigned char>(answer[at]));
       ++at)
    number = number * 10 + (answer[at] - '0');
  return number;
}

// "CONFIRM Cancel postings (Y/N)": the answer.
std::string AskToCancel(Context& context) {
  AT(context, 22, 1);
  SetColours(context, Scheme::kReverse);
  WriteText(context, "CONFIRM");
  SetColours(context, Scheme::kNormal);
  WriteText(context, " Cancel postings (Y/N) ");
  FieldHelp help;
  help.title = "CONFIRM Cancel postings (Y/N)";
  help.takes = {
      "Y to abandon the whole run without posting anything; "
      "any other answer is taken as a line number."};
  help.keys = {{"Y", "abandons the run"}};
  SetFieldHelp(context, help);
  return InputField(context, 3);
}

void CorrectLine(PostingProgram& p, int number) {
  Context& context = p.context;
  // The prompt rows are cleared first, since entering an account writes its name on row 22.
  ClearToEndOfLine(context, 22, 1);
  ClearToEndOfLine(context, 23, 1);
  // The line is edited in place on its own screen row, so its page has to be showing before the
  // edit starts.
  if (PageOfLine(number) != p.run.current_page) ShowPage(p, PageOfLine(number));
  if (number <= p.run.line_count) {
    AmendLine(p, number);
  } else {
    // The count goes up before EnterLine, which takes it down again when the operator backs out at
    // the date.
    ++p.run.line_count;
    EnterLine(p, number);
  }
  ShowTotals(p);
}

}  // namespace

bool BalanceRun(PostingProgram& p) {
  Context& context = p.context;
  PostingRun& run = p.run;
  for (;;) {
    // The totals are doubles, so they are compared with a tolerance; amounts carry two decimals,
    // so a real difference is at least 0.01. A run without lines has 0 on both sides and passes at
    // once.
    if (std::fabs(run.debit_total - run.credit_total) < 0.001) return true;
    ClearToEndOfLine(context, 22, 1);
    WriteAt(context, 22, 1, "Enter incorrect line number");
    WriteAt(context, 23, 1,
            "or N=Next screen, P=Previous screen, C=Cancel postings");
    FieldHelp help;
    help.title = "Enter incorrect line number";
    help.takes = {
        "The run does not balance yet: debits and credits differ "
        "by the DIFFERENCE on row 24. Type the number of a line to "
        "amend (1 to " +
        std::to_string(run.line_count) + "), or " +
        std::to_string(run.line_count + 1) + " for a new line at the end."};
    help.keys = {{"N", "shows the next screen of lines"},
                 {"P", "shows the previous screen of lines"},
                 {"C", "cancels the run's postings (asks to confirm)"}};
    SetFieldHelp(context, help);
    std::string answer = FieldAt(context, 22, 30, 3);
    if (answer == "P" && run.current_page > 1) {
      ShowPage(p, run.current_page - 1);
    } else if (answer == "N" &&
               run.current_page + 1 <= PageOfLine(run.line_count)) {
      ShowPage(p, run.current_page + 1);
    } else if (answer == "C") {
      answer = AskToCancel(context);
      // The lines and totals stay as they are on cancelling; RunPostingProgram clears them before
      // the next run.
      if (answer == "Y") return false;
    }
    const int number = LeadingNumber(answer);
    // One past the last line is allowed and opens a new line: with 12 lines, 1 to 13 pass. With 50
    // lines, 51 is refused, as the table has no slot for it.
    if (number < 1 || number > kMaxRunLines || number > run.line_count + 1) {
      const int last = std::min(kMaxRunLines, run.line_count + 1);
      RefuseAnswer(context,
                   answer == "N" || answer == "P"
                       ? "No " +
                             std::string(answer == "N" ? "next" : "previous") +
                             " screen of lines; type a line number, 1 to " +
                             std::to_string(last)
                       : "Line number: 1 to " + std::to_string(last) +
                             ", or N, P, C; the run must balance to be posted");
      continue;
    }
    CorrectLine(p, number);
  }
}

}  // namespace books
