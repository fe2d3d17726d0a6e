/*
 * Prints a card for each line of an assembly that has a work step. RunJobProgram asks for a job
 * and hands it to PrintJobCards, which collects the lines with a step and refuses the job when
 * there are none. PrintCards then has Card lay out each one as a block of text and prints the
 * block whole. No stock is moved here.
 */
#include "jobtickets/job_cards.h"

#include "jobtickets/job_order.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "stock/printed_title.h"

namespace books {

namespace {

constexpr char kTitle[] = "PRINT JOB CARDS";
constexpr char kReportTitle[] = "JOB CARDS";
// The lines of one card and the blank line after it: a card is never
// split over two pages.
constexpr int kCardLines = 8;

std::string Edge() { return "+" + std::string(78, '-') + "+"; }

// A line of a card: its texts between the two sides.
std::string CardLine(std::initializer_list<std::pair<int, std::string>> texts) {
  PrintLineBuffer line;
  line.Put(1, "|");
  // A text is cut to end at column 78 at the latest: one at column 50 keeps 29 characters. This
  // keeps the right side at 80 clear, and needs each column to be 79 or less, since a larger one
  // would turn the length into a huge number.
  for (const auto& [column, text] : texts)
    line.Put(column, text.substr(0, static_cast<std::size_t>(79 - column)));
  line.Put(80, "|");
  return line.Text();
}

std::string Quantity(Context& context, double quantity) {
  std::string text = FormatMoney(context, quantity);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Returns seven lines, which with the blank line PrintCards adds make up kCardLines; a line added
// here must be counted there too. The quantity used is for the whole job: 3 assemblies taking 2
// each give 6.
std::vector<std::string> Card(Context& context, const PartsBooks& books,
                              const JobOrder& job, const PartsLine& line,
                              std::size_t number, std::size_t cards) {
  return {
      Edge(),
      CardLine({{3, "JOB CARD"},
                {14, "Job " + job.reference},
                {30, "Card " + std::to_string(number) + " of " +
                         std::to_string(cards)},
                {64, "Date " + job.date_text}}),
      CardLine({{3, "Assembly"},
                {14, job.assembly.Code() + "  " +
                         PartsItemName(context, books, job.assembly)},
                {50, "Quantity " + Quantity(context, job.quantity)}}),
      CardLine({{3, "Step"}, {14, line.step}}),
      CardLine({{3, "Uses"},
                {14, line.component.Code() + "  " +
                         PartsItemName(context, books, line.component)},
                {50, "Quantity " +
                         Quantity(context, job.quantity * line.quantity)}}),
      CardLine({{3,
                 "Started ________  Finished ________  "
                 "Time taken ________  By __________"}}),
      Edge(),
  };
}

void PrintCards(Context& context, const PartsBooks& books, const JobOrder& job,
                const std::vector<PartsLine>& steps) {
  ReportState report = StartJobReport(context, kReportTitle);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    // With 7 lines or fewer left the page is counted as full, so that the card begins on the next
    // one.
    if (report.lines_left < kCardLines) report.lines_left = 0;
    for (const std::string& line :
         Card(context, books, job, steps[i], i + 1, steps.size()))
      PrintReportLine(context, report, line);
    PrintReportLine(context, report, std::string(80, ' '));
  }
}

void PrintJobCards(Context& context, const PartsBooks& books,
                   const PartsStructures& structures, const JobOrder& job) {
  // Cards are numbered among the lines with a step, so an assembly of 5 lines, 2 of them with
  // steps, has cards 1 of 2 and 2 of 2.
  std::vector<PartsLine> steps;
  for (const PartsLine& line : structures.LinesOf(job.assembly))
    if (!line.step.empty()) steps.push_back(line);
  // Settled before the report is started, so a refused job prints nothing.
  if (steps.empty()) {
    ShowRefusal(context, kTitle,
                "No line of " + job.assembly.Code() +
                    " has a work step, so it has no job cards.\nBXAMEND "
                    "gives its lines their steps.");
    return;
  }
  const std::string printing = "PRINTING JOB CARDS";
  WriteAt(context, 13, CentreColumn(printing, 80, 1), printing);
  PrintCards(context, books, job, steps);
  ShowScreenHeader(context, kTitle);
  EndPrintRun(context);
  context.platform.log.Add("printed " + std::to_string(steps.size()) +
                           " job cards for job " + job.reference);
}

}  // namespace

void RunJobCardsProgram(Context& context) {
  ProgramStart(context);
  RunJobProgram(context, kTitle,
                [&](const PartsBooks& books, const PartsStructures& structures,
                    const JobOrder& job) {
                  PrintJobCards(context, books, structures, job);
                });
}

}  // namespace books
