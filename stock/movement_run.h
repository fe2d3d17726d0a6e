// A run of stock movements, typed into INMOVE or read from a file by
// `acct stock-import`: one path for both. Each line is checked as it is
// given against the item as the run leaves it; the run is saved as one
// whole update of STOCK, the movement file and, where stock is joined to
// the ledger, the nominal ledger (books/movement_save.h); its movement
// report is printed once it has landed.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/outcome.h"
#include "library/context.h"
#include "stock/movement_csv.h"
#include "stock/movement_file.h"
#include "stock/stock_file.h"
#include "stock/stock_options.h"
#include "stock/stock_settings.h"
#include "stock/supplier_list.h"

namespace books {

inline constexpr int kMovementFile = 2;
inline constexpr char kMovementRunLabel[] = "stock movement run";

// What a run is checked against, read once at its start.
struct MovementBooks {
  StockOptions options;
  StockCategoryTable categories;
  StockSettings settings;
  SupplierList suppliers;
  // The date of the last month end (YYMMDD, nominal/month_end_record.h):
  // a movement dated before it would fall into a closed month; one of its
  // own day is of the new month, as the ledger's postings made after the
  // month end are. 0: none recorded.
  float closed_until = 0;
};

struct MovementLine {
  int category_index = -1;
  int sequence = 0;
  MovementKind kind = MovementKind::kReceipt;
  std::string reference;
  float date = 0;
  // A receipt's or issue's units (above 0); a count's stock counted.
  double quantity = 0;
  double unit_cost = 0;  // a receipt's; 0 is a return
  int supplier = 0;      // a receipt's; 0 = none
  std::string reason;    // a count's
};

std::string MovementPath(const Context& context);

// Refuses the title record of a category and a free record.
Outcome<void> CheckMovedItem(const StockItem& item, int sequence);
// The checks of a line's own values, each refusal in words: a reference
// for a receipt and an issue, a reason for a count, a date not before the
// last month end, a quantity above 0 (a count at or above 0), a unit cost from
// 0 below 99999, a supplier the purchase ledger knows.
Outcome<void> CheckLineValues(const MovementBooks& books,
                              const MovementLine& line);
// Its parts, for a screen that asks the fields one by one and for an
// import that names the column of a refusal.
Outcome<void> CheckLineReference(const MovementLine& line);  // and reason
Outcome<void> CheckLineDate(const MovementBooks& books,
                            const MovementLine& line);
Outcome<void> CheckLineQuantity(const MovementLine& line);
Outcome<void> CheckLineCost(const MovementLine& line);
Outcome<void> CheckLineSupplier(const MovementBooks& books,
                                const MovementLine& line);
// The change of stock the line makes on `on_hand`: a count's is the
// difference between the stock counted and the stock on hand.
double StockChange(const MovementLine& line, double on_hand);
// Refuses an issue (or a count) that takes stock below 0 where the
// company does not allow it.
Outcome<void> CheckStockLeft(const MovementBooks& books,
                             const MovementLine& line, double on_hand);

// Why a run was refused, kept apart for a caller that acts on the cause
// rather than on the words: one of its lines (and which field of it, by
// the column a movement file gives it under), a file another terminal
// kept all the time the run waited, or the books themselves.
struct RunRefusal {
  enum class Cause { kBooks, kLine, kBusy };

  RunRefusal() = default;
  explicit RunRefusal(RefusalReason words) : reason(std::move(words.reason)) {}

  std::string reason;  // all of it, for the operator
  Cause cause = Cause::kBooks;
  std::size_t line = 0;  // kLine: the run's line, from 1
  MovementColumn field = MovementColumn::kItem;
  std::string line_reason;  // kLine: what is wrong with the line
};

// "Line 3: <why>. Nothing has been saved."
RunRefusal LineRefused(std::size_t line, MovementColumn field,
                       const std::string& why);
RunRefusal BusyRefused(const std::string& words);

struct SavedMovement {
  Movement movement;
  std::string item_code;    // B12
  std::string description;  // without trailing blanks
};

struct SavedRun {
  double run = 0;
  std::vector<SavedMovement> movements;
};

// A run saved, or only tried: a trial (`acct stock-import --dry-run`)
// reads and checks everything a save does, under the same hold, and
// prints the same report, then forgets the update: nothing is written,
// and a company without a movement file is not given one
// (books/movement_save.h).
enum class MovementRunMode { kSave, kTrial };

// A run worked out on the items as they stand, ready to be written: the
// saved movements, each item as the run leaves it, and the movement
// file's control record after it.
struct PlannedRun {
  SavedRun saved;
  std::vector<std::pair<long, StockItem>> items;  // by record number
  MovementControl control;
  long first_record = 2;  // where the run's first movement goes
};

// Works the run out, in line order, on STOCK (file 1) and the movement
// file (open as kMovementFile) as they are now: the caller holds both, so
// that a run saved meanwhile on another terminal is built on, never lost.
// A line that the stock now refuses refuses the run ("Line 3: ..."), and
// so does a movement file that cannot be read.
Outcome<PlannedRun, RunRefusal> PlanMovementRun(
    Context& context, const MovementBooks& books,
    const std::vector<MovementLine>& lines);
// Writes the planned run's records, inside the caller's update
// (books/movement_save.h saves a run whole).
void WriteMovementRun(Context& context, const MovementBooks& books,
                      PlannedRun& run);

}  // namespace books
