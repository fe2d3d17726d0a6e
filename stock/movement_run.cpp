/*
 * Checks the lines of a stock movement run, works out what they do to the items and writes the
 * result. The CheckLine functions judge a line's own values; PlanMovementRun then takes the lines
 * in order, carrying each item's stock and valuation from one line to the next, and returns a plan
 * without writing anything. WriteMovementRun puts that plan into the stock and movement files. The
 * caller must hold both files from the plan to the write, since the plan's run number and record
 * numbers come from the control record as it was read.
 */
#include "stock/movement_run.h"

#include <cmath>
#include <map>

#include "library/date_order.h"
#include "library/entry_checks.h"
#include "library/file_request.h"
#include "library/money_text.h"
#include "stock/item_worth.h"

namespace books {

namespace {

// The first cost refused, not the last one allowed: CheckLineCost takes anything from 0 up to just
// below it.
constexpr double kLargestCost = 99999;

std::string Amount(double amount) {
  return PlainDecimal(std::fabs(amount), 12);
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// An item the run changes, with its valuation as the run leaves it.
struct RunItem {
  long record = 0;
  StockItem item;
  ItemValuation valuation;
};

// The item's movements in the file, in saved order, for FIFO's layers.
std::vector<const Movement*> HistoryOf(const MovementHistory& history,
                                       const StockCategory& category,
                                       int sequence) {
  std::vector<const Movement*> own;
  for (const Movement& m : history.movements)
    if (m.category == category.code && m.sequence == sequence)
      own.push_back(&m);
  return own;
}

// Gives the valuation an item has before the run touches it. Outside FIFO, or with no movements on
// file, the item's own stock and cost price are enough.
ItemValuation ValuationOf(const MovementBooks& books, const StockItem& item,
                          const std::vector<const Movement*>& own) {
  const ValuationMethod method = books.settings.valuation;
  if (method != ValuationMethod::kFifo || own.empty())
    return ItemValuation(method, item.current_stock, item.cost_price);
  // The layers left are those of the whole history replayed.
  double moved = 0;
  for (const Movement* m : own) moved += m->quantity;
  // The opening stock is what remains once the recorded movements are taken off today's stock.
  // With 8 in stock and movements of +10 and -5, moved is 5 and the opening is 3; the replay then
  // goes 3, 13, 8 and ends on the stock held. The opening units are costed at the cost noted
  // before the first movement.
  ItemValuation valuation(method, item.current_stock - moved,
                          own.front()->cost_before);
  for (const Movement* m : own)
    ApplyMovement(valuation, m->kind, m->quantity, m->unit_cost);
  return valuation;
}

// Record 1 of the movement file is the control record. An empty file has none yet, so it counts as
// a fresh control rather than an error.
Outcome<MovementControl> ReadControl(Context& context) {
  const long records = context.platform.files.RecordCount(kMovementFile);
  if (records == 0) return MovementControl{};
  FileRequest(context, "R", kMovementFile, "", 0, 1);
  Outcome<MovementControl> control =
      DecodeMovementControl(FileBuffer(context, kMovementFile), records);
  if (!control.ok())
    return RefusedWith("The file " + std::string(kMovementFileName) +
                       " cannot be used: " + control.reason() + ".\n" +
                       MovementPath(context) + "\nNothing has been saved.");
  return control;
}

}  // namespace

std::string MovementPath(const Context& context) {
  return context.session.stock_path + kMovementFileName;
}

Outcome<void> CheckMovedItem(const StockItem& item, int sequence) {
  if (sequence == 1)
    return RefusedWith("That is the category's title record, not an item");
  if (item.IsFree()) return RefusedWith("That item number is free (UNUSED)");
  return {};
}

Outcome<void> CheckLineQuantity(const MovementLine& line) {
  if (line.kind == MovementKind::kAdjustment) {
    if (line.quantity < 0)
      return RefusedWith("The stock counted cannot be below 0");
  } else if (!(line.quantity > 0)) {
    // Written as "not above 0" so that a value that is not a number is refused as well as 0 and
    // negatives.
    return RefusedWith("The quantity must be above 0");
  }
  return {};
}

Outcome<void> CheckLineCost(const MovementLine& line) {
  if (line.kind == MovementKind::kReceipt &&
      (line.unit_cost < 0 || line.unit_cost >= kLargestCost))
    return RefusedWith("The unit cost must be from 0 (a return) below 99999");
  return {};
}

Outcome<void> CheckLineSupplier(const MovementBooks& books,
                                const MovementLine& line) {
  if (line.kind == MovementKind::kReceipt &&
      !books.suppliers.Valid(line.supplier))
    return RefusedWith("Supplier " + std::to_string(line.supplier) +
                       " is not in the purchase ledger: 0 for none, or 1 "
                       "to " +
                       std::to_string(books.suppliers.Count()));
  return {};
}

// A count is excused the reference but must have a reason; a receipt or an issue is the other way
// round.
Outcome<void> CheckLineReference(const MovementLine& line) {
  if (line.kind != MovementKind::kAdjustment && line.reference.empty())
    return RefusedWith(line.kind == MovementKind::kReceipt
                           ? "A receipt needs its G.R.N. reference"
                           : "An issue needs its issue reference");
  if (line.kind == MovementKind::kAdjustment && line.reason.empty())
    return RefusedWith("A stock count adjustment needs its reason");
  return {};
}

Outcome<void> CheckLineDate(const MovementBooks& books,
                            const MovementLine& line) {
  // A last month end of 0 means none is recorded, and then no date is refused.
  if (books.closed_until != 0 && DateBefore(line.date, books.closed_until))
    return RefusedWith(
        "The date falls in a month already closed: the last "
        "month end was " +
        DateToText(books.closed_until));
  return {};
}

Outcome<void> CheckLineValues(const MovementBooks& books,
                              const MovementLine& line) {
  // All five checks run before the loop begins, and the loop returns the first refusal in the
  // order listed. Changing that order changes which fault the operator is told of when a line has
  // several.
  for (const Outcome<void>& check :
       {CheckLineReference(line), CheckLineDate(books, line),
        CheckLineQuantity(line), CheckLineCost(line),
        CheckLineSupplier(books, line)})
    if (!check.ok()) return check;
  return {};
}

double StockChange(const MovementLine& line, double on_hand) {
  switch (line.kind) {
    case MovementKind::kReceipt:
      return line.quantity;
    case MovementKind::kIssue:
      return -line.quantity;
    case MovementKind::kAdjustment:
      break;
  }
  // A count gives the stock found, not a change: 7 counted with 10 on hand is a change of -3, and
  // 10 counted is a change of 0.
  return line.quantity - on_hand;
}

Outcome<void> CheckStockLeft(const MovementBooks& books,
                             const MovementLine& line, double on_hand) {
  if (books.settings.negative_stock || line.kind != MovementKind::kIssue)
    return {};
  // A hundredth of a unit is the smallest quantity typed.
  if (on_hand - line.quantity < -0.0005)
    return RefusedWith("An issue of " + Amount(line.quantity) +
                       " is more than the " + Amount(on_hand) +
                       " in stock (negative stock is not allowed)");
  return {};
}

// The words in why must not end in a full stop, since one is added here. They are also kept bare
// in line_reason for a caller that words its own message.
RunRefusal LineRefused(std::size_t line, MovementColumn field,
                       const std::string& why) {
  RunRefusal refusal(RefusedWith("Line " + std::to_string(line) + ": " + why +
                                 ". Nothing has been saved."));
  refusal.cause = RunRefusal::Cause::kLine;
  refusal.line = line;
  refusal.field = field;
  refusal.line_reason = why;
  return refusal;
}

RunRefusal BusyRefused(const std::string& words) {
  RunRefusal refusal(RefusedWith(words));
  refusal.cause = RunRefusal::Cause::kBusy;
  return refusal;
}

// A line's own values are not checked again here, and its category index is used as it stands, so
// lines must have passed CheckLineValues and hold a valid index. The first line refused ends the
// plan.
Outcome<PlannedRun, RunRefusal> PlanMovementRun(
    Context& context, const MovementBooks& books,
    const std::vector<MovementLine>& lines) {
  // A trial of a company without a movement file has none open.
  const Outcome<MovementControl> control =
      context.platform.files.IsOpen(kMovementFile)
          ? ReadControl(context)
          : Outcome<MovementControl>(MovementControl{});
  if (!control.ok()) return RefusedWith(control.reason());
  const bool needs_history = books.settings.valuation == ValuationMethod::kFifo;
  Outcome<MovementHistory> history = MovementHistory{};
  // Only FIFO needs the past movements, so under another valuation the whole file is not read.
  if (needs_history) {
    history = ReadMovementFile(context.platform.disk, MovementPath(context));
    if (!history.ok())
      return RefusedWith(history.reason() + "\nNothing has been saved.");
  }

  PlannedRun planned;
  SavedRun& saved = planned.saved;
  saved.run = control.value().last_run + 1;
  std::map<long, RunItem> items;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const MovementLine& line = lines[i];
    const StockCategory& category =
        books.categories
            .categories[static_cast<std::size_t>(line.category_index)];
    const long record =
        books.categories.RecordNumber(line.category_index, line.sequence);
    auto found = items.find(record);
    if (found == items.end()) {
      StockItem item = ReadItemForPrinting(context, books.options, record);
      if (Outcome<void> in_use = CheckMovedItem(item, line.sequence);
          !in_use.ok())
        return LineRefused(i + 1, MovementColumn::kItem, in_use.reason());
      ItemValuation valuation = ValuationOf(
          books, item, HistoryOf(history.value(), category, line.sequence));
      found = items.emplace(record, RunItem{record, item, valuation}).first;
    }
    RunItem& run_item = found->second;
    const double on_hand = run_item.valuation.Quantity();
    if (Outcome<void> left = CheckStockLeft(books, line, on_hand); !left.ok())
      return LineRefused(i + 1, MovementColumn::kQuantity, left.reason());
    Movement m;
    m.category = category.code;
    m.sequence = line.sequence;
    m.kind = line.kind;
    m.reference = line.reference;
    m.date = line.date;
    m.quantity = StockChange(line, on_hand);
    // Taken before ApplyMovement alters the valuation. A later FIFO replay starts from this cost
    // when the movement is the item's first on file.
    m.cost_before = run_item.valuation.UnitValue();
    m.value = ApplyMovement(run_item.valuation, line.kind, m.quantity,
                            line.unit_cost);
    // A receipt keeps the cost typed. Otherwise the cost is worked back from the value: -10.00
    // over a quantity of -4 gives 2.50. A count that changes nothing would divide by 0, so it
    // keeps the cost before.
    m.unit_cost = line.kind == MovementKind::kReceipt ? line.unit_cost
                  : m.quantity != 0 ? std::fabs(m.value / m.quantity)
                                    : m.cost_before;
    m.stock_after = run_item.valuation.Quantity();
    m.supplier = line.kind == MovementKind::kReceipt ? line.supplier : 0;
    m.run = saved.run;
    m.reason = line.reason;

    StockItem& item = run_item.item;
    item.current_stock = m.stock_after;
    // A standard cost is set apart from the movements, so the run leaves it alone; other methods
    // store the new unit value as the cost price.
    if (books.settings.valuation != ValuationMethod::kStandard)
      item.cost_price = run_item.valuation.UnitValue();
    // A count leaves both references and their dates as they were. With several receipts or issues
    // of one item, the last line in the run wins, whatever its date.
    if (line.kind == MovementKind::kReceipt) {
      item.PutText(kGrnReference, line.reference);
      item.grn_date = line.date;
    } else if (line.kind == MovementKind::kIssue) {
      item.PutText(kIssueReference, line.reference);
      item.issue_date = line.date;
    }
    saved.movements.push_back(
        {m, ItemCode(category, line.sequence), Trimmed(item.Description())});
  }
  for (auto& [record, run_item] : items)
    planned.items.emplace_back(record, std::move(run_item.item));
  // Record 1 is the control and movements start at record 2, so with 5 on file they fill records 2
  // to 6 and the run begins at 7. The count used is the one before this run is added.
  planned.first_record = static_cast<long>(control.value().count) + 2;
  planned.control = control.value();
  planned.control.count += static_cast<double>(saved.movements.size());
  planned.control.last_run = saved.run;
  return planned;
}

void WriteMovementRun(Context& context, const MovementBooks& books,
                      PlannedRun& run) {
  // Items go first, then the movements in line order, then the control record whose count takes
  // them in. The movement file's buffer is refilled before each write.
  for (auto& [record, item] : run.items)
    WriteItem(context, item, books.options, record);
  long next = run.first_record;
  for (const SavedMovement& s : run.saved.movements) {
    FileBuffer(context, kMovementFile) = EncodeMovement(s.movement);
    FileRequest(context, "W", kMovementFile, "", 0, next++);
  }
  FileBuffer(context, kMovementFile) = EncodeMovementControl(run.control);
  FileRequest(context, "W", kMovementFile, "", 0, 1);
}

}  // namespace books
