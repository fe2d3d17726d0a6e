/*
 * Reads, writes and looks up the six VAT rates. ReadVatRates picks between the standard table and
 * the company's file, and ParseVatRates accepts the file only when each code has been given
 * exactly once. VatRateText writes the form that ParseVatRates reads, while VatRateLines is for
 * display. Code "1" is at index 0, and the lookup and the parser both convert by subtracting '1'.
 */
#include "stock/vat_rates.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "library/entry_checks.h"

namespace books {

namespace {

// Strips CR as well, so a file with CR LF line ends parses the same as one with LF.
std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(" \t\r");
  if (begin == std::string::npos) return "";
  const std::size_t end = text.find_last_not_of(" \t\r");
  return text.substr(begin, end - begin + 1);
}

// Digits with at most one point and two decimals after it.
bool IsRate(const std::string& text) {
  // With no point, find gives npos and substr takes the whole text. "17.50" splits into "17" and
  // "50"; ".5" fails for want of a whole part and "5." for want of decimals.
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  if (whole.empty() || !CheckDigits(whole) || whole.size() > 3) return false;
  if (point == std::string::npos) return true;
  const std::string decimals = text.substr(point + 1);
  return !decimals.empty() && decimals.size() <= 2 && CheckDigits(decimals);
}

}  // namespace

VatRate VatRateTable::Rate(const std::string& code) const {
  if (code.size() != 1 || code[0] < '1' || code[0] > '6')
    return {0, "no VAT code"};
  return rates[static_cast<std::size_t>(code[0] - '1')];
}

double VatRateTable::WithVat(double price, const std::string& code) const {
  // A price of 10.00 at 20 per cent comes to 12.00; a code outside the table adds nothing.
  return price * (1 + Rate(code).percent / 100);
}

VatRateTable StandardVatRates() {
  VatRateTable table;
  table.rates = {VatRate{20, "Standard"},
                 VatRate{5, "Reduced"},
                 VatRate{0, "Zero"},
                 VatRate{0, "Exempt"},
                 VatRate{0, "Outside the scope"},
                 VatRate{0, "Not used"}};
  return table;
}

Outcome<VatRateTable> ParseVatRates(const std::string& content) {
  VatRateTable table;
  std::array<bool, kVatCodeCount> seen{};
  std::istringstream lines(content);
  std::string line;
  int number = 0;
  auto refused = [&](const std::string& why) {
    return RefusedWith(std::string(kVatRateFileName) + " line " +
                       std::to_string(number) + ": " + why);
  };
  while (std::getline(lines, line)) {
    // Counted before the skip below, so that a refusal gives the line's place in the file,
    // comments and blank lines included.
    ++number;
    const std::string text = Trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    std::istringstream fields(text);
    std::string code, rate;
    fields >> code >> rate;
    std::string name;
    // The rest of the line is the name, so it may hold blanks, as "Outside the scope" does.
    std::getline(fields, name);
    name = Trimmed(name);
    if (code.size() != 1 || code[0] < '1' || code[0] > '6')
      return refused("the VAT code must be 1 to 6, not '" + code + "'");
    const std::size_t index = static_cast<std::size_t>(code[0] - '1');
    if (seen[index]) return refused("VAT code " + code + " is given twice");
    // IsRate runs first, so std::stod is reached only by text that passed it. It admits three
    // whole digits, so the limit is still needed: 250 passes IsRate and is refused here.
    if (!IsRate(rate) || std::stod(rate) > 100)
      return refused(
          "the rate must be a per cent from 0 to 100 with at most "
          "two decimals, such as 17.50");
    if (name.empty()) return refused("VAT code " + code + " needs a name");
    seen[index] = true;
    table.rates[index] = {std::stod(rate), name};
  }
  // A missing code belongs to no line, so this refusal carries no line number.
  for (int code = 1; code <= kVatCodeCount; ++code)
    if (!seen[static_cast<std::size_t>(code - 1)])
      return RefusedWith(std::string(kVatRateFileName) + ": VAT code " +
                         std::to_string(code) + " is missing");
  return table;
}

std::string VatRateText(const VatRateTable& table) {
  std::string text =
      "# The VAT rates of the stock items' VAT codes: the code (1 to 6), the\n"
      "# rate in per cent and its name. Used by the price lists.\n";
  for (int code = 1; code <= kVatCodeCount; ++code) {
    const VatRate& rate = table.rates[static_cast<std::size_t>(code - 1)];
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.2f", rate.percent);
    text += std::to_string(code) + " " + percent + " " + rate.name + "\n";
  }
  return text;
}

std::vector<std::string> VatRateLines(const VatRateTable& table) {
  std::vector<std::string> lines;
  for (int code = 1; code <= kVatCodeCount; ++code) {
    const VatRate& rate = table.rates[static_cast<std::size_t>(code - 1)];
    char percent[16];
    std::snprintf(percent, sizeof percent, "%6.2f%%", rate.percent);
    lines.push_back(std::to_string(code) + " " + percent + "  " + rate.name);
  }
  return lines;
}

std::string VatRatePath(const SessionContext& session) {
  return session.stock_path + kVatRateFileName;
}

Outcome<VatRateTable> ReadVatRates(FileSystem& disk, const std::string& path) {
  // Only an absent file gives the standard rates; one that is there but unusable is refused, so a
  // mistake in it does not quietly bring in other rates.
  if (!disk.Exists(path)) return StandardVatRates();
  if (const std::string problem = FileProblem(disk, path); !problem.empty())
    return RefusedWith("The file " + std::string(kVatRateFileName) +
                       " cannot be used: " + problem + ".\n" + path);
  const std::optional<std::string> content = disk.ReadWhole(path);
  if (!content)
    return RefusedWith("The file " + std::string(kVatRateFileName) +
                       " cannot be read.\n" + path);
  Outcome<VatRateTable> table = ParseVatRates(*content);
  if (!table.ok()) return RefusedWith(table.reason() + ".\n" + path);
  return table;
}

}  // namespace books
