// The 18 fields of the amend screen as one table: where each stands, its
// label and width in the layout in force, what it is called and takes, how
// its value is shown, and the check that gives the item as an accepted
// answer leaves it. A field's rule, its refusal words and its F1 text are
// made from the same row.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "base/outcome.h"
#include "library/context.h"
#include "library/form_field.h"
#include "stock/stock_file.h"
#include "stockitems/stock_program.h"

namespace books {

inline constexpr int kHighestItemField = 18;

struct ItemField {
  int row = 0;
  int label_column = 5;
  int input_column = 29;
  int width = 0;
  std::string label;  // as the screen shows it, from label_column
  // The value is shown at the input column, not right after the label
  // (the label is shorter than the space before the value).
  bool value_at_input = false;
  // The stock-level marker is evaluated when the value is shown.
  bool shows_marker = false;
  std::string name;   // "Cost price"
  // What an answer may be, with the limits that hold for the item now.
  std::function<std::string(const StockItem&)> takes;
  // The value as shown after the label.
  std::function<std::string(Context&, const StockItem&)> shown;
  // The item as the answer leaves it, or the field's refusal (`refusal`
  // holds the words). The check shows at the field what it finds.
  std::function<Outcome<StockItem>(Context&, StockItem, const std::string&,
                                   const std::string& refusal)>
      check;
  // The F1 text beyond what the field takes: its own keys and choices.
  std::function<FieldHelp(Context&)> help;
};

using ItemFieldTable = std::array<ItemField, kHighestItemField + 1>;

// The fields 1 to 18 (slot 0 unused) for the layout and pricing of
// `program`, which the table refers to and must outlive it.
ItemFieldTable MakeItemFields(const StockProgramState& program);

// The form field that edits `field` of `item`: keep-on-Enter until an
// answer has been refused, the row's check, its words and its help.
FormField<StockItem> ItemFormField(Context& context,
                                   const ItemFieldTable& table, int field,
                                   const StockItem& item);

// "<<<" at row 14 when the current stock is outside its limits (bell and
// the reason on the help line); cleared otherwise.
void ShowStockLevelMarker(Context& context, const StockItem& item);

}  // namespace books
