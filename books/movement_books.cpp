#include "books/movement_books.h"

#include "books/movement_save.h"
#include "library/program_start.h"
#include "nominal/month_end_record.h"
#include "stock/stock_open.h"

namespace books {

Outcome<MovementBooks, RunRefusal> OpenMovementBooks(Context& context) {
  const std::vector<std::string> flags =
      LoadInstallationOptions(context, {5, 47, 49});
  MovementBooks books;
  books.options = StockOptionsFrom(flags[0], flags[1], flags[2]);
  // The stock reports' signs and sizes: a plain minus for stock going out.
  context.values.sign_suffixes = SignSuffixTable{"-", " ", " "};
  context.values.money_size_limit = 100000000.0;
  const Outcome<StockSettings> settings = StockSettingsOf(context.session);
  if (!settings.ok()) return RefusedWith(settings.reason());
  books.settings = settings.value();
  // Read here, a line dated before it is refused naming its date; the
  // save reads it again under its hold for a month end run meanwhile.
  const Outcome<float> month_end =
      ReadLastMonthEnd(context.platform.disk, context.session);
  if (!month_end.ok())
    return RefusedWith(month_end.reason() + "\nNothing has been changed.");
  books.closed_until = month_end.value();
  if (Outcome<void, RunRefusal> ledger =
          OpenMovementLedger(context, books.settings);
      !ledger.ok())
    return ledger.refusal();
  const Outcome<StockCategoryTable> table = OpenStockFile(context);
  if (!table.ok()) return RefusedWith(table.reason());
  books.categories = table.value();
  const Outcome<SupplierList> suppliers =
      ReadSupplierList(context.platform.disk, context.session.ledger_path);
  if (!suppliers.ok()) return RefusedWith(suppliers.reason());
  books.suppliers = suppliers.value();
  return books;
}

}  // namespace books
