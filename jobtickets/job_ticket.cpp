/*
 * Works out what a job takes from stock, shows and prints it, and can then book it. MakeOutTicket
 * runs the steps in order: MakeTicket gathers the components into a Ticket, ShowTicket and
 * PrintTicket set that Ticket out on screen and paper, and OfferBooking asks whether to book it.
 * BookJob turns it into movement lines, an issue for each component and one receipt, and saves
 * them together. Because the Ticket is made once and passed on, the quantities booked are those
 * the operator has seen.
 */
#include "jobtickets/job_ticket.h"

#include "books/movement_save.h"
#include "jobtickets/job_order.h"
#include "library/field_help.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/money_text.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/yes_no_question.h"
#include "nominal/month_end_record.h"
#include "stock/movement_run.h"
#include "stock/printed_title.h"
#include "stock/supplier_list.h"

namespace books {

namespace {

constexpr char kTitle[] = "PRINT JOB TICKETS";
constexpr char kReportTitle[] = "JOB TICKET";
// A hundredth of a unit is the smallest quantity typed.
constexpr double kLeast = 0.005;

// A component of the job as the ticket lists it.
struct Picked {
  PartsItem item;
  std::string description, location, unit;
  double quantity = 0;
  // The stock when the ticket is made out. Short sets it against the quantity with a margin of
  // half a hundredth: 6 wanted with 5.99 on hand is short, while a gap of 0.001, such as rounding
  // may leave, is not.
  double on_hand = 0;
  double value = 0;  // of the issue, under the valuation method
  bool Short() const { return quantity - on_hand >= kLeast; }
};

// The job with its components. The value is the sum of theirs and becomes the cost of the
// assemblies received.
struct Ticket {
  JobOrder job;
  std::vector<Picked> picked;
  double value = 0;
};

// Only blanks at the end go; those in front stay, and a text of blanks alone comes back empty.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Goes through what ItemsTaken finds for the quantity to build, reading each item and valuing its
// issue. The first failure refuses the whole ticket, so none is returned with a component left
// out.
Outcome<Ticket> MakeTicket(Context& context, const PartsBooks& books,
                           const PartsStructures& structures, JobOrder job) {
  Ticket ticket;
  ticket.job = std::move(job);
  for (const TakenItem& taken :
       ItemsTaken(structures, ticket.job.assembly, ticket.job.quantity)) {
    const Outcome<StockItem> item = ReadPartsItem(context, books, taken.item);
    if (!item.ok())
      return RefusedWith("The job cannot be made out: " + item.reason() +
                         ".\nBXAMEND amends the lines of " +
                         ticket.job.assembly.Code() + ".");
    const Outcome<double> value =
        IssueValue(context, books, taken.item, taken.quantity);
    if (!value.ok()) return RefusedWith(value.reason());
    const StockItem& stock = item.value();
    Picked picked;
    picked.item = taken.item;
    picked.description = Trimmed(stock.Description());
    picked.location = Trimmed(stock.Text(kLocation));
    // Unit code 0 means the item has no unit, so the table is not asked for a name.
    picked.unit =
        stock.unit_code != 0 ? Trimmed(books.units.Name(stock.unit_code)) : "";
    picked.quantity = taken.quantity;
    picked.on_hand = stock.current_stock;
    picked.value = value.value();
    // Components worth 10.00 and 20.00 make a job of 30.00, which BookJob later divides over the
    // assemblies built.
    ticket.value += picked.value;
    ticket.picked.push_back(picked);
  }
  return ticket;
}

void PrintTicket(Context& context, const PartsBooks& books,
                 const Ticket& ticket) {
  PrintLineBuffer columns;
  columns.Put(1, "Item").Put(8, "Description").Put(33, "Loc.").Put(38, "Unit");
  columns.Put(46, "Quantity").Put(58, " On Hand").Put(70, "Flag");
  ReportState report = StartJobReport(context, kReportTitle,
                                      {columns.Text(), std::string(80, '-')});
  PrintReportLine(context, report,
                  PrintLineBuffer()
                      .Put(1, JobHeading(context, books, ticket.job))
                      .Put(64, "Date " + ticket.job.date_text)
                      .Text());
  PrintReportLine(context, report, std::string(80, ' '));
  for (const Picked& picked : ticket.picked) {
    PrintLineBuffer line;
    line.Put(1, picked.item.Code());
    // Texts are cut to fit their columns: 24 characters from column 8 end at 31, 4 from 33 end at
    // 36, and 6 from 38 end at 43, clear of the quantity at 45.
    line.Put(8, picked.description.substr(0, 24));
    line.Put(33, picked.location.substr(0, 4));
    line.Put(38, picked.unit.substr(0, 6));
    line.Put(45, FormatMoney(context, picked.quantity));
    line.Put(57, FormatMoneySigned(context, picked.on_hand));
    // A shortage is only flagged here; Shortage decides whether it stops the booking.
    if (picked.Short()) line.Put(70, "SHORT");
    PrintReportLine(context, report, line.Text());
  }
  PrintReportLine(context, report, std::string(80, ' '));
  PrintReportLine(
      context, report,
      PrintLineBuffer()
          .Put(8, "Cost of the job at " +
                      ValuationMethodName(books.settings.valuation) + " cost")
          .Put(45, FormatMoney(context, ticket.value))
          .Text());
  PrintReportLine(context, report, std::string(80, ' '));
  PrintReportLine(context, report,
                  PrintLineBuffer()
                      .Put(8,
                           "Picked by ____________   Date ________   "
                           "Checked by ____________")
                      .Text());
}

void ShowTicket(Context& context, const PartsBooks& books,
                const Ticket& ticket) {
  ShowScreenHeader(context, kTitle);
  // Cut to 60 characters, the heading ends at column 61, before the date at 64.
  WriteAt(context, 6, 2, JobHeading(context, books, ticket.job).substr(0, 60));
  WriteAt(context, 6, 64, "Date " + ticket.job.date_text);
  WriteAt(context, 8, 2, "Item");
  WriteAt(context, 8, 9, "Description");
  WriteAt(context, 8, 34, "Loc.");
  WriteAt(context, 8, 47, "Quantity");
  WriteAt(context, 8, 59, " On hand");
  int row = 9;
  for (const Picked& picked : ticket.picked) {
    // Rows 9 to 19 hold 11 components. A twelfth puts the notice on row 20 and ends the list,
    // which keeps row 21 free for the cost; the printed ticket lists them all.
    if (row > 19) {
      WriteAt(context, row, 2, "... and more on the ticket");
      break;
    }
    WriteAt(context, row, 2, picked.item.Code());
    WriteAt(context, row, 9, picked.description.substr(0, 24));
    WriteAt(context, row, 34, picked.location.substr(0, 4));
    WriteAt(context, row, 46, FormatMoney(context, picked.quantity));
    WriteAt(context, row, 58, FormatMoneySigned(context, picked.on_hand));
    if (picked.Short()) WriteAt(context, row, 71, "SHORT");
    ++row;
  }
  WriteAt(context, 21, 2,
          "Cost of the job at " +
              ValuationMethodName(books.settings.valuation) + " cost " +
              FormatMoney(context, ticket.value));
}

// Why the job cannot be booked from the stock on hand, or nothing.
std::string Shortage(const PartsBooks& books, const Ticket& ticket) {
  // Where negative stock is allowed nothing stops the booking, though the ticket still flags what
  // is short. Otherwise the first short component is named and the rest are not looked at.
  if (books.settings.negative_stock) return "";
  for (const Picked& picked : ticket.picked)
    if (picked.Short())
      return picked.item.Code() + " " + picked.description +
             " is short: " + "the job takes " +
             PlainDecimal(picked.quantity, 12) + ", " +
             PlainDecimal(picked.on_hand, 12) +
             " on hand (negative stock is not allowed)";
  return "";
}

// Fills in what an issue and a receipt have in common; the shared reference and date tie the lines
// to the job. The unit cost is left to the caller, as BookJob sets one for the receipt alone.
MovementLine LineFor(const PartsBooks& books, const JobOrder& job,
                     const PartsItem& item, MovementKind kind,
                     double quantity) {
  MovementLine line;
  line.category_index = books.categories.Find(item.category);
  line.sequence = item.sequence;
  line.kind = kind;
  line.reference = job.reference;
  line.date = job.date;
  line.quantity = quantity;
  return line;
}

// The components issued and the assembly received at the value of what
// was issued, so that the job moves the stock's value and neither makes
// nor loses any, in one movement run.
Outcome<SavedRun> BookJob(Context& context, const PartsBooks& books,
                          const Ticket& ticket) {
  // The options, categories and settings come from the books already read, while the month end and
  // the suppliers are read now, at the time of booking.
  MovementBooks movement;
  movement.options = books.options;
  movement.categories = books.categories;
  movement.settings = books.settings;
  // A job dated before the last month end is refused as the job's, before
  // the save would refuse one of its lines.
  const Outcome<float> month_end =
      ReadLastMonthEnd(context.platform.disk, context.session);
  if (!month_end.ok())
    return RefusedWith(month_end.reason() + "\nNothing has been saved.");
  movement.closed_until = month_end.value();
  const Outcome<SupplierList> suppliers =
      ReadSupplierList(context.platform.disk, context.session.ledger_path);
  if (!suppliers.ok()) return RefusedWith(suppliers.reason());
  movement.suppliers = suppliers.value();
  std::vector<MovementLine> lines;
  // One issue for each component, at the quantity on the ticket; the receipt follows them as the
  // last line of the run.
  for (const Picked& picked : ticket.picked)
    lines.push_back(LineFor(books, ticket.job, picked.item,
                            MovementKind::kIssue, picked.quantity));
  MovementLine receipt = LineFor(books, ticket.job, ticket.job.assembly,
                                 MovementKind::kReceipt, ticket.job.quantity);
  // Spreads the cost of the components over the assemblies built: 30.00 for 3 of them is 10.00
  // each. The quantity must not be zero here.
  receipt.unit_cost = ticket.value / ticket.job.quantity;
  lines.push_back(receipt);
  // The lines are all checked before the save, so that one that does not fit refuses the job while
  // the stock is still as it was.
  for (const MovementLine& line : lines)
    if (const Outcome<void> fits = CheckLineValues(movement, line); !fits.ok())
      return RefusedWith("The job cannot be booked: " + fits.reason() +
                         ".\nNothing has been saved.");
  return SaveMovementRun(context, movement, lines);
}

void OfferBooking(Context& context, const PartsBooks& books,
                  const Ticket& ticket) {
  // Settled before the question, so that the operator is not asked about a booking that would be
  // refused for want of stock. It goes by the stock on hand gathered in MakeTicket and does not
  // read it again.
  const std::string short_of = Shortage(books, ticket);
  if (!short_of.empty()) {
    ShowRefusal(context, kTitle,
                "The job cannot be booked: " + short_of +
                    ".\nThe ticket is printed; nothing has been saved.");
    return;
  }
  YesNoQuestion question;
  question.row = 23;
  question.column = 2;
  question.question =
      "Book the job: issue the components and receive the assembly ? (Y/N) ";
  question.no_keys = "NEC";
  question.help.title = question.question;
  question.help.keys = {
      {"Y or Enter", "issues the components and receives " +
                         ticket.job.assembly.Code() +
                         " at the cost of the job, as one movement run"},
      {"N, E or C", "leaves the stock as it is: the job stays planned"}};
  question.refusal = "Answer Y to book the job or N to leave it planned";
  // After a no, the printed ticket is all that remains of the job: nothing is saved or logged.
  if (!AskYesNo(context, question)) return;
  const Outcome<SavedRun> saved = BookJob(context, books, ticket);
  if (!saved.ok()) {
    ShowRefusal(context, kTitle, saved.reason());
    return;
  }
  // Logged only once the save has succeeded, since the run number comes from its result; the cast
  // makes it print as a whole number.
  context.platform.log.Add(
      "booked job " + ticket.job.reference + " as movement run " +
      std::to_string(static_cast<long>(saved.value().run)));
}

void MakeOutTicket(Context& context, const PartsBooks& books,
                   const PartsStructures& structures, const JobOrder& job) {
  const Outcome<Ticket> ticket = MakeTicket(context, books, structures, job);
  // A ticket that cannot be made out is refused before anything is shown or printed, and the
  // operator is then asked for the next job.
  if (!ticket.ok()) {
    ShowRefusal(context, kTitle, ticket.reason());
    return;
  }
  ShowTicket(context, books, ticket.value());
  PrintTicket(context, books, ticket.value());
  // The ticket is on paper before the stock changes.
  EndPrintRun(context);
  OfferBooking(context, books, ticket.value());
  EndPrintRun(context);
}

}  // namespace

void RunJobTicketProgram(Context& context) {
  ProgramStart(context);
  RunJobProgram(context, kTitle,
                [&](const PartsBooks& books, const PartsStructures& structures,
                    const JobOrder& job) {
                  MakeOutTicket(context, books, structures, job);
                });
}

}  // namespace books
