/*
 * Builds the starting supplier name file and supplier transaction file as byte strings, passing
 * each record through an encoder before it is joined on.
 */
#include "setup/purchase_ledger_files.h"

#include <cstdint>
#include <stdexcept>

namespace books {

namespace {

std::string Bytes(const std::vector<std::uint8_t>& record) {
  return std::string(record.begin(), record.end());
}

std::string SupplierImage(const InitialSupplier& supplier) {
  std::vector<std::uint8_t> record(kSupplierRecordLength, ' ');
  EncodeSupplier(supplier, record);
  return Bytes(record);
}

}  // namespace

std::string SupplierFileImage(const std::vector<InitialSupplier>& suppliers,
                              int records) {
  if (records < static_cast<int>(suppliers.size()))
    throw std::invalid_argument("more suppliers than supplier records");
  std::string image;
  for (const InitialSupplier& supplier : suppliers)
    image += SupplierImage(supplier);
  InitialSupplier free;
  free.name = "UNUSED";
  // A supplier's code is its record's position, so free records can only follow the suppliers: 2
  // suppliers and 5 records leave codes 3, 4 and 5 free.
  for (int code = static_cast<int>(suppliers.size()) + 1; code <= records;
       ++code)
    image += SupplierImage(free);
  return image;
}

std::string SupplierCountImage(int supplier_count) {
  // Left empty here, unlike the record in SupplierImage, so its length comes from the encoder.
  std::vector<std::uint8_t> record;
  EncodeSupplierCount(supplier_count, record);
  return Bytes(record);
}

}  // namespace books
