#include "stockitems/item_amend.h"

#include <algorithm>
#include <cmath>

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/entry_checks.h"
#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/screen_ops.h"
#include "stockitems/item_help.h"
#include "stockitems/suppliers.h"

namespace books {

namespace {

constexpr int kHighestField = 18;
constexpr int kUnitNameWidth = 10;

struct ItemAmendment {
  int category_index = 0;
  int sequence = 0;
  long record_number = 0;
  StockItem item;
  int current_field = 0;
  int highest_field = kHighestField;
};

struct FieldPlace {
  int row;
  int label_column;
  int input_column;
};

FieldPlace PlaceOf(int field) {
  if (field == 16) return {21, 53, 73};
  if (field == 18) return {22, 53, 73};
  const int row = field <= 15 ? field + 6 : 22;  // field 17 is on row 22
  return {row, 5, 29};
}

bool IsSupplierField(const StockOptions& options, int field) {
  return field == 3 || (!options.unit_layout && (field == 4 || field == 5));
}

int FieldWidth(const StockOptions& options, int field) {
  static const int kWidths[kHighestField + 1] = {
      0, 30, 1, 3, 3, 3, 10, 10, 10, 4, 2, 10, 10, 1, 4, 6, 6, 6, 6};
  if (options.unit_layout && field == 4) return 10;
  if (options.unit_layout && field == 5) return 0;
  return kWidths[field];
}

std::string FieldLabel(const StockOptions& options, int field) {
  static const char* const kLabels[kHighestField + 1] = {
      "",
      "1.  DESCRIPTION         ",
      "2.  CATEGORY            ",
      "3.  SUPPLIER 1          ",
      "4.  SUPPLIER 2          ",
      "5.  SUPPLIER 3          ",
      "6.  MIN. STOCK",
      "7.  MAX. STOCK",
      "8.  CURRENT STOCK       ",
      "9.  LEAD TIME(DAYS)     ",
      "10. UNIT CODE           ",
      "11. COST PRICE          ",
      "12. SELLING PRICE       ",
      "13. VAT CODE            ",
      "14. LOCATION            ",
      "15. LAST G.R.N. REF     ",
      "16. G.R.N. DATE     ",
      "17. LAST ISSUE  REF     ",
      "18. ISSUE  DATE     "};
  if (options.unit_layout && field == 4) return options.UnitValueLabel();
  if (options.unit_layout && field == 5) return "5.  [ UNUSED ]          ";
  if (options.agent_pricing && field == 7) return "7.  AGENT PRICE";
  return kLabels[field];
}

int& SupplierCode(ItemAmendment& amendment, int field) {
  if (field == 4) return amendment.item.supplier_2;
  if (field == 5) return amendment.item.supplier_3;
  return amendment.item.supplier_1;
}

ItemText TextFieldOf(int field) {
  switch (field) {
    case 1:
      return kDescription;
    case 2:
      return kCategoryField;
    case 13:
      return kVatCode;
    case 14:
      return kLocation;
    case 15:
      return kGrnReference;
    default:
      return kIssueReference;  // 17
  }
}

bool IsTextField(int field) {
  return field == 1 || field == 2 || field == 13 || field == 14 ||
         field == 15 || field == 17;
}

std::string Price(Context& context, const StockOptions& options, double x) {
  return options.four_decimal_pricing ? FormatMoney4(context, x)
                                      : FormatMoney(context, x);
}

// The unit name in the 10 columns the screen leaves for it.
std::string UnitNameShown(const StockProgramState& program, int code) {
  return program.units.Name(code).substr(0, kUnitNameWidth);
}

void ShowStockLevelMarker(Context& context, const StockItem& item) {
  ClearToEndOfLine(context, 14, 45);
  const bool below =
      item.minimum_stock != 0 && item.current_stock < item.minimum_stock;
  const bool above = item.field_7 != 0 && item.current_stock > item.field_7;
  if (!below && !above) return;
  AT(context, 14, 45);
  SetColours(context, Scheme::kReverse);
  WriteText(context, "<<<");
  SetColours(context, Scheme::kNormal);
  ShowHint(context, below ? "Current stock is below the minimum stock"
                          : "Current stock is above the value of field 7");
  RingBell(context);
}

// The value of field `field` as shown after its label.
std::string ShownValue(Context& context, const StockProgramState& program,
                       ItemAmendment& amendment, int field) {
  const StockOptions& options = program.options;
  StockItem& item = amendment.item;
  if (IsTextField(field)) return item.Text(TextFieldOf(field));
  if (IsSupplierField(options, field)) {
    const int code = SupplierCode(amendment, field);
    std::string shown = std::to_string(code);
    if (code != 0) shown += std::string(15, ' ') + SupplierName(context, code);
    return shown;
  }
  switch (field) {
    case 4:
      return std::string(9, ' ') + FormatMoney(context, item.unit_value);
    case 5:
      return "*";
    case 8:
      return FormatMoneySigned(context, item.current_stock);
    case 9:
      return std::to_string(item.lead_time);
    case 10: {
      std::string shown = std::to_string(item.unit_code);
      if (item.unit_code != 0)
        shown += std::string(14, ' ') + UnitNameShown(program, item.unit_code);
      return shown;
    }
    case 11:
      return Price(context, options, item.cost_price);
    case 12:
      return Price(context, options, item.selling_price);
    case 16:
      return item.grn_date != 0 ? DateToText(item.grn_date) : "";
    case 18:
      return item.issue_date != 0 ? DateToText(item.issue_date) : "";
    default:
      return "";
  }
}

void ShowField(Context& context, const StockProgramState& program,
               ItemAmendment& amendment, int field) {
  const FieldPlace place = PlaceOf(field);
  WriteAt(context, place.row, place.label_column,
          FieldLabel(program.options, field));
  if (field == 6 || field == 7) {
    const double value =
        field == 6 ? amendment.item.minimum_stock : amendment.item.field_7;
    WriteAt(context, place.row, 29, FormatMoney(context, value));
    return;
  }
  WriteText(context, ShownValue(context, program, amendment, field));
  if (field == 8) ShowStockLevelMarker(context, amendment.item);
}

void ShowItem(Context& context, const StockProgramState& program,
              ItemAmendment& amendment) {
  for (int field = 1; field <= kHighestField; ++field)
    ShowField(context, program, amendment, field);
}

// Returns "E", "C", "D" or the chosen field number as text.
std::string AskFieldNumber(Context& context, ItemAmendment& amendment) {
  for (;;) {
    WriteAt(context, 23, 34, "Field No. ");
    SetFieldHelp(context, FieldNumberHelp(amendment.highest_field));
    const std::string answer = InputField(context, 2);
    if (answer == "E" || answer == "C" || answer == "D") return answer;
    if (answer.empty()) {
      ++amendment.current_field;
      if (amendment.current_field > amendment.highest_field) {
        RefuseAnswer(context, "No field after " +
                                  std::to_string(amendment.highest_field) +
                                  ": " +
                                  FieldNumberRefusal(amendment.highest_field));
        continue;
      }
      const std::string number = std::to_string(amendment.current_field);
      WriteAt(context, 23, 44, number);
      return number;
    }
    if (CheckDigits(answer)) {
      const int number = std::stoi(answer);
      if (number >= 1 && number <= amendment.highest_field) {
        amendment.current_field = number;
        return answer;
      }
    }
    RefuseAnswer(context, FieldNumberRefusal(amendment.highest_field));
  }
}

// A date field: the answer already typed stands for the date entry's first
// input; a wrong date is asked for again in place. Returns false for "E"
// and "C".
bool AcceptDate(Context& context, const FieldPlace& place,
                const std::string& answer, float& stored) {
  const DateEntry entry =
      CompleteDate(context, place.row, place.input_column, answer);
  if (entry.BackedOut()) return false;
  stored = entry.date_number;
  return true;
}

bool AcceptSupplier(Context& context, const StockProgramState& program,
                    ItemAmendment& amendment, int field,
                    const std::string& answer) {
  const FieldPlace place = PlaceOf(field);
  if (answer == "C") {
    // "C" keeps the stored code; the field is shown again as it stands.
    ClearToEndOfLine(context, place.row, place.input_column);
    AT(context, place.row, place.input_column);
    WriteText(context, ShownValue(context, program, amendment, field));
    return true;
  }
  const SupplierCheck check =
      CheckSupplierCode(context, program.supplier_count, answer);
  // The name shown before may have stood a column or two further right
  // (after a longer code): nothing of it may remain beside the new one.
  ClearToEndOfLine(context, place.row,
                   place.input_column + FieldWidth(program.options, field));
  WriteAt(context, place.row, 45, check.name);
  if (!check.valid) return false;
  SupplierCode(amendment, field) = check.code;
  return true;
}

// Shows an amount's display text at the field and returns the check.
AmountCheck CheckAmountAt(Context& context, const FieldPlace& place,
                          const std::string& answer) {
  AmountCheck check = ValidateAmount(answer);
  if (check.ok) WriteAt(context, place.row, place.input_column, check.display);
  return check;
}

bool AcceptCostPrice(Context& context, const StockOptions& options,
                     const FieldPlace& place, std::string answer,
                     double& cost) {
  if (options.four_decimal_pricing) {
    if (answer.size() >= 3 && answer[answer.size() - 3] == '.') answer += "00";
    AmountCheck check = ValidateAmount4(answer);
    if (!check.ok || check.amount < 0) return false;
    WriteAt(context, place.row, place.input_column, check.display);
    cost = check.amount;
    return true;
  }
  AmountCheck check = CheckAmountAt(context, place, answer);
  if (!check.ok || std::fabs(check.amount) + 0.001 >= 99999) return false;
  cost = check.amount;
  return true;
}

bool AcceptAnswer(Context& context, const StockProgramState& program,
                  ItemAmendment& amendment, int field,
                  const std::string& answer) {
  const StockOptions& options = program.options;
  StockItem& item = amendment.item;
  const FieldPlace place = PlaceOf(field);
  if (IsTextField(field) && field != 13) {
    item.PutText(TextFieldOf(field), answer);
    return true;
  }
  if (IsSupplierField(options, field))
    return AcceptSupplier(context, program, amendment, field, answer);
  switch (field) {
    case 4: {
      AmountCheck check = ValidateAmount(answer);
      if (!check.ok) return false;
      WriteAt(context, place.row, place.input_column,
              FormatMoneySigned(context, check.amount));
      item.unit_value = static_cast<float>(check.amount);
      return true;
    }
    case 5:
      return true;
    case 6: {
      AmountCheck check = CheckAmountAt(context, place, answer);
      if (!check.ok) return false;
      if (item.field_7 != 0 &&
          std::fabs(check.amount) + 0.001 >= std::fabs(item.field_7))
        return false;
      item.minimum_stock = check.amount;
      ShowStockLevelMarker(context, item);
      return true;
    }
    case 7: {
      AmountCheck check = CheckAmountAt(context, place, answer);
      if (!check.ok) return false;
      if (item.minimum_stock != 0 && check.amount - 0.001 <= item.minimum_stock)
        return false;
      item.field_7 = check.amount;
      ShowStockLevelMarker(context, item);
      return true;
    }
    case 8: {
      AmountCheck check = ValidateAmount(answer);
      if (!check.ok) return false;
      WriteAt(context, place.row, place.input_column,
              FormatMoneySigned(context, check.amount));
      item.current_stock = check.amount;
      ShowStockLevelMarker(context, item);
      return true;
    }
    case 9: {
      if (!CheckDigits(answer)) return false;
      item.lead_time = std::stoi(answer);
      const std::string shown = std::to_string(item.lead_time);
      WriteAt(
          context, place.row, place.input_column,
          std::string(4 - std::min<std::size_t>(4, shown.size()), ' ') + shown);
      return true;
    }
    case 10: {
      if (!CheckDigits(answer)) return false;
      const int code = std::stoi(answer);
      if (code < 1 || code > kUnitCount) return false;
      // The name shown before stood at column 44 after a one-digit code
      // and may be longer: nothing of it may remain beside the new one.
      ClearToEndOfLine(context, place.row, place.input_column + 2);
      WriteAt(context, place.row, 45, UnitNameShown(program, code));
      ClearToEndOfLine(context, place.row, 55);
      if (UnitNameIsUnused(program.units.Name(code))) return false;
      item.unit_code = code;
      return true;
    }
    case 11:
      return AcceptCostPrice(context, options, place, answer, item.cost_price);
    case 12: {
      AmountCheck check = CheckAmountAt(context, place, answer);
      if (!check.ok || check.amount - 0.001 <= -0.005 || check.amount > 99999)
        return false;
      item.selling_price = check.amount;
      return true;
    }
    case 13: {
      if (answer.size() != 1 || answer[0] < '1' || answer[0] > '6')
        return false;
      item.PutText(kVatCode, answer);
      return true;
    }
    case 16:
      return AcceptDate(context, place, answer, item.grn_date);
    case 18:
      return AcceptDate(context, place, answer, item.issue_date);
    default:
      return false;
  }
}

void EditField(Context& context, const StockProgramState& program,
               ItemAmendment& amendment, int field) {
  const FieldPlace place = PlaceOf(field);
  const int width = FieldWidth(program.options, field);
  bool error = false;
  for (;;) {
    AT(context, place.row, place.input_column);
    SetFieldHelp(context,
                 ItemFieldHelp(context, program, amendment.item, field));
    const std::string answer =
        InputField(context, width, PreRead::kKeepOnEnter);
    if (answer.empty() && !error) return;
    if (!answer.empty() &&
        AcceptAnswer(context, program, amendment, field, answer))
      return;
    error = true;
    RefuseAnswer(context,
                 answer.empty()
                     ? "A valid answer is needed now: " +
                           ItemFieldRefusal(program, amendment.item, field)
                     : ItemFieldRefusal(program, amendment.item, field));
  }
}

// Asks for a stock item number until one is found; false for "E".
bool AskItemNumber(Context& context, const StockProgramState& program,
                   ItemAmendment& amendment) {
  for (;;) {
    WriteAt(context, 6, 30, "Stock Item Number ");
    SetFieldHelp(context, ItemNumberHelp(program));
    const std::string answer = InputField(context, 5);
    if (answer == "E") return false;
    const ItemNumber number = ParseItemNumber(program.categories, answer);
    if (number.found) {
      amendment.category_index = number.category_index;
      amendment.sequence = number.sequence;
      amendment.record_number = program.categories.RecordNumber(
          number.category_index, number.sequence);
      return true;
    }
    RefuseAnswer(context, ItemNumberRefusal(program));
  }
}

std::string AmendTitle(const StockOptions& options) {
  return options.stock_wording ? "STOCK FILE MAINTENANCE"
                               : "PRODUCT FILE MAINTENANCE";
}

// Saves the item; false when another program kept the file from being
// written (the operator has been told, and nothing was written).
bool SaveItem(Context& context, const StockProgramState& program,
              ItemAmendment& amendment) {
  try {
    CompanyUpdate update(context, "stock item save", {StockFilePart(context)});
    WriteItem(context, amendment.item, program.options,
              amendment.record_number);
    update.Commit();
    return true;
  } catch (const FileInUse& in_use) {
    ShowRefusal(context, AmendTitle(program.options), in_use.message);
    return false;
  }
}

void AmendItem(Context& context, const StockProgramState& program,
               ItemAmendment& amendment) {
  const StockOptions& options = program.options;
  try {
    amendment.item =
        ReadItemForAmendment(context, options, amendment.record_number);
  } catch (const FileInUse& in_use) {
    // Another terminal is changing the same item: the operator is told who
    // and since when, and asks for another item.
    const std::string item = ItemCode(
        program.categories
            .categories[static_cast<std::size_t>(amendment.category_index)],
        amendment.sequence);
    ShowRefusal(context, AmendTitle(options),
                "Stock item " + item + " is open on another terminal.\n" +
                    in_use.message);
    return;
  }
  ShowItem(context, program, amendment);
  amendment.current_field = 0;
  amendment.highest_field = amendment.sequence == 1 ? 1 : kHighestField;
  for (;;) {
    const std::string answer = AskFieldNumber(context, amendment);
    if (answer == "D") ClearItem(amendment.item, options);
    if (answer == "E" || answer == "D") SaveItem(context, program, amendment);
    if (answer == "E" || answer == "C" || answer == "D") {
      ReleaseItem(context, amendment.record_number);
      return;
    }
    EditField(context, program, amendment, std::stoi(answer));
  }
}

}  // namespace

void RunAmendDialogue(Context& context, const StockProgramState& program) {
  const std::string title = AmendTitle(program.options);
  for (;;) {
    ShowScreenHeader(context, title);
    ItemAmendment amendment;
    if (!AskItemNumber(context, program, amendment)) return;
    AmendItem(context, program, amendment);
  }
}

}  // namespace books
