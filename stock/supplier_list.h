// The purchase ledger's suppliers as the movement run checks a receipt's
// supplier: the count in PTRAN and the names in SUPPNA, read whole and
// only read. A company without the purchase ledger's files has no
// suppliers, and a receipt then names none (code 0).
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "storage/file_system.h"

namespace books {

struct SupplierList {
  std::vector<std::string> names;  // names[0] is supplier 1's, as stored

  int Count() const { return static_cast<int>(names.size()); }
  // 0 (no supplier), or a code up to the count whose name is not UNUSED.
  bool Valid(int code) const;
  // The name without trailing blanks; empty for 0 or a code not valid.
  std::string Name(int code) const;
};

// Refused only when a file is there but cannot be read as one.
Outcome<SupplierList> ReadSupplierList(FileSystem& disk,
                                       const std::string& ledger_path);

}  // namespace books
