#include "postingrun/balance_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/screen_ops.h"
#include "postingrun/line_entry.h"
#include "postingrun/run_screen.h"

namespace books {
namespace {

// The whole number at the start of an answer, blanks before it skipped; 0
// when it has none.
int LeadingNumber(const std::string& answer) {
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
  ClearToEndOfLine(context, 22, 1);
  ClearToEndOfLine(context, 23, 1);
  if (PageOfLine(number) != p.run.current_page) ShowPage(p, PageOfLine(number));
  if (number <= p.run.line_count) {
    AmendLine(p, number);
  } else {
    ++p.run.line_count;
    EnterLine(p, number);
  }
  ShowTotals(p);
}

// The correction prompt on rows 22 and 23.
void ShowCorrectionPrompt(Context& context) {
  ClearToEndOfLine(context, 22, 1);
  WriteAt(context, 22, 1, "Enter incorrect line number");
  WriteAt(context, 23, 1,
          "or N=Next screen, P=Previous screen, C=Cancel postings");
}

// The line a correction answer names: the whole number at its start, from
// 1 to the line after the last. A refusal says what the answer did when it
// turned the page (`turned`), or what it should have been.
Outcome<int> LineToCorrect(const PostingRun& run, const std::string& answer,
                           const std::string& turned) {
  const int number = LeadingNumber(answer);
  if (number >= 1 && number <= kMaxRunLines && number <= run.line_count + 1)
    return number;
  const std::string last =
      std::to_string(std::min(kMaxRunLines, run.line_count + 1));
  if (!turned.empty())
    return RefusedWith(turned + "; type a line number, 1 to " + last);
  if (answer == "N" || answer == "P")
    return RefusedWith("No " +
                       std::string(answer == "N" ? "next" : "previous") +
                       " screen of lines; type a line number, 1 to " + last);
  return RefusedWith("Line number: 1 to " + last +
                     ", or N, P, C; the run must balance to be posted");
}

// "N" and "P" turn the page where there is one to turn to; says which lines
// are shown then, or nothing when the page stays.
std::string TurnPage(PostingProgram& p, const std::string& answer) {
  PostingRun& run = p.run;
  int page = 0;
  if (answer == "P" && run.current_page > 1) page = run.current_page - 1;
  if (answer == "N" && run.current_page + 1 <= PageOfLine(run.line_count))
    page = run.current_page + 1;
  if (page == 0) return "";
  ShowPage(p, page);
  ShowCorrectionPrompt(p.context);
  const int first = kLinesPerPage * (page - 1) + 1;
  const int last = std::min(kLinesPerPage * page, run.line_count);
  return "Lines " + std::to_string(first) + " to " + std::to_string(last) +
         " shown";
}

}  // namespace

bool BalanceRun(PostingProgram& p) {
  Context& context = p.context;
  PostingRun& run = p.run;
  for (;;) {
    if (std::fabs(run.debit_total - run.credit_total) < 0.001) return true;
    ShowCorrectionPrompt(context);
    FormField<int> field;
    field.row = 22;
    field.column = 30;
    field.width = 3;
    field.own_answers = {"C"};
    field.help.title = "Enter incorrect line number";
    field.help.takes = {
        "The run does not balance yet: debits and credits differ "
        "by the DIFFERENCE on row 24. Type the number of a line to "
        "amend (1 to " +
        std::to_string(run.line_count) + "), or " +
        std::to_string(run.line_count + 1) + " for a new line at the end."};
    field.help.keys = {{"N", "shows the next screen of lines"},
                       {"P", "shows the previous screen of lines"},
                       {"C", "cancels the run's postings (asks to confirm)"}};
    // A page turned is no line number either: the bell rings all the same.
    field.check = [&p](const std::string& answer) {
      return LineToCorrect(p.run, answer, TurnPage(p, answer));
    };
    const FieldAnswer<int> answer = Ask(context, field);
    int number = answer.value ? *answer.value : 0;
    if (answer.Is("C")) {
      // Any answer but "Y" is taken as a line number.
      const std::string confirmed = AskToCancel(context);
      if (confirmed == "Y") return false;
      const Outcome<int> line = LineToCorrect(run, confirmed, "");
      if (!line.ok()) {
        RefuseAnswer(context, line.reason());
        continue;
      }
      number = line.value();
    }
    CorrectLine(p, number);
  }
}

}  // namespace books
