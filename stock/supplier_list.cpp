/*
 * Loads the supplier names into memory and answers whether a code may be used and what it is
 * called. ReadSupplierList fills the vector in code order, so code n sits at index n - 1, and
 * Valid and Name rely on that; Name asks Valid first, which keeps its index in range.
 */
#include "stock/supplier_list.h"

#include "stock/supplier_files.h"

namespace books {

bool SupplierList::Valid(int code) const {
  if (code == 0) return true;
  if (code < 0 || code > Count()) return false;
  // Only the first six characters count, so a name padded with blanks after UNUSED is caught too.
  return names[static_cast<std::size_t>(code - 1)].compare(0, 6, "UNUSED") != 0;
}

std::string SupplierList::Name(int code) const {
  if (code == 0 || !Valid(code)) return "";
  std::string name = names[static_cast<std::size_t>(code - 1)];
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

Outcome<SupplierList> ReadSupplierList(FileSystem& disk,
                                       const std::string& ledger_path) {
  SupplierList list;
  const std::string ptran = ledger_path + kSupplierTransactionFileName;
  const std::string suppna = ledger_path + kSupplierNameFileName;
  if (!disk.Exists(ptran) || !disk.Exists(suppna)) return list;
  const std::optional<std::string> count_bytes = disk.ReadWhole(ptran);
  const std::optional<std::string> name_bytes = disk.ReadWhole(suppna);
  if (!count_bytes || !name_bytes)
    return RefusedWith("The supplier files cannot be read:\n" + ptran + "\n" +
                       suppna);
  if (count_bytes->size() <
      static_cast<std::size_t>(kSupplierCountRecordLength))
    return list;
  const std::vector<std::uint8_t> record_1(
      count_bytes->begin(), count_bytes->begin() + kSupplierCountRecordLength);
  const int count = DecodeSupplierCount(record_1);
  // Whole records only: the division drops a partial last one. With a count of 5 and three whole
  // records, names gets 3 entries and code 4 is not valid.
  const long stored =
      static_cast<long>(name_bytes->size()) / kSupplierRecordLength;
  for (long code = 1; code <= count && code <= stored; ++code) {
    const auto begin = name_bytes->begin() + (code - 1) * kSupplierRecordLength;
    list.names.push_back(
        DecodeSupplierName({begin, begin + kSupplierRecordLength}));
  }
  return list;
}

}  // namespace books
