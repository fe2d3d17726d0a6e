// A movement file from outside (`acct stock-import`): whatever the bytes,
// the reader refuses them in words or gives rows whose fields, written out
// again quoted, read back the same; a field reader gives a value only in
// the range the movement run takes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "stock/movement_csv.h"

namespace {

std::string Quoted(const std::string& field) {
  std::string quoted = "\"";
  for (char c : field) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

void CheckFields(const books::MovementCsvRow& row) {
  using books::MovementColumn;
  for (const std::string& field : row.fields)
    if (!field.empty() && (field.front() == ' ' || field.back() == ' '))
      std::abort();
  for (int decimals : {2, 4}) {
    const books::Outcome<double> amount =
        books::ReadMovementAmount(row[MovementColumn::kQuantity], decimals);
    if (amount.ok() &&
        !(std::isfinite(amount.value()) && std::fabs(amount.value()) < 1e8))
      std::abort();
  }
  const books::Outcome<float> date =
      books::ReadMovementDate(row[MovementColumn::kDate]);
  if (date.ok() && !(date.value() >= 101 && date.value() <= 991231))
    std::abort();
  const books::Outcome<std::string> text =
      books::ReadMovementText(row[MovementColumn::kReference], 6);
  if (text.ok() && text.value().size() > 6) std::abort();
  const books::Outcome<int> supplier =
      books::ReadSupplierNumber(row[MovementColumn::kSupplier]);
  if (supplier.ok() && (supplier.value() < 0 || supplier.value() > 999))
    std::abort();
  (void)books::ReadMovementKind(row[MovementColumn::kKind]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto rows = books::ReadMovementCsv(text);
  if (!rows.ok()) {
    if (rows.reason().empty()) std::abort();
    return 0;
  }
  // Every column, quoted, in the reader's order.
  std::string again;
  for (std::size_t c = 0; c < books::kMovementColumnCount; ++c)
    again += std::string(c == 0 ? "" : ",") +
             books::MovementColumnName(static_cast<books::MovementColumn>(c));
  again += "\r\n";
  long last_line = 1;
  for (const books::MovementCsvRow& row : rows.value()) {
    if (row.line <= last_line) std::abort();
    last_line = row.line;
    CheckFields(row);
    bool empty = true;
    for (std::size_t c = 0; c < row.fields.size(); ++c) {
      again += (c == 0 ? "" : ",") + Quoted(row.fields[c]);
      if (!row.fields[c].empty()) empty = false;
    }
    if (empty) std::abort();  // empty rows are passed over
    again += "\r\n";
  }
  const auto back = books::ReadMovementCsv(again);
  if (!back.ok() || back.value().size() != rows.value().size()) std::abort();
  for (std::size_t i = 0; i < back.value().size(); ++i)
    if (back.value()[i].fields != rows.value()[i].fields) std::abort();
  return 0;
}
