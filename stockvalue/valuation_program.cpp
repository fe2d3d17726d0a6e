#include "stockvalue/valuation_program.h"

#include "library/field_help.h"
#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "stock/movement_run.h"
#include "stock/stock_open.h"
#include "stock/stock_settings.h"
#include "stock/unit_table_refusal.h"
#include "stockvalue/valuation_report.h"

namespace books {

namespace {

constexpr int kCategoryRowsShown = 12;

struct ValuationProgram {
  StockOptions options;
  StockSettings settings;
  StockCategoryTable categories;
  UnitTable units;
};

void StartProgram(Context& context, ValuationProgram& program) {
  const std::vector<std::string> flags =
      LoadInstallationOptions(context, {5, 47, 49});
  program.options = StockOptionsFrom(flags[0], flags[1], flags[2]);
  context.values.sign_suffixes = SignSuffixTable{"-", " ", " "};
  context.values.money_size_limit = 100000000.0;
  const std::string title = ValuationTitle(program.options);
  const Outcome<StockSettings> settings = StockSettingsOf(context.session);
  if (!settings.ok()) RefuseToStart(context, title, settings.reason(), INMAIN);
  program.settings = settings.value();
  const std::string units_path = UnitTablePath(context.session);
  const Outcome<UnitTable> units =
      ReadUnitTable(context.platform.disk, units_path);
  if (!units.ok())
    RefuseUnitTable(context, title, units_path, units.reason(), INMAIN);
  program.units = units.value();
  const Outcome<StockCategoryTable> table = OpenStockFile(context);
  if (!table.ok()) RefuseToStart(context, title, table.reason(), INMAIN);
  program.categories = table.value();
}

// All categories (-1) or one; nothing for "E" or "C".
std::optional<int> AskCategory(Context& context,
                               const ValuationProgram& program) {
  const std::string question =
      "Enter 'A' for All or 'Cat:CAT ID' for Category  ";
  for (;;) {
    WriteAt(context, 8, 14, question);
    FieldHelp help;
    help.title = question;
    help.takes = {
        "A for every category, or CAT: and a category code (in "
        "capitals), such as CAT:A."};
    help.keys = {{"E or C", "returns to the stock control menu"}};
    help.choices_heading = "Categories";
    help.choices = [&program] {
      std::vector<std::string> lines;
      for (const StockCategory& c : program.categories.categories)
        lines.push_back("CAT:" + c.code);
      return lines;
    };
    SetFieldHelp(context, help);
    const std::string answer = InputField(context, 6);
    if (answer == "E" || answer == "C") return std::nullopt;
    if (answer == "A") return -1;
    if (answer.compare(0, 4, "CAT:") == 0) {
      const int found = program.categories.Find(answer.substr(4));
      if (found >= 0) return found;
    }
    RefuseAnswer(context,
                 "Answer A for all categories or CAT: and a category code");
  }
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
  if (const std::string refused = HoldForWriting(context, kStockFile);
      !refused.empty())
    return RefusedWith(refused);
  const std::optional<std::string> stock =
      context.platform.disk.ReadWhole(context.platform.files.Path(kStockFile));
  const Outcome<MovementHistory> history =
      ReadMovementFile(context.platform.disk, MovementPath(context));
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
    WriteAt(context, row, 5, (c.code + "  " + c.title).substr(0, 38));
    WriteAt(context, row, 46, FormatMoneySigned(context, c.cost_value));
    WriteAt(context, row, 58, FormatMoneySigned(context, c.selling_value));
    ++row;
    ++shown;
  }
  const std::size_t more = valuation.categories.size() - shown;
  if (more > 0)
    WriteAt(context, row, 5,
            "... and " + std::to_string(more) + " more on the report");
  WriteAt(context, 22, 5, "Total");
  WriteAt(context, 22, 46, FormatMoneySigned(context, valuation.cost_value));
  WriteAt(context, 22, 58, FormatMoneySigned(context, valuation.selling_value));
  const std::string prompt = "Press any key to continue";
  WriteAt(context, 24, CentreColumn(prompt, 80, 1), prompt);
  SetFieldHelp(context, KeyPromptHelp());
  WaitForKey(context);
}

}  // namespace

void RunStockValuationProgram(Context& context) {
  ProgramStart(context);
  ValuationProgram program;
  StartProgram(context, program);
  const std::string title = ValuationTitle(program.options);
  for (;;) {
    ShowScreenHeader(context, title);
    const std::optional<int> category = AskCategory(context, program);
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
    EndPrintRun(context);
    ShowTotals(context, program, valuation.value());
  }
}

}  // namespace books
