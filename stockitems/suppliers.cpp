/*
 * Finds supplier names by using the code as the record number in SUPPNA, which must already be
 * open as file 2.
 */
#include "stockitems/suppliers.h"

#include "library/entry_checks.h"
#include "library/file_request.h"

namespace books {

std::string SupplierName(Context& context, int code) {
  const std::string blank(kSupplierNameWidth, ' ');
  if (code < 1) return blank;
  FileRequest(context, "R", kSupplierFile, "", 0, code);
  if (!LastReadFound(context, kSupplierFile)) return blank;
  return DecodeSupplierName(FileBuffer(context, kSupplierFile));
}

SupplierCheck CheckSupplierCode(Context& context, int supplier_count,
                                const std::string& text) {
  SupplierCheck check;
  // Four digits at most keep std::stoi within range.
  if (!CheckDigits(text) || text.size() > 4) return check;
  const int code = std::stoi(text);
  check.code = code;
  if (code == 0) {
    check.valid = true;
    return check;
  }
  // The code is already stored, so a refusal still tells the caller which number was typed.
  if (code > supplier_count) return check;
  check.name = SupplierName(context, code);
  check.valid = check.name.compare(0, 6, "UNUSED") != 0;
  return check;
}

}  // namespace books
