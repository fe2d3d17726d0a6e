// The two purchase ledger files the stock programs read, as a new company
// is given them (stock/supplier_files.h): SUPPNA, one record per supplier
// code, and PTRAN, whose record 1 holds the supplier count.
#pragma once

#include <string>
#include <vector>

#include "stock/supplier_files.h"

namespace books {

using InitialSupplier = SupplierRecord;

// `records` supplier records: the suppliers given (codes 1, 2, ...), the
// rest free ("UNUSED").
std::string SupplierFileImage(const std::vector<InitialSupplier>& suppliers,
                              int records);

// PTRAN with its first record only: the supplier count, three zero
// integers and blanks.
std::string SupplierCountImage(int supplier_count);

}  // namespace books
