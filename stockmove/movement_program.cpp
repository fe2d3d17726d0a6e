/*
 * Loads the options, settings, month end, files and suppliers once, then lets EnterMovement ask
 * for one movement at a time and acts on how each entry ended. The lines gather in the
 * MovementProgram until the run is saved or cancelled, and either way lines and on_hand are
 * emptied together. Going back to the menu needs an empty run, so entered movements have to be
 * saved or cancelled first.
 */
#include "stockmove/movement_program.h"

#include "books/movement_save.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "nominal/month_end_record.h"
#include "stock/stock_program_start.h"
#include "stockmove/movement_screen.h"

namespace books {

namespace {

// The options come first because the title shown on each refusal depends on them. The code reads
// value() straight after a check that ends in RefuseToStart, so it relies on that call not coming
// back.
void StartProgram(Context& context, MovementProgram& program) {
  MovementBooks& books = program.books;
  books.options = StartStockProgram(context);
  const std::string title = MovementTitle(books.options);
  const Outcome<StockSettings> settings = StockSettingsOf(context.session);
  if (!settings.ok()) RefuseToStart(context, title, settings.reason(), INMAIN);
  books.settings = settings.value();
  const Outcome<float> month_end =
      ReadLastMonthEnd(context.platform.disk, context.session);
  if (!month_end.ok())
    RefuseToStart(context, title,
                  month_end.reason() + "\nNothing has been changed.", INMAIN);
  // A value of 0 means there is no month end to respect: AskDate on the movement screen then skips
  // its closed-month test.
  books.closed_until = month_end.value();
  if (const Outcome<void> ledger = OpenMovementLedger(context, books.settings);
      !ledger.ok())
    RefuseToStart(context, title, ledger.reason(), INMAIN);
  StockProgramFiles files = OpenStockProgramFiles(context, title);
  program.units = std::move(files.units);
  books.categories = std::move(files.categories);
  const Outcome<SupplierList> suppliers =
      ReadSupplierList(context.platform.disk, context.session.ledger_path);
  if (!suppliers.ok())
    RefuseToStart(context, title, suppliers.reason(), INMAIN);
  books.suppliers = suppliers.value();
}

bool ConfirmCancel(Context& context, const MovementProgram& program) {
  for (;;) {
    ClearToEndOfLine(context, 23, 1);
    const std::string question = "Cancel the run of " +
                                 std::to_string(program.lines.size()) +
                                 " movements ? (Y/N) ";
    WriteAt(context, 23, 5, question);
    FieldHelp help;
    help.title = question;
    help.keys = {{"Y", "cancels the run: none of its movements is saved"},
                 {"N", "keeps the run and goes on with it"}};
    SetFieldHelp(context, help);
    const std::string answer = InputField(context, 1);
    if (answer == "Y") return true;
    // E and C give up the cancelling, not the run, so a second C typed by mistake keeps the
    // movements. An empty answer is asked again.
    if (answer == "N" || answer == "E" || answer == "C") return false;
    RefuseAnswer(context, "Answer Y to cancel the run or N to keep it");
  }
}

// Saves the run; false when it was refused (the operator has been told,
// nothing was saved and the run is kept).
bool SaveRun(Context& context, MovementProgram& program) {
  const std::string title = MovementTitle(program.books.options);
  ClearToEndOfLine(context, 23, 1);
  const std::string saving = "SAVING THE MOVEMENT RUN";
  WriteAt(context, 23, CentreColumn(saving, 80, 1), saving);
  const Outcome<SavedRun> saved =
      SaveMovementRun(context, program.books, program.lines);
  if (!saved.ok()) {
    ShowRefusal(context, title, saved.reason());
    return false;
  }
  // The report goes to the printer as one job, and the help line says so.
  EndPrintRun(context);
  // The on_hand figures go with the lines: OnHand prefers them to the stock read from the item, so
  // entries left from this run would hide the file's figure in the next one.
  program.lines.clear();
  program.on_hand.clear();
  context.platform.log.Add(
      "saved movement run " +
      std::to_string(static_cast<long>(saved.value().run)));
  return true;
}

}  // namespace

void RunStockMovementProgram(Context& context) {
  MovementProgram program;
  StartProgram(context, program);
  ShowMovementScreen(context, program);
  for (;;) {
    const LineEnd end = EnterMovement(context, program);
    if (end == LineEnd::kEndRun) {
      // This relies on ReturnToMenu not coming back; otherwise an empty run would go on to
      // SaveRun.
      if (program.lines.empty()) ReturnToMenu(context, INMAIN);
      SaveRun(context, program);
      // A refused save also comes here with its lines intact, so the count still shows them and
      // entry goes on.
      ShowMovementScreen(context, program);
    } else if (end == LineEnd::kCancelRun) {
      if (program.lines.empty()) ReturnToMenu(context, INMAIN);
      if (ConfirmCancel(context, program)) {
        program.lines.clear();
        program.on_hand.clear();
        ShowMovementScreen(context, program);
        // Shown after the redraw, so that the redraw cannot overwrite it.
        ShowHint(context, "Run cancelled: nothing has been saved");
      } else {
        ShowMovementScreen(context, program);
      }
    }
  }
}

}  // namespace books
