// The company the stock import tests move stock in, and the import run in
// the test's own process on the harness's platform (its printer in memory,
// its fault hook in force), as `acct stock-import` runs it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "stockimport/stock_import.h"
#include "storage/text_file.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/harness.h"
#include "tests/stock/small_stock_company.h"

namespace books::testing {

// The small stock company under the session's valuation method, the
// widget bought from supplier 1 so that a receipt without a supplier takes
// the item's own.
inline void WriteImportBooks(Harness& h) {
  SmallStockCompany company;
  company.valuation = h.session.valuation;
  company.widget.supplier_1 = 1;
  WriteSmallStockCompany(h, company);
}

inline std::string ImportFile(const Harness& h) {
  return h.Dir().File("movements.csv");
}

struct Imported {
  int status = -1;
  std::string out;
  std::string err;
};

// Writes `csv` beside the company and imports it.
inline Imported ImportHere(Harness& h, const std::string& csv,
                           bool dry_run = false) {
  WriteBytes(ImportFile(h), csv);
  StockImportRequest request;
  request.csv_path = ImportFile(h);
  request.dry_run = dry_run;
  std::ostringstream out, err;
  Imported imported;
  imported.status =
      ImportStockMovements(h.session, h.platform(), request, out, err);
  imported.out = out.str();
  imported.err = err.str();
  return imported;
}

// STOCK and the movement file, each with its length ("0:" when missing).
inline std::string StockBytes(const Harness& h) {
  std::string bytes;
  for (const char* name : {"STOCK", "STKMOVE"}) {
    const std::string path = h.Dir().File(name);
    const std::string file = FileExists(path) ? ReadBytes(path) : "";
    bytes += std::to_string(file.size()) + ":" + file;
  }
  return bytes;
}

// Every file of the company folder, by name, with its bytes; the file
// being imported aside.
inline std::string CompanyBytes(const Harness& h) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(h.Dir().Path()))
    if (entry.path() != ImportFile(h))
      names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string bytes;
  for (const std::string& name : names) {
    const std::string file = ReadBytes(h.Dir().File(name));
    bytes += name + " " + std::to_string(file.size()) + ":" + file + "\n";
  }
  return bytes;
}

}  // namespace books::testing
