/*
 * Asks for a job and runs a program from one job to the next. RunJobProgram sets up the parts
 * books once, then on each round reads the parts file, gets an order from AskJobOrder and passes
 * it to the caller's function. AskJobOrder puts its four questions in turn, and giving up at one
 * of them ends the program. StartJobReport and JobHeading are there for what the callers print.
 */
#include "jobtickets/job_order.h"

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "stock/movement_file.h"
#include "stock/printed_title.h"

namespace books {

namespace {

constexpr int kLabelColumn = 20;
constexpr int kInputColumn = 42;

std::optional<double> AskQuantity(Context& context) {
  const FieldAnswer<double> answer =
      Ask(context, BuildQuantityField("Quantity to build", kLabelColumn, 8,
                                      kInputColumn, "gives the job up"));
  if (answer.own) return std::nullopt;
  // An answer without a value counts as 1, and the quantity is written back so that the operator
  // sees what was taken.
  const double quantity = answer.value ? *answer.value : 1.0;
  WriteAt(context, 8, kInputColumn, FormatMoney(context, quantity));
  return quantity;
}

std::optional<std::string> AskReference(Context& context) {
  FormField<std::string> field;
  field.prompt = "Job reference";
  field.prompt_column = kLabelColumn;
  field.row = 9;
  field.column = kInputColumn;
  field.width = kMovementReferenceWidth;
  field.name = "Job reference";
  field.takes =
      "up to 6 characters, such as J1042: the reference of the "
      "job's movements when it is booked";
  field.own_answers = {"E", "C"};
  field.help.keys = {{"E or C", "gives the job up"}};
  field.check = [&](const std::string& answer) -> Outcome<std::string> {
    // A blank in front is refused as well as an empty answer, so an accepted reference begins with
    // a real character.
    if (answer.empty() || answer.front() == ' ')
      return RefusedWith("A job needs its reference: " + field.takes);
    return answer;
  };
  const FieldAnswer<std::string> answer = Ask(context, field);
  if (answer.own) return std::nullopt;
  // Relies on Ask giving a value whenever own is not set; unlike the quantity, a reference has no
  // default to fall back on.
  return *answer.value;
}

}  // namespace

std::optional<JobOrder> AskJobOrder(Context& context, const PartsBooks& books,
                                    const PartsStructures& structures) {
  JobOrder job;
  FormField<PartsItem> assembly = PartsItemField(
      context, books, structures, "Assembly Item Number", 7, true);
  assembly.prompt_column = kLabelColumn;
  assembly.column = kInputColumn;
  assembly.own_answers = {"E", "C"};
  const FieldAnswer<PartsItem> chosen = Ask(context, assembly);
  if (chosen.own) return std::nullopt;
  job.assembly = *chosen.value;
  // The name goes at column 49, past the item code entered at 42.
  WriteAt(context, 7, kInputColumn + 7,
          PartsItemName(context, books, job.assembly));
  const std::optional<double> quantity = AskQuantity(context);
  if (!quantity) return std::nullopt;
  job.quantity = *quantity;
  const std::optional<std::string> reference = AskReference(context);
  if (!reference) return std::nullopt;
  job.reference = *reference;
  WriteAt(context, 10, kLabelColumn, "Date of the job");
  // EnterDate is not given a FormField with its own help, so the help is set before it is called.
  SetFieldHelp(context, DateFieldHelp());
  const DateEntry date = EnterDate(context, 10, kInputColumn);
  if (date.BackedOut()) return std::nullopt;
  job.date = date.date_number;
  job.date_text = date.text;
  return job;
}

void RunJobProgram(
    Context& context, const std::string& title,
    const std::function<void(const PartsBooks&, const PartsStructures&,
                             const JobOrder&)>& each_job) {
  const PartsBooks books = StartPartsProgram(context, title);
  for (;;) {
    ShowScreenHeader(context, title);
    // Read afresh for each job, so that lines amended since the last one count. The structures
    // built from it last for one round, so each_job must not keep a reference to them.
    const Outcome<std::vector<PartsLine>> file = ReadPartsNow(context);
    // file.value() is read next, so this depends on RefuseToStart not coming back; *job below
    // depends on ReturnToMenu in the same way.
    if (!file.ok()) RefuseToStart(context, title, file.reason(), INMAIN);
    const PartsStructures structures(file.value());
    const std::optional<JobOrder> job = AskJobOrder(context, books, structures);
    if (!job) ReturnToMenu(context, INMAIN);
    each_job(books, structures, *job);
  }
}

ReportState StartJobReport(Context& context, const std::string& title,
                           const std::vector<std::string>& headings) {
  PrintLineBuffer date_line;
  // This is the session's date; the job's own date is printed by the callers in the body of the
  // report.
  date_line.Put(1, context.session.session_date);
  std::vector<std::string> lines = {
      FittedTitle(context, context.session.company_name), date_line.Text(),
      FittedTitle(context, title), std::string(80, '-')};
  lines.insert(lines.end(), headings.begin(), headings.end());
  ReportState report;
  StartReport(report, lines);
  NoteReport(context, title);
  return report;
}

std::string JobHeading(Context& context, const PartsBooks& books,
                       const JobOrder& job) {
  std::string quantity = FormatMoney(context, job.quantity);
  // Blanks in front go here and those at the end in the loop, so that "  3.00 " reads "3.00"
  // within the sentence. Text of blanks alone would be emptied.
  quantity.erase(0, quantity.find_first_not_of(' '));
  while (!quantity.empty() && quantity.back() == ' ') quantity.pop_back();
  return "Job " + job.reference + "  " + quantity + " of " +
         job.assembly.Code() + " " +
         PartsItemName(context, books, job.assembly);
}

}  // namespace books
