/*
 * Puts into words what each prompt of the amend dialogue accepts, for the help screen and for the
 * message after a refused answer. Both are built from RuleFor, so they cannot disagree about a
 * field. These are texts only: the checks themselves are in AcceptAnswer in item_amend.cpp, and a
 * limit changed there must be changed here. Lists of choices are handed over as functions, which
 * build their lines when called.
 */
#include "stockitems/item_help.h"

#include <cstdio>

#include "stockitems/suppliers.h"

namespace books {

namespace {

// Two decimals without needing a Context, so 12.5 becomes "12.50".
std::string Amount(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Must give the same answer as IsSupplierField in item_amend.cpp, or the help would describe
// another kind of field than the one being checked.
bool IsSupplier(const StockOptions& options, int field) {
  return field == 3 || (!options.unit_layout && (field == 4 || field == 5));
}

struct Rule {
  std::string name;   // the field as the operator knows it
  std::string takes;  // what the answer may be
};

// The item is needed because fields 6 and 7 limit each other: with field_7 at 20, the rule for
// field 6 adds ", below 20.00 (field 7)". A limit of 0 adds nothing.
Rule RuleFor(const StockProgramState& program, const StockItem& item,
             int field) {
  const StockOptions& options = program.options;
  if (IsSupplier(options, field)) {
    return {"Supplier", "a supplier number, 0 for none or 1 to " +
                            std::to_string(program.supplier_count) +
                            " (not an UNUSED one)"};
  }
  switch (field) {
    case 1:
      return {"Description", "any text of up to 30 characters"};
    case 2:
      return {"Category", "one character"};
    case 4:
      // Drops the first four characters, the room that the field number takes in a label such as
      // "3.  SUPPLIER 1".
      return {options.UnitValueLabel().substr(4),
              "an amount such as 12 or 12.50 (two decimals)"};
    case 5:
      return {"Field 5", "nothing in this layout: press Enter"};
    case 6:
      return {"Minimum stock",
              "an amount such as 12 or 12.50" +
                  (item.field_7 != 0
                       ? ", below " + Amount(item.field_7) + " (field 7)"
                       : std::string())};
    case 7:
      return {options.agent_pricing ? "Agent price" : "Maximum stock",
              "an amount such as 12 or 12.50" +
                  (item.minimum_stock != 0 ? ", above the minimum stock " +
                                                 Amount(item.minimum_stock)
                                           : std::string())};
    case 8:
      return {"Current stock", "an amount such as 12, 12.50 or -3"};
    case 9:
      return {"Lead time", "a whole number of days, digits only"};
    case 10:
      return {"Unit code", "a unit number from 1 to 30 that is not UNUSED"};
    case 11:
      return {"Cost price",
              options.four_decimal_pricing
                  ? "an amount of at most 99999.9999, four decimals "
                    "(or two), not negative"
                  : "an amount below 99999, two decimals"};
    case 12:
      return {"Selling price", "an amount from 0 to 99999, two decimals"};
    case 13:
      return {"VAT code", "one digit from 1 to 6"};
    case 14:
      return {"Location", "any text of up to 4 characters"};
    case 15:
    case 17:
      return {"Reference", "any text of up to 6 characters"};
    case 16:
    case 18:
      return {"Date",
              "six digits DDMMYY of a real day, e.g. 150387; "
              "Enter the last date, R today"};
    default:
      return {"Field", "an answer"};
  }
}

// Changes only a first letter from a to z. The rules start in lower case because ItemFieldRefusal
// puts them after a colon.
std::string Capitalised(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

}  // namespace

FieldHelp ItemFieldHelp(Context& context, const StockProgramState& program,
                        const StockItem& item, int field) {
  const Rule rule = RuleFor(program, item, field);
  FieldHelp help = field == 16 || field == 18 ? DateFieldHelp() : FieldHelp{};
  help.title = "Field " + std::to_string(field) + ": " + rule.name;
  // A date field keeps the text that came with DateFieldHelp; its rule is used for the name and in
  // refusals.
  if (field != 16 && field != 18) help.takes = {Capitalised(rule.takes) + "."};
  help.enter = "as the first key keeps the value shown";
  if (IsSupplier(program.options, field)) {
    help.keys = {{"C", "leaves the supplier check out"}};
    const int count = program.supplier_count;
    // The list keeps a pointer to the context, which must therefore still exist when the list is
    // called. The supplier names are looked up then, not each time the prompt appears.
    Context* where = &context;
    help.choices_heading = "Suppliers";
    help.choices = [where, count] {
      std::vector<std::string> lines;
      for (int code = 1; code <= count; ++code)
        lines.push_back(std::to_string(code) + "  " +
                        SupplierName(*where, code));
      return lines;
    };
  }
  if (field == 10) {
    // Copied into the function, so the list does not depend on `program` staying alive. Unused
    // units are listed too, under their stored names.
    const UnitTable units = program.units;
    help.choices_heading = "Units";
    help.choices = [units] {
      std::vector<std::string> lines;
      for (int code = 1; code <= kUnitCount; ++code)
        lines.push_back(std::to_string(code) + "  " + units.Name(code));
      return lines;
    };
  }
  return help;
}

// Gives for instance "VAT code: one digit from 1 to 6".
std::string ItemFieldRefusal(const StockProgramState& program,
                             const StockItem& item, int field) {
  const Rule rule = RuleFor(program, item, field);
  return rule.name + ": " + rule.takes;
}

FieldHelp ItemNumberHelp(const StockProgramState& program) {
  FieldHelp help;
  help.title = "Stock Item Number";
  help.takes = {
      "The category letters followed by the item's number in its "
      "category, e.g. A2 or BC12; number 1 is the category's "
      "title."};
  help.keys = {{"E", "returns to the amend or print question"}};
  const StockCategoryTable table = program.categories;
  help.choices_heading = "Categories";
  help.choices = [table] {
    std::vector<std::string> lines;
    // One line per category: code A with size 50 gives "A1 to A50".
    for (const StockCategory& category : table.categories)
      lines.push_back(category.code + "1 to " + category.code +
                      std::to_string(category.size));
    return lines;
  };
  return help;
}

std::string ItemNumberRefusal(const StockProgramState& program) {
  std::string text = "Stock item number: category letters and a number, e.g. ";
  // The example comes from the first real category, so that it fits this company's numbers; "A1"
  // serves when the table is empty.
  if (!program.categories.categories.empty()) {
    const StockCategory& first = program.categories.categories.front();
    text += first.code + "1 to " + first.code + std::to_string(first.size);
  } else {
    text += "A1";
  }
  return text + "; F1 lists them";
}

// The caller passes the item's own highest field, so for a category title the range reads 1 to 1.
FieldHelp FieldNumberHelp(int highest_field) {
  FieldHelp help;
  help.title = "Field No.";
  help.takes = {"The number of the field to change, 1 to " +
                std::to_string(highest_field) + "."};
  help.enter = "takes the next field";
  help.keys = {{"E", "saves the item"},
               {"C", "leaves the item as it was on file"},
               {"D", "clears the item to a free record and saves it"}};
  return help;
}

std::string FieldNumberRefusal(int highest_field) {
  return "Field No.: 1 to " + std::to_string(highest_field) +
         ", Enter for the next; E saves, C cancels, D deletes";
}

}  // namespace books
