// `acct export SESSIONFILE --stock-csv`, `--stock [--as-at DATE]` and
// `--parts-csv`: the stock side of the books as CSV (RFC 4180, a header row,
// lines ended by CR LF), only read.
//
//   --stock-csv  the movement file, one row per movement in saved order:
//                run,date,item,kind,reference,quantity,unit_cost,value,
//                stock_after,supplier,reason
//   --stock      the valuation, one row per item in use, category by
//                category, then a row of totals:
//                category,item,description,quantity,unit,unit_value,
//                cost_value,selling_value,below_minimum,above_maximum
//   --parts-csv  the parts explosion file, one row per assembly line in
//                file order: assembly,component,quantity,step
//
// Dates are ISO (YYYY-MM-DD); quantities and amounts have two decimals
// (unit values four), a minus sign for stock or value going out.
#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/session_context.h"
#include "stock/movement_file.h"
#include "stock/parts_file.h"
#include "stock/stock_valuation.h"
#include "storage/file_lock.h"
#include "storage/file_system.h"

namespace books {

enum class StockExportKind { kMovements, kValuation, kParts };

struct StockExportRequest {
  StockExportKind kind = StockExportKind::kValuation;
  // Written whole or not at all; standard output when not given or "-".
  std::optional<std::string> output;
  std::string session_file;  // never written over
  // The valuation as at this date (YYMMDD); today's when not given.
  std::optional<float> as_at;
  std::chrono::milliseconds lock_patience = kLockPatience;
};

// Reads STOCK, the movement file and the parts file under the same hold against
// writers as the ledger export, and returns the exit status as ExportBooks
// does: 0 done, 2 an output it may not write, 5 the files cannot be read or the
// output not written, 6 kept out by a writer.
int ExportStock(FileSystem& disk, const SessionContext& session,
                const StockExportRequest& request, std::ostream& out,
                std::ostream& err);

// The date of `--as-at` as a date number YYMMDD: DDMMYY as the screens
// take it, DD.MM.YY as they show it, or ISO (YYYY-MM-DD) as the exports
// write it, the years 1950 to 2049 that the files' two digits hold.
Outcome<float> ReadAsAtDate(const std::string& text);

// The two texts.
std::string MovementCsv(const std::vector<Movement>& movements);
std::string ValuationCsv(const StockValuation& valuation);
std::string PartsCsv(const std::vector<PartsLine>& lines);

}  // namespace books
