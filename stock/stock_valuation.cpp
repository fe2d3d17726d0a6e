#include "stock/stock_valuation.h"

#include <cstdio>
#include <map>

#include "stock/item_worth.h"
#include "stock/stock_settings.h"

namespace books {

namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

StockItem ItemAt(const std::string& stock, long record,
                 const StockOptions& options) {
  const std::size_t begin =
      static_cast<std::size_t>((record - 1) * kStockRecordLength);
  std::vector<std::uint8_t> bytes(kStockRecordLength, 0);
  for (std::size_t i = 0; i < bytes.size() && begin + i < stock.size(); ++i)
    bytes[i] = static_cast<std::uint8_t>(stock[begin + i]);
  return DecodeItem(bytes, options);
}

using Histories = std::map<std::string, std::vector<const Movement*>>;

Histories ByItem(const MovementHistory& history) {
  Histories by_item;
  for (const Movement& m : history.movements)
    by_item[m.category + std::to_string(m.sequence)].push_back(&m);
  return by_item;
}

ValuedCategory ValueCategory(const std::string& stock,
                             const StockCategory& category,
                             const StockOptions& options,
                             const UnitTable& units, ValuationMethod method,
                             const Histories& histories, float as_at) {
  ValuedCategory valued;
  valued.code = category.code;
  valued.title =
      Trimmed(ItemAt(stock, category.first_record, options).Description());
  static const std::vector<const Movement*> kNone;
  for (int s = 2; s <= category.size; ++s) {
    const StockItem item =
        ItemAt(stock, category.first_record + s - 1, options);
    if (item.IsFree()) continue;
    ValuedItem v;
    v.code = ItemCode(category, s);
    v.description = Trimmed(item.Description());
    if (item.unit_code != 0) v.unit = Trimmed(units.Name(item.unit_code));
    const auto found = histories.find(v.code);
    const ItemWorth worth =
        WorthOfItem(method, item.current_stock, item.cost_price,
                    found == histories.end() ? kNone : found->second, as_at);
    v.quantity = worth.quantity;
    v.unit_value = worth.unit_value;
    v.cost_value = worth.value;
    v.selling_value = worth.quantity * item.selling_price;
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
  valuation.method = method;
  valuation.as_at = as_at;
  const Histories histories = ByItem(history);
  for (std::size_t c = 0; c < table.categories.size(); ++c) {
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
  if (const std::string problem = FileProblem(disk, path); !problem.empty())
    return RefusedWith("The file " + std::string(kStockFileName) +
                       " cannot be used: " + problem + ".\n" + path);
  const std::optional<std::string> stock = disk.ReadWhole(path);
  if (!stock)
    return RefusedWith("The file " + std::string(kStockFileName) +
                       " cannot be read.\n" + path);
  const long records = static_cast<long>(stock->size()) / kStockRecordLength;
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
  return ValueStock(*stock, table.value(), options, units.value(),
                    settings.value().valuation, history.value(), as_at);
}

std::string StockValueNote(FileSystem& disk, const SessionContext& session) {
  if (!disk.Exists(session.stock_path + kStockFileName)) return "";
  const Outcome<StockValuation> valued =
      ValueCompanyStock(disk, session, session.session_date_number);
  if (!valued.ok()) {
    const std::string reason = valued.reason();
    return "The stock file cannot be valued: " +
           reason.substr(0, reason.find('\n'));
  }
  char value[32];
  std::snprintf(value, sizeof value, "%.2f", valued.value().cost_value);
  return std::string("The stock file is worth ") + value + " today at " +
         ValuationMethodName(valued.value().method) +
         " cost, as INVALUE prints it";
}

}  // namespace books
