// The two purchase ledger files the stock programs read: SUPPNA (one
// 128-byte record per supplier code) and PTRAN, whose record 1 holds the
// supplier count.
#pragma once

#include <string>
#include <vector>

namespace books {

inline constexpr int kSupplierRecordLength = 128;
inline constexpr int kSupplierTransactionRecordLength = 32;

struct InitialSupplier {
  std::string name;        // 30 characters; "UNUSED" marks a free code
  std::string address[3];  // 25 characters each
  std::string postcode;    // 7 characters
  std::string telephone;   // 16 characters
};

// `records` supplier records: the suppliers given (codes 1, 2, ...), the
// rest free ("UNUSED").
std::string SupplierFileImage(const std::vector<InitialSupplier>& suppliers,
                              int records);

// PTRAN with its first record only: the supplier count, three zero
// integers and blanks.
std::string SupplierCountImage(int supplier_count);

}  // namespace books
