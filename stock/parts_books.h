// What the parts explosion programs share: their start on STOCK and the
// unit table, the parts file read between the writes of other terminals,
// the items the parts file names looked up in STOCK, and what one unit of
// a part costs under the company's valuation method.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/context.h"
#include "library/form_field.h"
#include "stock/parts_explosion.h"
#include "stock/parts_file.h"
#include "stock/stock_file.h"
#include "stock/stock_options.h"
#include "stock/stock_settings.h"
#include "stock/unit_table.h"

namespace books {

struct PartsBooks {
  StockOptions options;
  StockSettings settings;
  StockCategoryTable categories;
  UnitTable units;
};

// The start of a parts program titled `title`: the options, the stock
// settings, the unit table and STOCK opened as file 1 (an update left cut
// short finished first). A file that cannot be used ends the program on
// the refusal screen, back to the stock menu, with nothing changed.
PartsBooks StartPartsProgram(Context& context, const std::string& title);

std::string PartsPath(const Context& context);

// The parts file as it stands between two updates: read while STOCK is
// held for writing, as every update of the parts file holds it.
Outcome<std::vector<PartsLine>> ReadPartsNow(Context& context);

// The record of `item` in STOCK; none when its category is gone or its
// sequence lies beyond the category.
std::optional<long> RecordOf(const StockCategoryTable& categories,
                             const PartsItem& item);
PartsItem PartsItemAt(const StockCategoryTable& categories, int category_index,
                      int sequence);

// An item number typed by the operator naming an item in use: refused in
// words for no such item, a category's title record and a free record.
Outcome<PartsItem> ParsePartsItem(Context& context, const PartsBooks& books,
                                  const std::string& answer);

// The item the parts file names as STOCK holds it now; a refusal in words
// when it is no item in use.
Outcome<StockItem> ReadPartsItem(Context& context, const PartsBooks& books,
                                 const PartsItem& item);

// "A2    WIDGET" for each item in use, for F1; assemblies are marked with
// the number of their lines.
std::vector<std::string> PartsItemChoices(Context& context,
                                          const PartsBooks& books,
                                          const PartsStructures& structures);

// The field of an item number after `prompt` on `row`, the two centred
// together: an item in use, and with `assemblies_only` one with lines of
// its own. "E" is handed back; F1 lists the items (or the assemblies).
FormField<PartsItem> PartsItemField(Context& context, const PartsBooks& books,
                                    const PartsStructures& structures,
                                    const std::string& prompt, int row,
                                    bool assemblies_only);

// The quantity of an assembly to build, as BXENQ, BXTICKET and BXCARDS
// ask it after `prompt` on `row`: above 0 and below 99999, Enter builds
// one; "E" and "C" are handed back, `giving_up` saying on F1 what they do.
FormField<double> BuildQuantityField(const std::string& prompt,
                                     int prompt_column, int row, int column,
                                     const std::string& giving_up);

// The description (without trailing blanks) of an item, or the words for
// an item that is no longer in use: "(not in STOCK)".
std::string PartsItemName(Context& context, const PartsBooks& books,
                          const PartsItem& item);

// What one unit of each part is worth under the valuation method, as the
// items and the movement file stand now (standard: the cost price). An
// item no longer in use costs 0. Refused when the movement file a method
// needs cannot be read.
Outcome<PartCost> PartCosts(Context& context, const PartsBooks& books);

// What issuing `quantity` of `part` from its stock is worth under the
// valuation method, as the movement run would value the issue now (FIFO
// takes the oldest receipts first). Refused when the movement file a
// method needs cannot be read, or the item is no longer in use.
Outcome<double> IssueValue(Context& context, const PartsBooks& books,
                           const PartsItem& part, double quantity);

}  // namespace books
