// The VAT rates that the VAT codes "1" to "6" of the stock items stand
// for, kept by the company in the text file VATRATES beside STOCK: one line
// per code, the code, the rate in per cent and the rate's name.
//
//   # comment lines and blank lines are skipped
//   1 20.00 Standard
//   2 5.00 Reduced
//
// `acct new` writes the usual rates; a company made before the file has
// none and is given the same rates until it keeps a file of its own.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/session_context.h"
#include "storage/file_system.h"

namespace books {

inline constexpr char kVatRateFileName[] = "VATRATES";
inline constexpr int kVatCodeCount = 6;

struct VatRate {
  double percent = 0;
  std::string name;
};

struct VatRateTable {
  std::array<VatRate, kVatCodeCount> rates;  // rates[0] is code "1"

  // The rate of VAT code `code` ("1" to "6"); a code outside them (a
  // damaged record) has none: 0 per cent, named "no VAT code".
  VatRate Rate(const std::string& code) const;
  // What a price of `price` comes to with the VAT of `code`.
  double WithVat(double price, const std::string& code) const;
};

VatRateTable StandardVatRates();

// Every code once, its rate from 0 to 100 per cent with at most two
// decimals; refusals name the line ("VATRATES line 3: ...").
Outcome<VatRateTable> ParseVatRates(const std::string& content);
std::string VatRateText(const VatRateTable& table);
// One line a code, for a help window: "1  20.00%  Standard".
std::vector<std::string> VatRateLines(const VatRateTable& table);

std::string VatRatePath(const SessionContext& session);
// The company's table, the standard rates when it keeps no file.
Outcome<VatRateTable> ReadVatRates(FileSystem& disk, const std::string& path);

}  // namespace books
