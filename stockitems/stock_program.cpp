/*
 * Runs the entry dialogue: reads the options, opens the files, then asks whether to amend or print
 * until the operator ends the program. Both dialogues share the one state filled at the start and
 * come back to the question when they return.
 */
#include "stockitems/stock_program.h"

#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "stock/stock_program_start.h"
#include "stockitems/item_amend.h"
#include "stockitems/stock_print.h"

namespace books {

std::string EntryTitle(const StockOptions& options) {
  return options.stock_wording ? "AMEND / PRINT STOCK ITEM FILE"
                               : "AMEND / PRINT PRODUCT FILE";
}

void RunStockItemProgram(Context& context) {
  StockProgramState state;
  // The options must be read before the files are opened, because OpenStockFiles takes its screen
  // title from them.
  state.options = StartStockProgram(context);
  OpenStockFiles(context, state);
  const std::string question =
      "Amend or Print " + state.options.Wording() + " File ? (A/P) ";
  for (;;) {
    ShowScreenHeader(context, EntryTitle(state.options));
    WriteAt(context, 7, 24, question);
    FieldHelp help;
    help.title = question;
    help.takes = {"One capital letter: A or P."};
    help.keys = {{"A", "amends items of the file"},
                 {"P", "prints the file"},
                 {"E", "returns to the stock control menu"}};
    SetFieldHelp(context, help);
    const std::string answer = InputField(context, 1);
    // Relies on control not coming back from ReturnToMenu; an E that went on from here would be
    // refused below.
    if (answer == "E") ReturnToMenu(context, INMAIN);
    if (answer == "A") RunAmendDialogue(context, state);
    if (answer == "P") RunPrintDialogue(context, state);
    if (answer != "A" && answer != "P")
      RefuseAnswer(context, "Answer A to amend, P to print or E to end");
    else
      RingBell(context);
  }
}

}  // namespace books
