/*
 * Checks rows one at a time, in file order, and sorts them into accepted lines and refusals. For
 * each row, CheckImportRows makes a RowCheck, which keeps the first refusal; CheckItem finds the
 * item, the kind is read, and CheckFields fills in the rest. Later steps depend on earlier ones:
 * the kind decides which fields apply, and the item gives the stock and the default supplier. An
 * accepted row updates a running stock figure for its item, which the next row for that item is
 * checked against.
 */
#include "stockimport/import_lines.h"

#include <map>
#include <optional>

namespace books {

namespace {

using Column = MovementColumn;

// A row's refusal at its first refused column, as the screen stops at the
// first refused answer.
class RowCheck {
 public:
  // Only a reference to the row is kept, so the row must outlive the check.
  explicit RowCheck(const MovementCsvRow& row) : row_(row) {}

  const std::string& Field(Column column) const { return row_[column]; }
  bool Refused() const { return refusal_.has_value(); }
  const std::optional<ImportRefusal>& Refusal() const { return refusal_; }

  // Takes the check's refusal for `column` when none came before.
  bool Pass(Column column, const Outcome<void>& check) {
    // After a refusal the callers carry on, and each further check ends here. Its result cannot
    // replace the first reason, even when it was worked out from a field left unset.
    if (Refused()) return false;
    if (!check.ok()) Refuse(column, check.reason());
    return check.ok();
  }
  template <typename T>
  std::optional<T> Take(Column column, const Outcome<T>& read) {
    // Empty after an earlier refusal even when this value reads well, so the line's later fields
    // keep their defaults.
    if (Refused()) return std::nullopt;
    if (!read.ok()) {
      Refuse(column, read.reason());
      return std::nullopt;
    }
    return read.value();
  }
  // A field the movement's kind has no place for: left empty, or refused
  // rather than quietly dropped.
  void Unused(Column column, const std::string& words) {
    if (!Refused() && !Field(column).empty()) Refuse(column, words);
  }

 private:
  void Refuse(Column column, const std::string& reason) {
    refusal_ = ImportRefusal{row_.line, MovementColumnName(column), reason};
  }

  const MovementCsvRow& row_;
  std::optional<ImportRefusal> refusal_;
};

std::string KindWords(MovementKind kind) {
  return kind == MovementKind::kReceipt ? "a receipt"
         : kind == MovementKind::kIssue ? "an issue"
                                        : "a stock count";
}

struct ItemOnHand {
  long record = 0;
  StockItem item;
};

// The item the row names, in use.
std::optional<ItemOnHand> CheckItem(Context& context,
                                    const MovementBooks& books, RowCheck& check,
                                    MovementLine& line) {
  const ItemNumber number =
      ParseItemNumber(books.categories, check.Field(Column::kItem));
  if (!number.found) {
    check.Pass(Column::kItem,
               RefusedWith("No such item: a category code and number such "
                           "as A2"));
    return std::nullopt;
  }
  ItemOnHand found;
  found.record =
      books.categories.RecordNumber(number.category_index, number.sequence);
  found.item = ReadItemForPrinting(context, books.options, found.record);
  if (!check.Pass(Column::kItem, CheckMovedItem(found.item, number.sequence)))
    return std::nullopt;
  line.category_index = number.category_index;
  line.sequence = number.sequence;
  return found;
}

// What is left of a line after its item and kind.
void CheckFields(const MovementBooks& books, RowCheck& check,
                 MovementLine& line, const StockItem& item, double on_hand) {
  const bool receipt = line.kind == MovementKind::kReceipt;
  const bool count = line.kind == MovementKind::kAdjustment;
  if (auto reference = check.Take(
          Column::kReference, ReadMovementText(check.Field(Column::kReference),
                                               kMovementReferenceWidth)))
    line.reference = *reference;
  // A count is put through CheckLineReference too, but only after its reason is read, and a
  // refusal then names the reason column.
  if (!count) check.Pass(Column::kReference, CheckLineReference(line));
  if (auto date = check.Take(Column::kDate,
                             ReadMovementDate(check.Field(Column::kDate))))
    line.date = *date;
  // This second check looks at the line, so it must come after line.date is set above. Quantity,
  // cost and supplier follow the same pattern.
  check.Pass(Column::kDate, CheckLineDate(books, line));
  if (auto quantity =
          check.Take(Column::kQuantity,
                     ReadMovementAmount(check.Field(Column::kQuantity), 2)))
    line.quantity = *quantity;
  check.Pass(Column::kQuantity, CheckLineQuantity(line));
  // on_hand is the stock as the accepted rows before this one leave it, which can differ from the
  // figure on the item's record.
  check.Pass(Column::kQuantity, CheckStockLeft(books, line, on_hand));
  const std::string only = "Only a receipt has ";
  if (receipt) {
    const std::string& cost = check.Field(Column::kUnitCost);
    // Typed, Enter takes the cost price; a delivery note's line without
    // its cost is far more likely a slip, so the file must say.
    if (cost.empty())
      check.Pass(Column::kUnitCost,
                 RefusedWith("A receipt needs its unit cost (0 for a return)"));
    const int decimals = books.options.four_decimal_pricing ? 4 : 2;
    if (auto unit_cost =
            check.Take(Column::kUnitCost, ReadMovementAmount(cost, decimals)))
      line.unit_cost = *unit_cost;
    check.Pass(Column::kUnitCost, CheckLineCost(line));
    // Left empty, the item's own supplier, as Enter takes it on the screen.
    const std::string& supplier = check.Field(Column::kSupplier);
    // A default that is not valid becomes 0 instead of refusing the row: an item whose supplier_1
    // is 7, with 7 marked UNUSED, gets no supplier.
    if (supplier.empty()) {
      line.supplier =
          books.suppliers.Valid(item.supplier_1) ? item.supplier_1 : 0;
    } else if (auto code = check.Take(Column::kSupplier,
                                      ReadSupplierNumber(supplier))) {
      line.supplier = *code;
    }
    check.Pass(Column::kSupplier, CheckLineSupplier(books, line));
  } else {
    check.Unused(Column::kUnitCost,
                 only + "a unit cost, not " + KindWords(line.kind));
    check.Unused(Column::kSupplier,
                 only + "a supplier, not " + KindWords(line.kind));
  }
  if (count) {
    if (auto reason = check.Take(Column::kReason,
                                 ReadMovementText(check.Field(Column::kReason),
                                                  kMovementReasonWidth)))
      line.reason = *reason;
    check.Pass(Column::kReason, CheckLineReference(line));
  } else {
    check.Unused(Column::kReason, "Only a stock count has a reason, not " +
                                      KindWords(line.kind));
  }
}

}  // namespace

std::string ImportRefusal::Text() const {
  return "line " + std::to_string(line) +
         (column.empty() ? "" : ", column " + column) + ": " + reason;
}

ImportLines CheckImportRows(Context& context, const MovementBooks& books,
                            const std::vector<MovementCsvRow>& rows) {
  ImportLines checked;
  // The stock of each item as the run's lines so far leave it.
  std::map<long, double> on_hand;
  for (const MovementCsvRow& row : rows) {
    RowCheck check(row);
    MovementLine line;
    const std::optional<ItemOnHand> item =
        CheckItem(context, books, check, line);
    if (auto kind =
            check.Take(Column::kKind, ReadMovementKind(row[Column::kKind])))
      line.kind = *kind;
    // CheckItem returns no item only after recording a refusal, so past this test item can be
    // dereferenced.
    if (check.Refused()) {
      checked.refused.push_back(*check.Refusal());
      continue;
    }
    // Only an accepted row puts its item in the map; until then the stock on the item's record
    // counts.
    const auto held = on_hand.find(item->record);
    const double stock =
        held == on_hand.end() ? item->item.current_stock : held->second;
    CheckFields(books, check, line, item->item, stock);
    if (check.Refused()) {
      checked.refused.push_back(*check.Refusal());
      continue;
    }
    // With 10 in stock, an issue of 4 leaves 6 here, and a later issue of 7 is checked against 6.
    // Rows refused above do not reach this line.
    on_hand[item->record] = stock + StockChange(line, stock);
    checked.lines.push_back(line);
    checked.file_lines.push_back(row.line);
  }
  return checked;
}

}  // namespace books
