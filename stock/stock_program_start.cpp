/*
 * Gives the stock programs their common start in two steps. StartStockProgram does the general
 * program start, then sets the sign suffixes and the size limit for money and returns the options.
 * OpenStockProgramFiles reads the unit table and then opens STOCK, so a bad unit table is refused
 * before STOCK is touched.
 */
#include "stock/stock_program_start.h"

#include "library/message_screen.h"
#include "library/program_names.h"
#include "library/program_start.h"
#include "stock/stock_open.h"
#include "stock/unit_table_refusal.h"

namespace books {

namespace {

// INITEM's money size limit, ten times the ledger programs': amounts up to
// 100 000 000 are shown (from 10 000 000 with one decimal) before "SIZE
// ERROR".
constexpr double kStockMoneySizeLimit = 100000000.0;

}  // namespace

StockOptions StartStockProgram(Context& context) {
  ProgramStart(context);
  // The flags are used in the order asked for: flags[0] is option 5, flags[1] option 47 and
  // flags[2] option 49.
  const std::vector<std::string> flags =
      LoadInstallationOptions(context, {5, 47, 49});
  context.values.sign_suffixes = SignSuffixTable{"-", " ", " "};
  context.values.money_size_limit = kStockMoneySizeLimit;
  return StockOptionsFrom(flags[0], flags[1], flags[2]);
}

StockProgramFiles OpenStockProgramFiles(Context& context,
                                        const std::string& title) {
  StockProgramFiles files;
  const std::string units_path = UnitTablePath(context.session);
  const Outcome<UnitTable> units =
      ReadUnitTable(context.platform.disk, units_path);
  if (!units.ok())
    RefuseUnitTable(context, title, units_path, units.reason(), INMAIN);
  files.units = units.value();
  const Outcome<StockCategoryTable> table = OpenStockFile(context);
  if (!table.ok()) RefuseToStart(context, title, table.reason(), INMAIN);
  files.categories = table.value();
  return files;
}

}  // namespace books
