// The purchase ledger's files as INITEM uses them (stock/supplier_files.h):
// the supplier names in SUPPNA, open as file 2, and the supplier count in
// record 1 of PTRAN.
#pragma once

#include <string>

#include "library/context.h"
#include "stock/supplier_files.h"

namespace books {

inline constexpr int kSupplierFile = 2;

struct SupplierCheck {
  bool valid = false;
  int code = 0;
  std::string name = std::string(kSupplierNameWidth, ' ');
};

// Checks a typed supplier code: digits; 0 means no supplier; otherwise at
// most `supplier_count` and a SUPPNA record not marked "UNUSED" (then the
// stored name is returned with the refusal).
SupplierCheck CheckSupplierCode(Context& context, int supplier_count,
                                const std::string& text);

// The 30-character name of SUPPNA record `code` as stored, or blanks for a
// code that addresses no record.
std::string SupplierName(Context& context, int code);

}  // namespace books
