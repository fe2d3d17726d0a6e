/*
 * Gives the programs that work on parts and assemblies their common ground: opening the books,
 * turning item codes into stock records, the entry fields for an item and a quantity, and the cost
 * of a part. Nearly everything about an item passes through ReadPartsItem, which finds the record
 * with RecordOf and refuses one that is gone, free or a title. StartPartsProgram must come first,
 * because the other functions rely on the options, settings and category table it fills in. Costs
 * follow the company's valuation method, and under FIFO they are worked out from the movement
 * file.
 */
#include "stock/parts_books.h"

#include <map>
#include <memory>

#include "library/entry_checks.h"
#include "library/file_locks.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "stock/item_worth.h"
#include "stock/movement_run.h"
#include "stock/stock_open.h"
#include "stock/unit_table_refusal.h"

namespace books {

namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

// Each value() is taken straight after its refusal, so this relies on RefuseToStart and
// RefuseUnitTable not coming back.
PartsBooks StartPartsProgram(Context& context, const std::string& title) {
  PartsBooks books;
  const std::vector<std::string> flags =
      LoadInstallationOptions(context, {5, 47, 49});
  books.options = StockOptionsFrom(flags[0], flags[1], flags[2]);
  context.values.sign_suffixes = SignSuffixTable{"-", " ", " "};
  context.values.money_size_limit = 100000000.0;
  const Outcome<StockSettings> settings = StockSettingsOf(context.session);
  if (!settings.ok()) RefuseToStart(context, title, settings.reason(), INMAIN);
  books.settings = settings.value();
  const std::string units_path = UnitTablePath(context.session);
  const Outcome<UnitTable> units =
      ReadUnitTable(context.platform.disk, units_path);
  if (!units.ok())
    RefuseUnitTable(context, title, units_path, units.reason(), INMAIN);
  books.units = units.value();
  const Outcome<StockCategoryTable> table = OpenStockFile(context);
  if (!table.ok()) RefuseToStart(context, title, table.reason(), INMAIN);
  books.categories = table.value();
  return books;
}

std::string PartsPath(const Context& context) {
  return context.session.stock_path + kPartsFileName;
}

// The parts file is read under a hold on the stock file. The hold is let go whether or not the
// read worked, and a failed read travels back in lines.
Outcome<std::vector<PartsLine>> ReadPartsNow(Context& context) {
  if (const Outcome<void> hold = HoldForWriting(context, kStockFile);
      !hold.ok())
    return RefusedWith(hold.reason());
  Outcome<std::vector<PartsLine>> lines =
      ReadPartsFile(context.platform.disk, PartsPath(context));
  EndWriting(context, kStockFile);
  return lines;
}

// Empty when the category has gone or the number lies outside it, as can happen to a part saved
// before the categories changed. Number 1 is accepted here although it is the title record;
// ReadPartsItem turns it away through CheckMovedItem.
std::optional<long> RecordOf(const StockCategoryTable& categories,
                             const PartsItem& item) {
  const int index = categories.Find(item.category);
  if (index < 0) return std::nullopt;
  const StockCategory& category =
      categories.categories[static_cast<std::size_t>(index)];
  if (item.sequence < 1 || item.sequence > category.size) return std::nullopt;
  return categories.RecordNumber(index, item.sequence);
}

// The index is not checked, so it must come from a successful search of the same table.
PartsItem PartsItemAt(const StockCategoryTable& categories, int category_index,
                      int sequence) {
  return {categories.categories[static_cast<std::size_t>(category_index)].code,
          sequence};
}

Outcome<PartsItem> ParsePartsItem(Context& context, const PartsBooks& books,
                                  const std::string& answer) {
  const ItemNumber number = ParseItemNumber(books.categories, answer);
  if (!number.found)
    return RefusedWith(
        "No such item: a category code and number such as A2 (F1 lists "
        "the items)");
  const PartsItem item =
      PartsItemAt(books.categories, number.category_index, number.sequence);
  // The item is read only to learn whether it is in use; the answer is the category and number,
  // not the stock record.
  const Outcome<StockItem> read = ReadPartsItem(context, books, item);
  if (!read.ok()) return RefusedWith(read.reason());
  return item;
}

Outcome<StockItem> ReadPartsItem(Context& context, const PartsBooks& books,
                                 const PartsItem& item) {
  const std::optional<long> record = RecordOf(books.categories, item);
  if (!record)
    return RefusedWith(item.Code() + " is no longer an item of " +
                       std::string(kStockFileName));
  StockItem read = ReadItemForPrinting(context, books.options, *record);
  const Outcome<void> in_use = CheckMovedItem(read, item.sequence);
  if (!in_use.ok()) return RefusedWith(item.Code() + ": " + in_use.reason());
  return read;
}

std::vector<std::string> PartsItemChoices(Context& context,
                                          const PartsBooks& books,
                                          const PartsStructures& structures) {
  std::vector<std::string> choices;
  const StockCategoryTable& table = books.categories;
  for (std::size_t c = 0; c < table.categories.size(); ++c) {
    const StockCategory& category = table.categories[c];
    // Starts at 2 because number 1 of each category is its title. Item s lies s - 1 records after
    // the first: with a first record of 10, item 2 is record 11.
    for (int s = 2; s <= category.size; ++s) {
      const StockItem item = ReadItemForPrinting(context, books.options,
                                                 category.first_record + s - 1);
      if (item.IsFree()) continue;
      std::string code = ItemCode(category, s);
      // Padding the code to six places lines the descriptions up in the list.
      code.resize(6, ' ');
      std::string choice = code + Trimmed(item.Description());
      const std::size_t lines = structures.LinesOf({category.code, s}).size();
      if (lines > 0)
        choice += "  (assembly, " + std::to_string(lines) +
                  (lines == 1 ? " line)" : " lines)");
      choices.push_back(choice);
    }
  }
  return choices;
}

// The field's functions keep references to context and books, which must outlive it, but their own
// copy of structures. Lines given to an assembly after the field is made are therefore not seen by
// it.
FormField<PartsItem> PartsItemField(Context& context, const PartsBooks& books,
                                    const PartsStructures& structures,
                                    const std::string& prompt, int row,
                                    bool assemblies_only) {
  FormField<PartsItem> field;
  field.prompt = prompt;
  // Centres the prompt together with its five-place answer on an 80-column screen: a prompt of 15
  // characters starts at (80 - 15 - 5) / 2 = 30 and the answer at 45.
  field.prompt_column = (80 - static_cast<int>(prompt.size()) - 5) / 2;
  field.row = row;
  field.column = field.prompt_column + static_cast<int>(prompt.size());
  field.width = 5;
  field.name = assemblies_only ? "Assembly" : "Item";
  field.takes = assemblies_only
                    ? "the item number of an assembly, such as A2 (F1 lists "
                      "them)"
                    : "an item number in use, such as A2 (F1 lists the items)";
  field.own_answers = {"E"};
  field.help.title = prompt;
  field.help.takes = {assemblies_only
                          ? "The item number of an item that has lines in "
                            "the parts explosion file (BXAMEND gives them)."
                          : "The item number of an item in use, such as A2."};
  field.help.keys = {{"E", "goes back to the question before"}};
  field.help.choices_heading = assemblies_only ? "Assemblies" : "Items in use";
  field.help.choices = [&context, &books, structures, assemblies_only] {
    std::vector<std::string> choices =
        PartsItemChoices(context, books, structures);
    if (assemblies_only)
      std::erase_if(choices, [](const std::string& choice) {
        // Assemblies are picked out by the words PartsItemChoices adds to them, so a change of
        // that wording must be made here too or the list comes out empty.
        return choice.find("(assembly, ") == std::string::npos;
      });
    return choices;
  };
  field.check = [&context, &books, structures, assemblies_only](
                    const std::string& answer) -> Outcome<PartsItem> {
    Outcome<PartsItem> item = ParsePartsItem(context, books, answer);
    // An ordinary item passes ParsePartsItem, so the demand for lines is made here, after a bad
    // code has had its own refusal.
    if (item.ok() && assemblies_only && !structures.IsAssembly(item.value()))
      return RefusedWith(item.value().Code() +
                         " has no lines: BXAMEND gives an assembly its lines");
    return item;
  };
  return field;
}

std::string PartsItemName(Context& context, const PartsBooks& books,
                          const PartsItem& item) {
  const Outcome<StockItem> read = ReadPartsItem(context, books, item);
  // A title or free record gets these words too, not only an item that cannot be found.
  if (!read.ok()) return "(not in STOCK)";
  return Trimmed(read.value().Description());
}

// Returns a function that gives a part's unit cost. The movement file is read once, here, and each
// cost is remembered after its first use, so a part that occurs in many assemblies is worked out
// once. Stock changed afterwards does not alter a cost already given; ask for a new function to
// see it. Context and books are held by reference and must outlive it.
Outcome<PartCost> PartCosts(Context& context, const PartsBooks& books) {
  const ValuationMethod method = books.settings.valuation;
  // Shared ownership keeps this map and the remembered costs alive after PartCosts returns, and
  // lets copies of the function use the same ones.
  auto movements =
      std::make_shared<std::map<PartsItem, std::vector<Movement>>>();
  if (method == ValuationMethod::kFifo) {
    const Outcome<MovementHistory> history =
        ReadMovementFile(context.platform.disk, MovementPath(context));
    if (!history.ok()) return RefusedWith(history.reason());
    for (const Movement& m : history.value().movements)
      (*movements)[{m.category, m.sequence}].push_back(m);
  }
  auto known = std::make_shared<std::map<PartsItem, double>>();
  return PartCost([&context, &books, method, movements,
                   known](const PartsItem& part) -> double {
    if (const auto found = known->find(part); found != known->end())
      return found->second;
    const Outcome<StockItem> item = ReadPartsItem(context, books, part);
    // A part that cannot be read costs 0 rather than stopping the calculation, and that 0 is
    // remembered like any other cost.
    double cost = 0;
    if (item.ok()) {
      std::vector<const Movement*> own;
      if (const auto found = movements->find(part); found != movements->end())
        for (const Movement& m : found->second) own.push_back(&m);
      cost = WorthOfItem(method, item.value().current_stock,
                         item.value().cost_price, own)
                 .unit_value;
    }
    (*known)[part] = cost;
    return cost;
  });
}

// Works out what issuing the quantity would take from the stock's value, on a valuation of its
// own, so neither the item nor the files change. It does not check that enough is in stock.
Outcome<double> IssueValue(Context& context, const PartsBooks& books,
                           const PartsItem& part, double quantity) {
  const Outcome<StockItem> item = ReadPartsItem(context, books, part);
  if (!item.ok()) return RefusedWith(item.reason());
  const ValuationMethod method = books.settings.valuation;
  const StockItem& stock = item.value();
  if (method != ValuationMethod::kFifo) {
    ItemValuation valuation(method, stock.current_stock, stock.cost_price);
    return -valuation.Issue(quantity);
  }
  const Outcome<MovementHistory> history =
      ReadMovementFile(context.platform.disk, MovementPath(context));
  if (!history.ok()) return RefusedWith(history.reason());
  std::vector<const Movement*> own;
  double moved = 0;
  for (const Movement& m : history.value().movements)
    if (m.category == part.category && m.sequence == part.sequence) {
      own.push_back(&m);
      moved += m.quantity;
    }
  // The layers left are those of the item's whole history replayed.
  ItemValuation valuation(
      method, stock.current_stock - moved,
      own.empty() ? stock.cost_price : own.front()->cost_before);
  for (const Movement* m : own)
    ApplyMovement(valuation, m->kind, m->quantity, m->unit_cost);
  return -valuation.Issue(quantity);
}

FormField<double> BuildQuantityField(const std::string& prompt,
                                     int prompt_column, int row, int column,
                                     const std::string& giving_up) {
  FormField<double> field;
  field.prompt = prompt;
  field.prompt_column = prompt_column;
  field.row = row;
  field.column = column;
  field.width = 10;
  field.name = "Quantity to build";
  field.takes = "above 0 and below 99999, such as 3 or 2.5";
  field.on_enter = OnEnter::kKeeps;
  field.own_answers = {"E", "C"};
  field.help.enter = "builds one";
  field.help.keys = {{"E or C", giving_up}};
  // The refusal is taken once, after the name and the accepted range have been filled in above, so
  // those settings must stay ahead of it. The check holds no reference to the field, which can be
  // returned freely.
  field.check = [refusal = field.Refusal()](
                    const std::string& answer) -> Outcome<double> {
    const AmountCheck check = ValidateAmount(answer);
    // Refuses 0, negatives and the upper limit itself: 2.5 passes, 0 does not.
    if (!check.ok || !(check.amount > 0) ||
        check.amount >= kLargestPartsQuantity)
      return RefusedWith(refusal);
    return check.amount;
  };
  return field;
}

}  // namespace books
