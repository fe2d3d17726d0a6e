/*
 * Asks for one stock movement on a fixed screen layout and adds it to the run once it is complete.
 * EnterMovement settles the item first, works out its stock on hand from the run's earlier lines
 * or the item itself, and then passes a local MovementLine through the Ask functions, which check
 * each answer and ask again until it fits or is given up. Only after the last field are the line
 * and the item's new stock stored in the MovementProgram, so a movement given up halfway leaves
 * the run as it was. The Show functions redraw the count and the key line from the run's lines, so
 * they have to follow a change to them.
 */
#include "stockmove/movement_screen.h"

#include <cmath>

#include "library/date_order.h"
#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/money_text.h"
#include "library/screen_ops.h"

namespace books {

namespace {

// Labels start at column 5, answers at 25 and explanations at 37. An answer 10 wide ends at column
// 34 and so stays clear of the explanation beside it.
constexpr int kLabelColumn = 5;
constexpr int kInputColumn = 25;
constexpr int kShownColumn = 37;
constexpr int kItemRow = 7;
constexpr int kStockRow = 8;
constexpr int kKindRow = 10;
constexpr int kReferenceRow = 11;
constexpr int kDateRow = 12;
constexpr int kQuantityRow = 13;
constexpr int kCostRow = 14;
constexpr int kSupplierRow = 15;
constexpr int kReasonRow = 16;
// The last of the rows cleared for each movement. The run count and last line, on rows 20 and 21,
// lie below it and so stay visible while the next movement is entered.
constexpr int kAfterRow = 18;
constexpr int kRunRow = 20;
constexpr int kLastLineRow = 21;
constexpr int kKeysRow = 23;

// The sign is dropped here so that Signed can put its own minus in front of the digits.
std::string Plain(double amount) { return PlainDecimal(std::fabs(amount), 12); }

std::string Signed(double amount) {
  return (amount < 0 ? "-" : "") + Plain(amount);
}

// The index is not checked here: it must come from a number that ParseItemNumber found in the same
// table, as EnterMovement makes sure before it fills the line.
const StockCategory& CategoryOf(const MovementProgram& program,
                                const MovementLine& line) {
  return program.books.categories
      .categories[static_cast<std::size_t>(line.category_index)];
}

// The answer of a field; "E" or "C" give the line up.
struct Answer {
  std::string text;
  bool given_up = false;
};

// InputField is given no position, so the cursor has to be placed first. Only a whole answer of
// capital E or C gives up: the reference "E1" is taken as text, but "E" alone cannot be a
// reference or a reason.
Answer Ask(Context& context, int row, int width, FieldHelp help) {
  AT(context, row, kInputColumn);
  SetFieldHelp(context, std::move(help));
  Answer answer{InputField(context, width)};
  answer.given_up = answer.text == "E" || answer.text == "C";
  return answer;
}

HelpKey GiveUpKey() { return {"E or C", "gives this movement up"}; }

// Reads every item of every category through ReadItemForPrinting and leaves out the free ones, so
// the work grows with the size of the stock file.
std::vector<std::string> ItemChoices(Context& context,
                                     const MovementProgram& program) {
  std::vector<std::string> choices;
  const StockCategoryTable& table = program.books.categories;
  for (std::size_t c = 0; c < table.categories.size(); ++c) {
    const StockCategory& category = table.categories[c];
    // Sequence numbers on offer start at 2. With first_record 100, sequence 2 is record 101 and a
    // category of size 5 ends at record 104.
    for (int s = 2; s <= category.size; ++s) {
      const StockItem item = ReadItemForPrinting(context, program.books.options,
                                                 category.first_record + s - 1);
      if (item.IsFree()) continue;
      std::string code = ItemCode(category, s);
      // Padding the code to 6 characters lines up the descriptions: "A2" gets four spaces after
      // it.
      code.resize(6, ' ');
      choices.push_back(code + item.Description());
    }
  }
  return choices;
}

FieldHelp ItemHelp(Context& context, const MovementProgram& program) {
  FieldHelp help;
  help.title = "Stock Item Number";
  help.takes = {"The item's category code and number, such as A2 or BX12."};
  help.keys = {{"E", program.lines.empty()
                         ? std::string("returns to the stock control menu")
                         : "ends the run and saves its movements"},
               {"C", program.lines.empty()
                         ? std::string("returns to the stock control menu")
                         : "cancels the run: none of it is saved"}};
  help.choices_heading = "Items in use";
  // The list is built when the help calls this, not each time the item is asked for. It holds
  // references, so context and program must outlive the help that is set.
  help.choices = [&context, &program] { return ItemChoices(context, program); };
  return help;
}

// Clears the whole row from column 1, so an answer or explanation left by the previous movement
// goes with the old label.
void ShowLabel(Context& context, int row, const std::string& label) {
  ClearToEndOfLine(context, row, 1);
  WriteAt(context, row, kLabelColumn, label);
}

void ShowRunCount(Context& context, const MovementProgram& program) {
  ClearToEndOfLine(context, kRunRow, 1);
  const std::size_t n = program.lines.size();
  WriteAt(context, kRunRow, kLabelColumn,
          "Movements in this run: " + std::to_string(n));
}

// E and C change their meaning with the first line of a run, so this has to be shown again after
// lines grows or is emptied.
void ShowKeys(Context& context, const MovementProgram& program) {
  ClearToEndOfLine(context, kKeysRow, 1);
  WriteAt(context, kKeysRow, kLabelColumn,
          program.lines.empty()
              ? "E at the item number returns to the menu"
              : "E at the item number saves the run, C cancels it");
}

// The stock the item holds with the run's earlier lines.
double OnHand(const MovementProgram& program, long record,
              const StockItem& item) {
  // With 10 in the item's record and an issue of 4 already in the run, the map holds 6 and the
  // next line for that item starts from 6, though the record still says 10.
  const auto found = program.on_hand.find(record);
  return found == program.on_hand.end() ? item.current_stock : found->second;
}

// "Below the minimum stock of 5" or "above the maximum stock of 90", or
// nothing; a limit of 0 is no limit.
std::string LevelWarning(const MovementProgram& program, const StockItem& item,
                         double stock) {
  // Stock equal to a limit gives no warning: with a minimum of 5, 5 passes and 4.99 is reported.
  // The minimum is tested first, so one warning at most is returned.
  if (item.minimum_stock != 0 && stock < item.minimum_stock)
    return "below the minimum stock of " + Plain(item.minimum_stock);
  // field_7 is taken as a maximum only when agent_pricing is off; ShowItem shows it under the same
  // condition.
  if (!program.books.options.agent_pricing && item.field_7 != 0 &&
      stock > item.field_7)
    return "above the maximum stock of " + Plain(item.field_7);
  return "";
}

// Has to be asked before the other fields, because their wording, their checks and which of them
// are asked depend on line.kind.
bool AskKind(Context& context, MovementLine& line) {
  ShowLabel(context, kKindRow, "Kind (R/I/A)");
  for (;;) {
    FieldHelp help;
    help.title = "Kind";
    help.takes = {"One capital letter."};
    help.keys = {{"R", "a receipt of goods against a G.R.N."},
                 {"I", "an issue of goods against an issue reference"},
                 {"A", "a stock count: the stock counted, with a reason"},
                 GiveUpKey()};
    const Answer answer = Ask(context, kKindRow, 1, help);
    if (answer.given_up) return false;
    if (answer.text == "R" || answer.text == "I" || answer.text == "A") {
      line.kind = static_cast<MovementKind>(answer.text[0]);
      WriteAt(context, kKindRow, kShownColumn,
              line.kind == MovementKind::kReceipt ? "Receipt"
              : line.kind == MovementKind::kIssue ? "Issue"
                                                  : "Stock count adjustment");
      return true;
    }
    RefuseAnswer(context,
                 "Answer R for a receipt, I for an issue or A for a "
                 "stock count");
  }
}

bool AskReference(Context& context, MovementLine& line) {
  const bool receipt = line.kind == MovementKind::kReceipt;
  const bool count = line.kind == MovementKind::kAdjustment;
  ShowLabel(context, kReferenceRow,
            receipt ? "G.R.N. reference"
            : count ? "Count reference"
                    : "Issue reference");
  for (;;) {
    FieldHelp help;
    help.title = receipt ? "G.R.N. reference"
                 : count ? "Count reference"
                         : "Issue reference";
    help.takes = {count ? "Up to 6 characters, or none."
                        : "Up to 6 characters: it is kept on the item as its "
                          "last reference."};
    help.keys = {GiveUpKey()};
    const Answer answer =
        Ask(context, kReferenceRow, kMovementReferenceWidth, help);
    if (answer.given_up) return false;
    // An empty reference is accepted for a count only; a receipt or an issue is asked again until
    // it has one.
    if (!answer.text.empty() || count) {
      line.reference = answer.text;
      return true;
    }
    RefuseAnswer(context, receipt ? "A receipt needs its G.R.N. reference"
                                  : "An issue needs its issue reference");
  }
}

// Sets its own help and reads through EnterDate instead of Ask, so giving up is told by BackedOut.
bool AskDate(Context& context, const MovementProgram& program,
             MovementLine& line) {
  ShowLabel(context, kDateRow, "Date (DDMMYY)");
  for (;;) {
    FieldHelp help = DateFieldHelp();
    if (program.books.closed_until != 0)
      help.takes.push_back("Not before the last month end, " +
                           DateToText(program.books.closed_until) + ".");
    SetFieldHelp(context, help);
    const DateEntry entry = EnterDate(context, kDateRow, kInputColumn);
    if (entry.BackedOut()) return false;
    // Stored before the month end test, so a refused date stays in the line until the next answer
    // replaces it. The line joins the run only when all its fields are accepted.
    line.date = entry.date_number;
    if (program.books.closed_until == 0 ||
        !DateBefore(line.date, program.books.closed_until))
      return true;
    RefuseAnswer(context,
                 "The date falls in a month already closed: the "
                 "last month end was " +
                     DateToText(program.books.closed_until));
  }
}

// For a count the quantity is the stock found, not the difference: with 12 on hand and 10 counted,
// 10 is stored and the stock goes down by 2. That is why the checks need both the line's kind and
// on_hand.
bool AskQuantity(Context& context, const MovementProgram& program,
                 MovementLine& line, double on_hand) {
  const bool count = line.kind == MovementKind::kAdjustment;
  ShowLabel(context, kQuantityRow, count ? "Stock counted" : "Quantity");
  for (;;) {
    FieldHelp help;
    help.title = count ? "Stock counted" : "Quantity";
    help.takes = {count ? "The stock found by the count, such as 12 or 12.50; "
                          "the difference from " +
                              Plain(on_hand) + " on hand is the adjustment."
                        : "The units moved, above 0, such as 12 or 12.50."};
    help.keys = {GiveUpKey()};
    const Answer answer = Ask(context, kQuantityRow, 10, help);
    if (answer.given_up) return false;
    const AmountCheck check = ValidateAmount(answer.text);
    if (check.ok) {
      line.quantity = check.amount;
      // Both checks read the quantity from the line, so it is stored first. The second runs only
      // if the first passes, so the reason shown is that of the first failure.
      Outcome<void> fits = CheckLineQuantity(line);
      if (fits.ok()) fits = CheckStockLeft(program.books, line, on_hand);
      if (fits.ok()) {
        WriteAt(context, kQuantityRow, kInputColumn, check.display);
        return true;
      }
      RefuseAnswer(context, fits.reason());
      continue;
    }
    RefuseAnswer(context, count ? "The stock counted: an amount such as 12 "
                                  "or 12.50, at or above 0"
                                : "The quantity: an amount above 0 such as "
                                  "12 or 12.50");
  }
}

// Asked for receipts only. An empty answer takes the item's cost price, and a typed or taken cost
// alike must pass CheckLineCost.
bool AskUnitCost(Context& context, const MovementProgram& program,
                 MovementLine& line, const StockItem& item) {
  ShowLabel(context, kCostRow, "Unit cost");
  const bool four = program.books.options.four_decimal_pricing;
  for (;;) {
    FieldHelp help;
    help.title = "Unit cost";
    help.takes = {
        "What one unit cost, from 0 below 99999; 0 is a return, "
        "taken back at the item's unit value."};
    help.enter = "takes the item's cost price, " + Plain(item.cost_price);
    help.keys = {GiveUpKey()};
    const Answer answer = Ask(context, kCostRow, 10, help);
    if (answer.given_up) return false;
    std::string text = answer.text;
    // With four-decimal pricing a cost typed with two decimals is filled up to four: "12.50" has
    // its point third from the end and becomes "12.5000", while "12" and "12.5000" are left alone.
    // The size test keeps the index from running below zero on short answers.
    if (four && text.size() >= 3 && text[text.size() - 3] == '.') text += "00";
    AmountCheck check;
    if (text.empty()) {
      // The cost price is used as a number and skips the text check, because an empty answer has
      // no text to validate. Only its display depends on the number of decimals.
      check.ok = true;
      check.amount = item.cost_price;
      check.display = four ? FormatMoney4(context, item.cost_price)
                           : FormatMoney(context, item.cost_price);
    } else {
      check = four ? ValidateAmount4(text) : ValidateAmount(text);
    }
    if (check.ok) {
      line.unit_cost = check.amount;
      const Outcome<void> fits = CheckLineCost(line);
      if (fits.ok()) {
        WriteAt(context, kCostRow, kInputColumn, check.display);
        return true;
      }
      RefuseAnswer(context, fits.reason());
      continue;
    }
    RefuseAnswer(context, "The unit cost: an amount such as 12 or 12.50");
  }
}

// An empty answer takes the item's first supplier; a typed number must be valid in the supplier
// list. The name is written beside the number so that the operator can see who was chosen.
bool AskSupplier(Context& context, const MovementProgram& program,
                 MovementLine& line, const StockItem& item) {
  ShowLabel(context, kSupplierRow, "Supplier");
  const SupplierList& suppliers = program.books.suppliers;
  // An item may carry a supplier number the list no longer accepts. Enter then offers 0, none,
  // instead of a number that would be refused.
  const int usual = suppliers.Valid(item.supplier_1) ? item.supplier_1 : 0;
  for (;;) {
    FieldHelp help;
    help.title = "Supplier";
    help.takes = {"The supplier's number, 0 for none or 1 to " +
                  std::to_string(suppliers.Count()) + "."};
    help.enter = "takes the item's supplier 1, " + std::to_string(usual);
    help.keys = {GiveUpKey()};
    help.choices_heading = "Suppliers";
    // Refers to the list inside program.books, which outlives this function, so the help can still
    // call it after the return.
    help.choices = [&suppliers] {
      std::vector<std::string> choices;
      for (int code = 1; code <= suppliers.Count(); ++code)
        if (suppliers.Valid(code))
          choices.push_back(std::to_string(code) + "  " + suppliers.Name(code));
      return choices;
    };
    const Answer answer = Ask(context, kSupplierRow, 3, help);
    if (answer.given_up) return false;
    const bool typed = !answer.text.empty();
    // CheckDigits comes before std::stoi, which throws on text that is not a number. The field is
    // 3 wide, so the value cannot go above 999 and overflow.
    if (!typed || CheckDigits(answer.text)) {
      line.supplier = typed ? std::stoi(answer.text) : usual;
      if (suppliers.Valid(line.supplier)) {
        WriteAt(context, kSupplierRow, kInputColumn,
                std::to_string(line.supplier));
        ClearToEndOfLine(context, kSupplierRow, kShownColumn);
        WriteAt(context, kSupplierRow, kShownColumn,
                suppliers.Name(line.supplier));
        return true;
      }
    }
    RefuseAnswer(context, "The supplier: 0 for none or a number from 1 to " +
                              std::to_string(suppliers.Count()) +
                              " that is not UNUSED (F1 lists them)");
  }
}

// Asked for stock counts only, and the one field where a count needs some text, since its
// reference may be empty.
bool AskReason(Context& context, MovementLine& line) {
  ShowLabel(context, kReasonRow, "Reason");
  for (;;) {
    FieldHelp help;
    help.title = "Reason";
    help.takes = {"Why the count differs, up to 20 characters."};
    help.keys = {GiveUpKey()};
    const Answer answer = Ask(context, kReasonRow, kMovementReasonWidth, help);
    if (answer.given_up) return false;
    if (!answer.text.empty()) {
      line.reason = answer.text;
      return true;
    }
    RefuseAnswer(context, "A stock count adjustment needs its reason");
  }
}

// Each question runs only if the one before it was answered. On false the line may be partly
// filled, so the caller must drop it.
bool AskFields(Context& context, const MovementProgram& program,
               MovementLine& line, const StockItem& item, double on_hand) {
  if (!AskKind(context, line) || !AskReference(context, line) ||
      !AskDate(context, program, line) ||
      !AskQuantity(context, program, line, on_hand))
    return false;
  // A receipt goes on to cost and supplier and a count to its reason. An issue ends after the
  // quantity and keeps the default cost, supplier and reason of a new MovementLine.
  if (line.kind == MovementKind::kReceipt)
    return AskUnitCost(context, program, line, item) &&
           AskSupplier(context, program, line, item);
  if (line.kind == MovementKind::kAdjustment) return AskReason(context, line);
  return true;
}

void ShowItem(Context& context, const MovementProgram& program,
              const StockItem& item, double on_hand) {
  // Clearing starts at column 32, so the item number typed in columns 25 to 29 stays beside its
  // description.
  ClearToEndOfLine(context, kItemRow, kShownColumn - 5);
  WriteAt(context, kItemRow, kShownColumn - 5, item.Description());
  ShowLabel(context, kStockRow, "Unit");
  // A unit code of 0 means the item has no unit, so the table is not asked. The name is cut to 10
  // characters to end before the stock on hand at column 37.
  const std::string unit =
      item.unit_code != 0 ? program.units.Name(item.unit_code) : "";
  WriteAt(context, kStockRow, kInputColumn, unit.substr(0, 10));
  WriteAt(context, kStockRow, kShownColumn,
          "On hand " + FormatMoneySigned(context, on_hand));
  WriteAt(context, kStockRow, 59,
          "Min " + FormatMoney(context, item.minimum_stock));
  if (!program.books.options.agent_pricing)
    WriteAt(context, kStockRow + 1, 59,
            "Max " + FormatMoney(context, item.field_7));
}

// Covers rows 8 to 18, including the unit and stock rows that ShowItem fills, so it has to run
// before ShowItem.
void ClearEntryRows(Context& context) {
  for (int row = kStockRow; row <= kAfterRow; ++row)
    ClearToEndOfLine(context, row, 1);
}

// A level outside the limits is only a warning: the movement is still added by the caller.
void ShowStockAfter(Context& context, const MovementProgram& program,
                    const StockItem& item, double after) {
  ShowLabel(context, kAfterRow, "Stock after");
  WriteAt(context, kAfterRow, kInputColumn, FormatMoneySigned(context, after));
  const std::string warning = LevelWarning(program, item, after);
  if (warning.empty()) return;
  SetColours(context, Scheme::kReverse);
  WriteAt(context, kAfterRow, kShownColumn, "<<<");
  // Normal colours are restored before the hint, so that only the marker is set in reverse.
  SetColours(context, Scheme::kNormal);
  ShowHint(context, "The item's stock will be " + warning);
  RingBell(context);
}

// For a count the quantity shown is the stock counted, while the stock after comes from the
// caller. Signed keeps the minus if that figure is below zero.
void ShowLastLine(Context& context, const MovementProgram& program,
                  const MovementLine& line, double after) {
  ClearToEndOfLine(context, kLastLineRow, 1);
  WriteAt(context, kLastLineRow, kLabelColumn,
          "Last: " + ItemCode(CategoryOf(program, line), line.sequence) + " " +
              MovementKindName(line.kind) + " " + Plain(line.quantity) +
              ", stock after " + Signed(after));
}

}  // namespace

std::string MovementTitle(const StockOptions& options) {
  return options.stock_wording ? "STOCK MOVEMENT" : "PRODUCT MOVEMENT";
}

void ShowMovementScreen(Context& context, const MovementProgram& program) {
  ShowScreenHeader(context, MovementTitle(program.books.options));
  ShowRunCount(context, program);
  ShowKeys(context, program);
}

// Works in two stages: the item number is asked until it names an item that can be moved, then the
// fields are asked once through. The program is left unchanged until everything has been answered.
LineEnd EnterMovement(Context& context, MovementProgram& program) {
  MovementLine line;
  StockItem item;
  long record = 0;
  for (;;) {
    ShowLabel(context, kItemRow,
              program.books.options.Wording() + " Item Number");
    AT(context, kItemRow, kInputColumn);
    SetFieldHelp(context, ItemHelp(context, program));
    const std::string answer = InputField(context, 5);
    // Tested before the text is parsed, so a lone E or C is never looked up as an item. Nothing
    // has been stored yet, so the caller can end or cancel the run as it stands.
    if (answer == "E") return LineEnd::kEndRun;
    if (answer == "C") return LineEnd::kCancelRun;
    const ItemNumber number = ParseItemNumber(program.books.categories, answer);
    if (!number.found) {
      RefuseAnswer(context,
                   "No such item: a category code and number such "
                   "as A2 (F1 lists the items)");
      continue;
    }
    record = program.books.categories.RecordNumber(number.category_index,
                                                   number.sequence);
    item = ReadItemForPrinting(context, program.books.options, record);
    // A number can be found in the table and its item still not be fit for a movement. That is
    // known only from the item's record, so the record is read first.
    const Outcome<void> in_use = CheckMovedItem(item, number.sequence);
    if (!in_use.ok()) {
      RefuseAnswer(context, in_use.reason());
      continue;
    }
    line.category_index = number.category_index;
    line.sequence = number.sequence;
    break;
  }
  const double on_hand = OnHand(program, record, item);
  // The previous movement's answers stay on the screen until a new item is accepted, and go here.
  ClearEntryRows(context);
  ShowItem(context, program, item, on_hand);
  const bool complete = AskFields(context, program, line, item, on_hand);
  if (!complete) {
    ClearEntryRows(context);
    ShowRunCount(context, program);
    ShowKeys(context, program);
    ShowHint(context, "Movement given up: nothing of it is in the run");
    return LineEnd::kGivenUp;
  }
  // StockChange gives a signed change: with 10 on hand an issue of 4 leaves 6. For a count it
  // needs on_hand to turn the stock counted into a difference.
  const double after = on_hand + StockChange(line, on_hand);
  ShowStockAfter(context, program, item, after);
  // The line and the new stock are stored together. Without the second, the next movement of this
  // item would start from the record's stock and miss this line.
  program.lines.push_back(line);
  program.on_hand[record] = after;
  ShowRunCount(context, program);
  ShowLastLine(context, program, line, after);
  ShowKeys(context, program);
  return LineEnd::kAdded;
}

}  // namespace books
