/*
 * Builds the table that describes the 18 fields of a stock item: where each stands, how its value
 * is shown, what it accepts and what its help says. MakeItemFields picks the rows to suit the
 * company's options, and ItemFormField turns one row into a form field that the amend dialogue can
 * ask. A check gets a copy of the item, and returns it changed or refuses the answer, so the
 * caller's item is untouched until it takes the result. The stock levels depend on one another, so
 * their limits and the marker beside the current stock are worked out from the item as it stands.
 */
#include "stockitems/item_fields.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "library/entry_checks.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/screen_ops.h"
#include "stock/vat_rates.h"
#include "stockitems/suppliers.h"

namespace books {

namespace {

// The price limits: a two-decimal cost stays below it, a selling price
// may reach it.
constexpr int kPriceLimit = 99999;
// VAT codes are one digit in this range.
constexpr char kFirstVatCode = '1';
constexpr char kLastVatCode = '6';
// The unit name in the 10 columns the screen leaves for it.
constexpr int kUnitNameWidth = 10;
// Where the supplier and unit names go after an answer. A stored one-digit supplier code reaches
// the same place: column 29, one digit and 15 spaces make 45.
constexpr int kNameColumn = 45;
constexpr const char* kAmountTakes = "an amount such as 12 or 12.50";

// Plain two-decimal text for the limits quoted in the "takes" wording, such as "50.00"; snprintf
// cuts anything beyond 31 characters.
std::string Amount(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The decimals of a shown price follow the pricing option; how many may be typed is settled by the
// field's check.
std::string Price(Context& context, const StockOptions& options, double x) {
  return options.four_decimal_pricing ? FormatMoney4(context, x)
                                      : FormatMoney(context, x);
}

// Cuts a long name to its 10 columns; a shorter name comes back whole, without padding.
std::string UnitNameShown(const StockProgramState& program, int code) {
  return program.units.Name(code).substr(0, kUnitNameWidth);
}

// How an amount field shows an accepted answer back: the amount check's
// display text, or the amount with its sign suffix.
enum class AmountEcho { kDisplay, kSigned };

// What an amount field does with a two-decimal answer: the limit it must
// keep for the item as it stands (beyond being an amount), where the
// amount goes, and whether the stock-level marker follows it.
struct AmountRule {
  AmountEcho echo = AmountEcho::kDisplay;
  // Accepts whatever reads as an amount, for fields such as the unit value that set no limit.
  std::function<bool(const StockItem&, double)> allows =
      [](const StockItem&, double) { return true; };
  // Has no default: a rule must set it before use, since calling an empty std::function throws.
  std::function<void(StockItem&, double)> store;
  bool marks_stock_level = false;
};

// A field that takes an amount of two decimals, shown back at the field as
// soon as it reads as one, then held to the rule's limit.
ItemField AmountField(
    int row, std::string label, std::string name,
    std::function<std::string(const StockItem&)> takes,
    std::function<std::string(Context&, const StockItem&)> shown,
    AmountRule rule) {
  ItemField field;
  field.row = row;
  field.width = 10;
  field.label = std::move(label);
  field.name = std::move(name);
  field.takes = std::move(takes);
  field.shown = std::move(shown);
  const int column = field.input_column;
  // Row, column and rule are captured by value because the check outlives this call. The item is a
  // copy too, so storing into it changes nothing until the caller takes the returned item.
  field.check = [row, column, rule](
                    Context& context, StockItem item, const std::string& answer,
                    const std::string& refusal) -> Outcome<StockItem> {
    const AmountCheck check = ValidateAmount(answer);
    if (!check.ok) return RefusedWith(refusal);
    WriteAt(context, row, column,
            rule.echo == AmountEcho::kSigned
                ? FormatMoneySigned(context, check.amount)
                : check.display);
    if (!rule.allows(item, check.amount)) return RefusedWith(refusal);
    rule.store(item, check.amount);
    // Comes after the store, so that the marker compares the new quantity with the levels.
    if (rule.marks_stock_level) ShowStockLevelMarker(context, item);
    return item;
  };
  return field;
}

using AmountLimit = std::function<bool(const StockItem&, double)>;
using TakesText = std::function<std::string(const StockItem&)>;

// A stock quantity (the stock levels, the stock itself): shown as money
// is, signed where it may be negative, and followed by the stock-level
// marker.
ItemField QuantityField(int row, std::string label, std::string name,
                        TakesText takes, double StockItem::*quantity,
                        AmountEcho echo, AmountLimit allows) {
  AmountRule rule;
  rule.echo = echo;
  rule.allows = std::move(allows);
  // The member pointer chooses the quantity, so the minimum stock, field 7 and the current stock
  // share this one builder.
  rule.store = [quantity](StockItem& item, double amount) {
    item.*quantity = amount;
  };
  // A change to either level can move the current stock in or out of bounds, so all three
  // quantities redraw the marker.
  rule.marks_stock_level = true;
  return AmountField(
      row, std::move(label), std::move(name), std::move(takes),
      [quantity, echo](Context& context, const StockItem& item) {
        return echo == AmountEcho::kSigned
                   ? FormatMoneySigned(context, item.*quantity)
                   : FormatMoney(context, item.*quantity);
      },
      rule);
}

// A price of the item, shown with the decimals the pricing option gives.
ItemField PriceField(const StockOptions& options, int row, std::string label,
                     std::string name, TakesText takes,
                     double StockItem::*price, AmountLimit allows) {
  AmountRule rule;
  rule.allows = std::move(allows);
  rule.store = [price](StockItem& item, double amount) {
    item.*price = amount;
  };
  return AmountField(
      row, std::move(label), std::move(name), std::move(takes),
      [options, price](Context& context, const StockItem& item) {
        return Price(context, options, item.*price);
      },
      rule);
}

// A field stored as typed.
ItemField TextField(int number, const char* label, int width, const char* name,
                    std::string takes, ItemText text) {
  ItemField field;
  // Fields 1 to 15 stand on rows 7 to 21, so field 14 is on row 20. Field 17 goes to row 22, since
  // field 16 shares row 21 with field 15.
  field.row = number <= 15 ? number + 6 : 22;
  field.width = width;
  field.label = label;
  field.name = name;
  field.takes = [takes](const StockItem&) { return takes; };
  field.shown = [text](Context&, const StockItem& item) {
    return item.Text(text);
  };
  // Refuses nothing: the field width is the one limit set here. A text field with a rule of its
  // own, such as the VAT code, replaces this check.
  field.check = [text](Context&, StockItem item, const std::string& answer,
                       const std::string&) -> Outcome<StockItem> {
    item.PutText(text, answer);
    return item;
  };
  return field;
}

// Maps field 4 to the second supplier and field 5 to the third; other numbers, in practice 3, give
// the first.
int StockItem::*SupplierOf(int number) {
  if (number == 4) return &StockItem::supplier_2;
  if (number == 5) return &StockItem::supplier_3;
  return &StockItem::supplier_1;
}

ItemField SupplierField(const StockProgramState& program, int number,
                        const char* label) {
  ItemField field;
  field.row = number + 6;
  field.width = 3;
  field.label = label;
  field.name = "Supplier";
  // Copied when the table is built, so the wording, the check and the help list go by the same
  // count.
  const int count = program.supplier_count;
  field.takes = [count](const StockItem&) {
    return "a supplier number, 0 for none or 1 to " + std::to_string(count) +
           " (not an UNUSED one)";
  };
  int StockItem::*supplier = SupplierOf(number);
  field.shown = [supplier](Context& context, const StockItem& item) {
    const int code = item.*supplier;
    std::string shown = std::to_string(code);
    // Code 0 means no supplier and is shown without a name.
    if (code != 0) shown += std::string(15, ' ') + SupplierName(context, code);
    return shown;
  };
  const int row = field.row;
  // Takes its own copy of the shown function, because the field it comes from is a local that is
  // returned.
  field.check = [row, supplier, count, shown = field.shown](
                    Context& context, StockItem item, const std::string& answer,
                    const std::string& refusal) -> Outcome<StockItem> {
    if (answer == "C") {
      // "C" keeps the stored code; the field is shown again as it stands.
      ClearToEndOfLine(context, row, 29);
      AT(context, row, 29);
      WriteText(context, shown(context, item));
      return item;
    }
    const SupplierCheck check = CheckSupplierCode(context, count, answer);
    // The name shown before may have stood a column or two further right
    // (after a longer code): nothing of it may remain beside the new one.
    ClearToEndOfLine(context, row, 29 + 3);
    // Written before the code is judged, so that the operator sees which name a refused code has.
    WriteAt(context, row, kNameColumn, check.name);
    if (!check.valid) return RefusedWith(refusal);
    item.*supplier = check.code;
    return item;
  };
  field.help = [count](Context& context) {
    FieldHelp help;
    help.keys = {{"C", "leaves the supplier check out"}};
    Context* where = &context;
    help.choices_heading = "Suppliers";
    // Runs when the list is wanted, not when the help is built, so it keeps the context by
    // pointer. Code 0 is accepted by the field but not listed.
    help.choices = [where, count] {
      std::vector<std::string> lines;
      for (int code = 1; code <= count; ++code)
        lines.push_back(std::to_string(code) + "  " +
                        SupplierName(*where, code));
      return lines;
    };
    return help;
  };
  return field;
}

// Field 4 of the unit layout. It sets no limit beyond being an amount. Its name is the label
// without the first four characters, the room a number such as "4.  " takes.
ItemField UnitValueField(const StockOptions& options) {
  AmountRule rule;
  rule.echo = AmountEcho::kSigned;
  rule.store = [](StockItem& item, double amount) {
    // The cast narrows the amount to single precision, about seven significant digits.
    item.unit_value = static_cast<float>(amount);
  };
  return AmountField(
      10, options.UnitValueLabel(), options.UnitValueLabel().substr(4),
      [](const StockItem&) {
        return std::string(kAmountTakes) + " (two decimals)";
      },
      [](Context& context, const StockItem& item) {
        return std::string(9, ' ') + FormatMoney(context, item.unit_value);
      },
      rule);
}

// Keeps number 5 in place in the unit layout, so that the later fields keep their numbers. It has
// no width and its check hands the item back unchanged.
ItemField UnusedField() {
  ItemField field;
  field.row = 11;
  field.width = 0;
  field.label = "5.  [ UNUSED ]          ";
  field.name = "Field 5";
  field.takes = [](const StockItem&) {
    return std::string("nothing in this layout: press Enter");
  };
  field.shown = [](Context&, const StockItem&) { return std::string("*"); };
  field.check = [](Context&, StockItem item, const std::string&,
                   const std::string&) -> Outcome<StockItem> { return item; };
  return field;
}

// The minimum has to stay below field 7 unless that is 0, which means no limit. With field 7 at
// 50, 49.99 passes (49.991 is below 50) and 50 is refused (50.001 is not). The margin of 0.001 is
// less than a penny, so rounding cannot let an equal amount through. Both sides are compared by
// size, without their signs.
ItemField MinimumStockField() {
  ItemField field = QuantityField(
      12, "6.  MIN. STOCK", "Minimum stock",
      [](const StockItem& item) {
        return kAmountTakes +
               (item.field_7 != 0
                    ? ", below " + Amount(item.field_7) + " (field 7)"
                    : std::string());
      },
      &StockItem::minimum_stock, AmountEcho::kDisplay,
      [](const StockItem& item, double amount) {
        return item.field_7 == 0 ||
               std::fabs(amount) + 0.001 < std::fabs(item.field_7);
      });
  // The label is not padded, so the value has to be placed at the input column instead of straight
  // after the label.
  field.value_at_input = true;
  return field;
}

// The mirror of the minimum's limit: with a minimum of 10, 10.01 passes and 10 is refused, and so
// is 0. To move levels of 10 and 50 up to 60 and 100, field 7 has to be changed first, because a
// minimum of 60 is refused while field 7 is still 50. The limit is the same when the field holds
// an agent price.
ItemField FieldSevenField(const StockOptions& options) {
  ItemField field = QuantityField(
      13, options.agent_pricing ? "7.  AGENT PRICE" : "7.  MAX. STOCK",
      options.agent_pricing ? "Agent price" : "Maximum stock",
      [](const StockItem& item) {
        return kAmountTakes +
               (item.minimum_stock != 0
                    ? ", above the minimum stock " + Amount(item.minimum_stock)
                    : std::string());
      },
      &StockItem::field_7, AmountEcho::kDisplay,
      [](const StockItem& item, double amount) {
        return item.minimum_stock == 0 || amount - 0.001 > item.minimum_stock;
      });
  field.value_at_input = true;
  return field;
}

ItemField CurrentStockField() {
  ItemField field = QuantityField(
      14, "8.  CURRENT STOCK       ", "Current stock",
      [](const StockItem&) {
        return std::string("an amount such as 12, 12.50 or -3");
      },
      &StockItem::current_stock, AmountEcho::kSigned,
      [](const StockItem&, double) { return true; });
  // Has ShowItem draw the marker when the item is called up; after an edit the amount check draws
  // it.
  field.shows_marker = true;
  return field;
}

ItemField LeadTimeField() {
  ItemField field;
  field.row = 15;
  field.width = 4;
  field.label = "9.  LEAD TIME(DAYS)     ";
  field.name = "Lead time";
  field.takes = [](const StockItem&) {
    return std::string("a whole number of days, digits only");
  };
  field.shown = [](Context&, const StockItem& item) {
    return std::to_string(item.lead_time);
  };
  // Captures the field as it is before its check is set, for the row and column alone.
  field.check = [field](Context& context, StockItem item,
                        const std::string& answer,
                        const std::string& refusal) -> Outcome<StockItem> {
    if (!CheckDigits(answer)) return RefusedWith(refusal);
    item.lead_time = std::stoi(answer);
    const std::string shown = std::to_string(item.lead_time);
    WriteAt(
        context, field.row, field.input_column,
        std::string(4 - std::min<std::size_t>(4, shown.size()), ' ') + shown);
    return item;
  };
  return field;
}

ItemField UnitCodeField(const StockProgramState& program) {
  ItemField field;
  field.row = 16;
  field.width = 2;
  field.label = "10. UNIT CODE           ";
  field.name = "Unit code";
  field.takes = [](const StockItem&) {
    return "a unit number from 1 to " + std::to_string(kUnitCount) +
           " that is not UNUSED";
  };
  // The shown text and the check read the units through this pointer, so the program state must
  // outlive the table.
  const StockProgramState* units_of = &program;
  field.shown = [units_of](Context&, const StockItem& item) {
    std::string shown = std::to_string(item.unit_code);
    if (item.unit_code != 0)
      shown += std::string(14, ' ') + UnitNameShown(*units_of, item.unit_code);
    return shown;
  };
  const int row = field.row;
  field.check = [row, units_of](
                    Context& context, StockItem item, const std::string& answer,
                    const std::string& refusal) -> Outcome<StockItem> {
    if (!CheckDigits(answer)) return RefusedWith(refusal);
    const int code = std::stoi(answer);
    // Code 0, shown for an item without a unit, cannot be entered again.
    if (code < 1 || code > kUnitCount) return RefusedWith(refusal);
    // The name shown before stood at column 44 after a one-digit code
    // and may be longer: nothing of it may remain beside the new one.
    ClearToEndOfLine(context, row, 29 + 2);
    // As with suppliers, the name appears even when the code is then refused, so an unused unit is
    // seen as such.
    WriteAt(context, row, kNameColumn, UnitNameShown(*units_of, code));
    ClearToEndOfLine(context, row, kNameColumn + kUnitNameWidth);
    if (UnitNameIsUnused(units_of->units.Name(code)))
      return RefusedWith(refusal);
    item.unit_code = code;
    return item;
  };
  field.help = [units_of](Context&) {
    FieldHelp help;
    // The list function gets its own copy of the units and does not need the program state when it
    // runs.
    const UnitTable units = units_of->units;
    help.choices_heading = "Units";
    help.choices = [units] {
      std::vector<std::string> lines;
      for (int code = 1; code <= kUnitCount; ++code)
        lines.push_back(std::to_string(code) + "  " + units.Name(code));
      return lines;
    };
    return help;
  };
  return field;
}

// With two decimals the limit is on the size of the amount: 99998.99 passes and 99999 is refused.
// With four decimals the check is replaced as a whole, so the rule's limit and store no longer
// take part, and a negative amount is refused.
ItemField CostPriceField(const StockOptions& options) {
  const bool four = options.four_decimal_pricing;
  ItemField field = PriceField(
      options, 17, "11. COST PRICE          ", "Cost price",
      [four](const StockItem&) {
        return four ? "an amount of at most " + std::to_string(kPriceLimit) +
                          ".9999, four decimals (or two), not negative"
                    : "an amount below " + std::to_string(kPriceLimit) +
                          ", two decimals";
      },
      &StockItem::cost_price,
      [](const StockItem&, double amount) {
        return std::fabs(amount) + 0.001 < kPriceLimit;
      });
  if (!four) return field;
  const int row = field.row;
  const int column = field.input_column;
  field.check = [row, column](
                    Context& context, StockItem item, std::string answer,
                    const std::string& refusal) -> Outcome<StockItem> {
    // Two decimals typed are taken as four.
    if (answer.size() >= 3 && answer[answer.size() - 3] == '.') answer += "00";
    const AmountCheck check = ValidateAmount4(answer);
    if (!check.ok || check.amount < 0) return RefusedWith(refusal);
    WriteAt(context, row, column, check.display);
    item.cost_price = check.amount;
    return item;
  };
  return field;
}

// Takes two decimals even under four-decimal pricing, which changes just how the price is shown.
ItemField SellingPriceField(const StockOptions& options) {
  return PriceField(
      options, 18, "12. SELLING PRICE       ", "Selling price",
      [](const StockItem&) {
        return "an amount from 0 to " + std::to_string(kPriceLimit) +
               ", two decimals";
      },
      &StockItem::selling_price,
      [](const StockItem&, double amount) {
        // The lower test comes to an amount above -0.004, so 0 passes despite a tiny rounding
        // error and -0.01 is refused. The upper limit is included: 99999 passes and 99999.01 does
        // not.
        return amount - 0.001 > -0.005 && amount <= kPriceLimit;
      });
}

ItemField VatCodeField() {
  ItemField field = TextField(
      13, "13. VAT CODE            ", 1, "VAT code",
      std::string("one digit from ") + kFirstVatCode + " to " + kLastVatCode,
      kVatCode);
  // Replaces the check of the text field, which would store whatever was typed. The length is
  // tested first, so an empty answer is refused before its first character is looked at.
  field.check = [](Context&, StockItem item, const std::string& answer,
                   const std::string& refusal) -> Outcome<StockItem> {
    if (answer.size() != 1 || answer[0] < kFirstVatCode ||
        answer[0] > kLastVatCode)
      return RefusedWith(refusal);
    item.PutText(kVatCode, answer);
    return item;
  };
  // The rates the codes stand for, as the company keeps them now.
  field.help = [](Context& context) {
    FieldHelp help;
    help.choices_heading =
        "VAT codes and their rates (" + std::string(kVatRateFileName) + ")";
    help.choices = [&context]() -> std::vector<std::string> {
      const Outcome<VatRateTable> rates =
          ReadVatRates(context.platform.disk, VatRatePath(context.session));
      // If the rates cannot be read, the reason stands in the list as its one line; entering a
      // code does not need the rates.
      if (!rates.ok()) return {rates.reason()};
      return VatRateLines(rates.value());
    };
    return help;
  };
  return field;
}

// The dates stand in the right half of rows 21 and 22, beside fields 15 and 17. The 20-character
// label from column 53 ends where the input starts, at column 73.
ItemField DateField(int row, const char* label, float StockItem::*date) {
  ItemField field;
  field.row = row;
  field.label_column = 53;
  field.input_column = 73;
  field.width = 6;
  field.label = label;
  field.name = "Date";
  field.takes = [](const StockItem&) {
    return std::string(
        "six digits DDMMYY of a real day, e.g. 150387; "
        "Enter the last date, R today");
  };
  field.shown = [date](Context&, const StockItem& item) {
    // A date number of 0 means no date and is shown blank.
    return item.*date != 0 ? DateToText(item.*date) : std::string();
  };
  // The answer already typed stands for the date entry's first input; a
  // wrong date is asked for again in place. "E" and "C" are refused.
  field.check = [row, date](Context& context, StockItem item,
                            const std::string& answer,
                            const std::string& refusal) -> Outcome<StockItem> {
    // The column must be the input_column set above, since the date is completed in place there.
    const DateEntry entry = CompleteDate(context, row, 73, answer);
    if (entry.BackedOut()) return RefusedWith(refusal);
    item.*date = entry.date_number;
    return item;
  };
  field.help = [](Context&) {
    FieldHelp help = DateFieldHelp();
    // "E" and "C" are refused here: the field is left by a date.
    help.keys = {{"R", "takes today's date"}};
    return help;
  };
  return field;
}

}  // namespace

// A field's number is its index, so entry 0 stays unused.
ItemFieldTable MakeItemFields(const StockProgramState& program) {
  const StockOptions& options = program.options;
  const bool units = options.unit_layout;
  ItemFieldTable table;
  table[1] = TextField(1, "1.  DESCRIPTION         ", 30, "Description",
                       "any text of up to 30 characters", kDescription);
  table[2] = TextField(2, "2.  CATEGORY            ", 1, "Category",
                       "one character", kCategoryField);
  table[3] = SupplierField(program, 3, "3.  SUPPLIER 1          ");
  // The unit layout gives fields 4 and 5 to the unit value and the unused field, so suppliers 2
  // and 3 cannot be edited there.
  table[4] = units ? UnitValueField(options)
                   : SupplierField(program, 4, "4.  SUPPLIER 2          ");
  table[5] = units ? UnusedField()
                   : SupplierField(program, 5, "5.  SUPPLIER 3          ");
  table[6] = MinimumStockField();
  table[7] = FieldSevenField(options);
  table[8] = CurrentStockField();
  table[9] = LeadTimeField();
  table[10] = UnitCodeField(program);
  table[11] = CostPriceField(options);
  table[12] = SellingPriceField(options);
  table[13] = VatCodeField();
  table[14] = TextField(14, "14. LOCATION            ", 4, "Location",
                        "any text of up to 4 characters", kLocation);
  table[15] = TextField(15, "15. LAST G.R.N. REF     ", 6, "Reference",
                        "any text of up to 6 characters", kGrnReference);
  table[16] = DateField(21, "16. G.R.N. DATE     ", &StockItem::grn_date);
  table[17] = TextField(17, "17. LAST ISSUE  REF     ", 6, "Reference",
                        "any text of up to 6 characters", kIssueReference);
  table[18] = DateField(22, "18. ISSUE  DATE     ", &StockItem::issue_date);
  return table;
}

// The form field points into `table` and at `context`, so both must outlive it. The wording and
// the item are taken as they stand now, so a new form field is needed after an edit for the limits
// to follow the changed item.
FormField<StockItem> ItemFormField(Context& context,
                                   const ItemFieldTable& table, int number,
                                   const StockItem& item) {
  const ItemField& row = table[static_cast<std::size_t>(number)];
  FormField<StockItem> field;
  field.row = row.row;
  field.column = row.input_column;
  field.width = row.width;
  field.name = row.name;
  field.takes = row.takes(item);
  field.on_enter = OnEnter::kKeepsUntilRefused;
  field.help = row.help ? row.help(context) : FieldHelp{};
  // Title and Enter text are set after the row's help is assigned, which would otherwise overwrite
  // them.
  field.help.title = "Field " + std::to_string(number) + ": " + row.name;
  field.help.enter = "as the first key keeps the value shown";
  const std::string refusal = field.Refusal();
  Context* where = &context;
  const ItemField* checked = &row;
  // The item is captured by value, so a second try after a refusal starts from the same item as
  // the first.
  field.check = [where, checked, item, refusal](const std::string& answer) {
    return checked->check(*where, item, answer, refusal);
  };
  return field;
}

// Redraws the marker from nothing, so that an old one goes when the stock is back in bounds. A
// level of 0 is not checked, and stock equal to a level is not marked: with a minimum of 10, 8 is
// marked and 10 is not.
void ShowStockLevelMarker(Context& context, const StockItem& item) {
  ClearToEndOfLine(context, 14, 45);
  const bool below =
      item.minimum_stock != 0 && item.current_stock < item.minimum_stock;
  const bool above = item.field_7 != 0 && item.current_stock > item.field_7;
  if (!below && !above) return;
  AT(context, 14, 45);
  SetColours(context, Scheme::kReverse);
  WriteText(context, "<<<");
  // Goes back to normal colours before the hint, so that later text is not written in reverse.
  SetColours(context, Scheme::kNormal);
  // When both tests hold, as with a minimum of 10, field 7 at 5 and a stock of 7, the hint speaks
  // of the minimum.
  ShowHint(context, below ? "Current stock is below the minimum stock"
                          : "Current stock is above the value of field 7");
  RingBell(context);
}

}  // namespace books
