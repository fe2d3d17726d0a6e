#include "setup/purchase_ledger_files.h"

#include <cstdint>
#include <stdexcept>

#include "library/record_view.h"

namespace books {

namespace {

std::string SupplierRecord(const InitialSupplier& supplier) {
  std::vector<std::uint8_t> record(kSupplierRecordLength, ' ');
  RecordView view(record);
  view.PutText(0, 30, supplier.name);
  for (int line = 0; line < 3; ++line)
    view.PutText(30 + 25 * line, 25, supplier.address[line]);
  view.PutText(105, 7, supplier.postcode);
  view.PutText(112, 16, supplier.telephone);
  return std::string(record.begin(), record.end());
}

}  // namespace

std::string SupplierFileImage(const std::vector<InitialSupplier>& suppliers,
                              int records) {
  if (records < static_cast<int>(suppliers.size()))
    throw std::invalid_argument("more suppliers than supplier records");
  std::string image;
  for (const InitialSupplier& supplier : suppliers)
    image += SupplierRecord(supplier);
  InitialSupplier free;
  free.name = "UNUSED";
  for (int code = static_cast<int>(suppliers.size()) + 1; code <= records;
       ++code)
    image += SupplierRecord(free);
  return image;
}

std::string SupplierCountImage(int supplier_count) {
  std::vector<std::uint8_t> record(kSupplierTransactionRecordLength, ' ');
  RecordView view(record);
  view.PutInt16(0, static_cast<std::int16_t>(supplier_count));
  view.PutInt16(2, 0);
  view.PutInt16(4, 0);
  view.PutInt16(6, 0);
  return std::string(record.begin(), record.end());
}

}  // namespace books
