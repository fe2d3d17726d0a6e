/*
 * Values the stock held in the STOCK file, as at a given date, and sums it by category and in all.
 * ValueCompanyStock reads and checks the files, then passes them to ValueStock, which works only
 * on what it is given. The movements are indexed once by item, and each item's share of them goes
 * to WorthOfItem with its current stock and cost price. StockValueNote puts the result, or the
 * reason there is none, into one line of text.
 */
#include "stock/stock_valuation.h"

#include <algorithm>
#include <cstdio>

#include "stock/item_worth.h"
#include "stock/stock_settings.h"

namespace books {

namespace {

// For a text of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
// text is erased.
std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

StockItem ItemAt(const std::string& stock, long record,
                 const StockOptions& options) {
  const std::size_t begin =
      static_cast<std::size_t>((record - 1) * kStockRecordLength);
  // A record cut short at the end of the file reads as zeros beyond it.
  std::vector<std::uint8_t> bytes(kStockRecordLength, 0);
  // A record that starts beyond the end of the bytes is left as zeros altogether; the test also
  // keeps the subtraction below from wrapping.
  if (begin < stock.size())
    std::copy_n(stock.begin() + static_cast<long>(begin),
                std::min<std::size_t>(kStockRecordLength, stock.size() - begin),
                bytes.begin());
  return DecodeItem(bytes, options);
}

// Each item's movements in saved order, found in one index of the whole
// history sorted by item: a full file holds thousands of items, and a list
// kept for each would cost more memory than the movements themselves.
class ItemHistories {
 public:
  // The index holds pointers into `history`, so the history must outlive this object and stay
  // unchanged.
  explicit ItemHistories(const MovementHistory& history) {
    index_.reserve(history.movements.size());
    for (const Movement& m : history.movements) index_.push_back(&m);
    // The sort must be stable: it compares only category and sequence, and the movements of one
    // item have to stay in the order they were saved.
    std::stable_sort(index_.begin(), index_.end(),
                     [](const Movement* a, const Movement* b) {
                       return Before(*a, b->category, b->sequence);
                     });
  }

  std::vector<const Movement*> Of(const std::string& category,
                                  int sequence) const {
    // The 0 is a dummy, as the key searched for is captured by the lambda. Before must be the same
    // order the index was sorted by, or the search would miss items.
    const auto first = std::lower_bound(
        index_.begin(), index_.end(), 0,
        [&](const Movement* m, int) { return Before(*m, category, sequence); });
    // An item without movements ends this loop at once and gets an empty list.
    auto last = first;
    while (last != index_.end() && (*last)->category == category &&
           (*last)->sequence == sequence)
      ++last;
    return {first, last};
  }

 private:
  static bool Before(const Movement& m, const std::string& category,
                     int sequence) {
    return m.category != category ? m.category < category
                                  : m.sequence < sequence;
  }

  std::vector<const Movement*> index_;
};

// Record 1 of a category is its title, so items are numbered from 2 and there are at most size - 1
// of them. Free records are passed over and leave no entry, so a position in `items` does not give
// the sequence number.
ValuedCategory ValueCategory(const std::string& stock,
                             const StockCategory& category,
                             const StockOptions& options,
                             const UnitTable& units, ValuationMethod method,
                             const ItemHistories& histories, float as_at) {
  ValuedCategory valued;
  valued.code = category.code;
  valued.title =
      Trimmed(ItemAt(stock, category.first_record, options).Description());
  valued.items.reserve(static_cast<std::size_t>(category.size - 1));
  for (int s = 2; s <= category.size; ++s) {
    // Sequence 1 is the category's first record, hence the - 1: with a first record of 4, item 2
    // is in record 5.
    const StockItem item =
        ItemAt(stock, category.first_record + s - 1, options);
    if (item.IsFree()) continue;
    ValuedItem v;
    v.code = ItemCode(category, s);
    v.description = Trimmed(item.Description());
    // Unit code 0 means no unit, and the name then stays empty.
    if (item.unit_code != 0) v.unit = Trimmed(units.Name(item.unit_code));
    const ItemWorth worth =
        WorthOfItem(method, item.current_stock, item.cost_price,
                    histories.Of(category.code, s), as_at);
    v.quantity = worth.quantity;
    v.unit_value = worth.unit_value;
    v.cost_value = worth.value;
    // The selling value uses the quantity as at the date, but the selling price now in the item's
    // record.
    v.selling_value = worth.quantity * item.selling_price;
    // The limits are compared with the quantity as at the date, not with the current stock. Both
    // comparisons are strict, so an item standing exactly at its minimum or maximum is not
    // flagged.
    v.below_minimum =
        item.minimum_stock != 0 && v.quantity < item.minimum_stock;
    v.above_maximum = !options.agent_pricing && item.field_7 != 0 &&
                      v.quantity > item.field_7;
    valued.cost_value += v.cost_value;
    valued.selling_value += v.selling_value;
    valued.items.push_back(std::move(v));
  }
  return valued;
}

}  // namespace

StockValuation ValueStock(const std::string& stock,
                          const StockCategoryTable& table,
                          const StockOptions& options, const UnitTable& units,
                          ValuationMethod method,
                          const MovementHistory& history, float as_at,
                          int only_category) {
  StockValuation valuation;
  valuation.categories.reserve(table.categories.size());
  valuation.method = method;
  valuation.as_at = as_at;
  // Built once, ahead of the loop, so that the categories share one sorted index.
  const ItemHistories histories(history);
  for (std::size_t c = 0; c < table.categories.size(); ++c) {
    // With one category chosen, the grand totals cover that category alone.
    if (only_category >= 0 && static_cast<int>(c) != only_category) continue;
    ValuedCategory valued = ValueCategory(stock, table.categories[c], options,
                                          units, method, histories, as_at);
    valuation.cost_value += valued.cost_value;
    valuation.selling_value += valued.selling_value;
    valuation.categories.push_back(std::move(valued));
  }
  return valuation;
}

Outcome<StockValuation> ValueCompanyStock(FileSystem& disk,
                                          const SessionContext& session,
                                          float as_at) {
  const std::string path = session.stock_path + kStockFileName;
  // Each step from here on returns at its first failure, so the caller is told of one problem at a
  // time. The path goes on a second line, which StockValueNote relies on to cut it off.
  if (const std::string problem = FileProblem(disk, path); !problem.empty())
    return RefusedWith("The file " + std::string(kStockFileName) +
                       " cannot be used: " + problem + ".\n" + path);
  const std::optional<std::string> stock = disk.ReadWhole(path);
  if (!stock)
    return RefusedWith("The file " + std::string(kStockFileName) +
                       " cannot be read.\n" + path);
  const long records = static_cast<long>(stock->size()) / kStockRecordLength;
  // The three records read next are copied without a bounds check, so this test has to come first.
  if (records < kFirstItemRecord - 1)
    return RefusedWith("The file " + std::string(kStockFileName) +
                       " holds fewer than its 3 control records.\n" + path);
  const auto record = [&stock](long n) {
    return std::vector<std::uint8_t>(
        stock->begin() + (n - 1) * kStockRecordLength,
        stock->begin() + n * kStockRecordLength);
  };
  const Outcome<StockCategoryTable> table =
      BuildCategoryTable(record(1), record(2), record(3), records);
  if (!table.ok())
    return RefusedWith("The file " + std::string(kStockFileName) +
                       " cannot be used: " + table.reason() + ".\n" + path);
  const Outcome<StockSettings> settings = StockSettingsOf(session);
  if (!settings.ok()) return RefusedWith(settings.reason());
  const Outcome<UnitTable> units = ReadUnitTable(disk, UnitTablePath(session));
  if (!units.ok()) return RefusedWith(units.reason());
  const Outcome<MovementHistory> history =
      ReadMovementFile(disk, session.stock_path + kMovementFileName);
  if (!history.ok()) return RefusedWith(history.reason());
  const StockOptions options = StockOptionsFrom(
      InstallationOption(session, 5), InstallationOption(session, 47),
      InstallationOption(session, 49));
  // The category argument is left at its default, so every category is valued.
  return ValueStock(*stock, table.value(), options, units.value(),
                    settings.value().valuation, history.value(), as_at);
}

std::string StockValueNote(FileSystem& disk, const SessionContext& session) {
  if (!disk.Exists(session.stock_path + kStockFileName)) return "";
  // The session's own date is used, which is what the note calls today.
  const Outcome<StockValuation> valued =
      ValueCompanyStock(disk, session, session.session_date_number);
  if (!valued.ok()) {
    const std::string reason = valued.reason();
    // Only the first line of the reason is kept, which drops the path. A reason without a line
    // break is used whole.
    return "The stock file cannot be valued: " +
           reason.substr(0, reason.find('\n'));
  }
  char value[32];
  // Two decimals are always written, so 1234.5 becomes 1234.50.
  std::snprintf(value, sizeof value, "%.2f", valued.value().cost_value);
  return std::string("The stock file is worth ") + value + " today at " +
         ValuationMethodName(valued.value().method) +
         " cost, as INVALUE prints it";
}

}  // namespace books
