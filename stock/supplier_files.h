// The purchase ledger's two files as the stock item program reads them and
// a new company is given them. SUPPNA holds one 128-byte record per
// supplier code (the code is the record number): the name, three address
// lines, the postcode and the telephone number; a name that begins with
// "UNUSED" means that no supplier has the code. Record 1 of PTRAN (32
// bytes) holds the supplier count, three integers and blanks; its other
// records, the purchase ledger's transactions, are not read here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace books {

inline constexpr char kSupplierNameFileName[] = "SUPPNA";
inline constexpr char kSupplierTransactionFileName[] = "PTRAN";
inline constexpr int kSupplierRecordLength = 128;
inline constexpr int kSupplierCountRecordLength = 32;
inline constexpr int kSupplierNameWidth = 30;

struct SupplierRecord {
  std::string name;        // 30 characters; "UNUSED" marks a free code
  std::string address[3];  // 25 characters each
  std::string postcode;    // 7 characters
  std::string telephone;   // 16 characters
};

// The name as stored, blanks included; `record` is kSupplierRecordLength
// bytes.
std::string DecodeSupplierName(const std::vector<std::uint8_t>& record);
// Every field in its place, cut or blank-padded to its width.
void EncodeSupplier(const SupplierRecord& supplier,
                    std::vector<std::uint8_t>& record);

// Record 1 of PTRAN.
int DecodeSupplierCount(const std::vector<std::uint8_t>& record);
// The count, the other three integers 0, the rest blank.
void EncodeSupplierCount(int supplier_count, std::vector<std::uint8_t>& record);

}  // namespace books
