/*
 * Values the stock as at a chosen date, prints the valuation and then shows its totals. Options,
 * settings, categories and units are loaded once at the start, while the stock and movement files
 * are read afresh for each valuation. The category question comes first and is the way back to the
 * menu; giving up the date, a refusal and a finished valuation all lead back to it.
 */
#include "stockvalue/valuation_program.h"

#include "library/field_help.h"
#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "stock/category_question.h"
#include "stock/movement_run.h"
#include "stock/stock_program_start.h"
#include "stock/stock_settings.h"
#include "stockvalue/valuation_report.h"

namespace books {

namespace {

// Twelve categories fill rows 9 to 20, which leaves row 21 for the "more" line and row 22 for the
// total.
constexpr int kCategoryRowsShown = 12;

struct ValuationProgram {
  StockOptions options;
  StockSettings settings;
  StockCategoryTable categories;
  UnitTable units;
};

// The options are needed first, for the title of the refusal screens. RefuseToStart has to end the
// program, since the settings are used right after it.
void StartProgram(Context& context, ValuationProgram& program) {
  program.options = StartStockProgram(context);
  const std::string title = ValuationTitle(program.options);
  const Outcome<StockSettings> settings = StockSettingsOf(context.session);
  if (!settings.ok()) RefuseToStart(context, title, settings.reason(), INMAIN);
  program.settings = settings.value();
  StockProgramFiles files = OpenStockProgramFiles(context, title);
  program.units = std::move(files.units);
  program.categories = std::move(files.categories);
}

// The date to value at; nothing for "E" or "C".
std::optional<float> AskDate(Context& context) {
  const std::string question = "Value as at (DDMMYY, Enter for today)  ";
  WriteAt(context, 10, 14, question);
  FieldHelp help = DateFieldHelp();
  help.takes.push_back(
      "Movements dated after it are left out: a past date values the stock "
      "as it stood then.");
  SetFieldHelp(context, help);
  const DateEntry entry =
      EnterDate(context, 10, 14 + static_cast<int>(question.size()));
  if (entry.BackedOut()) return std::nullopt;
  return entry.date_number;
}

// STOCK and the movement file as they stand between two updates: read
// while STOCK is held, as an update's commit holds it.
Outcome<StockValuation> Value(Context& context, const ValuationProgram& program,
                              int category, float as_at) {
  if (const Outcome<void> hold = HoldForWriting(context, kStockFile);
      !hold.ok())
    return RefusedWith(hold.reason());
  const std::optional<std::string> stock =
      context.platform.disk.ReadWhole(context.platform.files.Path(kStockFile));
  const Outcome<MovementHistory> history =
      ReadMovementFile(context.platform.disk, MovementPath(context));
  // Released before either result is looked at, so a failed read does not leave STOCK held. The
  // valuation itself works on the copies in memory and keeps no update waiting.
  EndWriting(context, kStockFile);
  if (!stock) return RefusedWith("The file STOCK cannot be read.");
  if (!history.ok()) return RefusedWith(history.reason());
  return ValueStock(*stock, program.categories, program.options, program.units,
                    program.settings.valuation, history.value(), as_at,
                    category);
}

void ShowTotals(Context& context, const ValuationProgram& program,
                const StockValuation& valuation) {
  ShowScreenHeader(context, ValuationTitle(program.options));
  WriteAt(context, 7, 5,
          "Valued as at " + DateToText(valuation.as_at) + ", " +
              ValuationMethodName(valuation.method) + " cost");
  WriteAt(context, 8, 5, "Category");
  WriteAt(context, 8, 47, "Cost Value");
  WriteAt(context, 8, 59, "Sell Value");
  int row = 9;
  int shown = 0;
  for (const ValuedCategory& c : valuation.categories) {
    if (shown == kCategoryRowsShown) break;
    // Cut to 38 characters, so the text ends at column 42, before the cost value at 46.
    WriteAt(context, row, 5, (c.code + "  " + c.title).substr(0, 38));
    WriteAt(context, row, 46, FormatMoneySigned(context, c.cost_value));
    WriteAt(context, row, 58, FormatMoneySigned(context, c.selling_value));
    ++row;
    ++shown;
  }
  // The count shown never exceeds the number of categories, so this unsigned difference cannot
  // wrap. With 15 categories 12 are shown and 3 are left for the report.
  const std::size_t more = valuation.categories.size() - shown;
  if (more > 0)
    WriteAt(context, row, 5,
            "... and " + std::to_string(more) + " more on the report");
  WriteAt(context, 22, 5, "Total");
  // The totals come from the valuation, not from the rows above, so they also cover categories
  // that did not fit.
  WriteAt(context, 22, 46, FormatMoneySigned(context, valuation.cost_value));
  WriteAt(context, 22, 58, FormatMoneySigned(context, valuation.selling_value));
  const std::string prompt = "Press any key to continue";
  WriteAt(context, 24, CentreColumn(prompt, 80, 1), prompt);
  SetFieldHelp(context, KeyPromptHelp());
  WaitForKey(context);
}

}  // namespace

void RunStockValuationProgram(Context& context) {
  ValuationProgram program;
  StartProgram(context, program);
  const std::string title = ValuationTitle(program.options);
  for (;;) {
    ShowScreenHeader(context, title);
    const std::optional<int> category =
        AskStockCategory(context, program.categories);
    // The category is read straight after this, so ReturnToMenu must not come back.
    if (!category) ReturnToMenu(context, INMAIN);
    const std::optional<float> as_at = AskDate(context);
    if (!as_at) continue;
    const Outcome<StockValuation> valuation =
        Value(context, program, *category, *as_at);
    if (!valuation.ok()) {
      ShowRefusal(context, title, valuation.reason());
      continue;
    }
    const std::string printing = "PRINTING STOCK VALUATION";
    WriteAt(context, 13, CentreColumn(printing, 80, 1), printing);
    PrintValuation(context, program.options, valuation.value());
    // Ends the print job before the totals wait for a key, so the report does not depend on the
    // operator's answer.
    EndPrintRun(context);
    ShowTotals(context, program, valuation.value());
  }
}

}  // namespace books
