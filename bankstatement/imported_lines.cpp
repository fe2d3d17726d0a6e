#include "bankstatement/imported_lines.h"

#include <cctype>
#include <map>

namespace books {
namespace {

// Capitals, blanks squeezed, and none of the characters that part the
// fingerprint or its line.
std::string Normalised(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '|') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

std::vector<std::string> LineFingerprints(
    const std::vector<ImportLine>& lines) {
  std::vector<std::string> fingerprints;
  std::map<std::string, int> seen;
  for (const ImportLine& line : lines) {
    const StatementLine& source = line.source;
    const int bank =
        source.pence > 0 ? line.debit_account : line.credit_account;
    const std::string what = source.code.empty()
                                 ? "D:" + Normalised(source.description)
                                 : "R:" + Normalised(source.code);
    const std::string key = std::to_string(bank) + "|" + source.date.Iso() +
                            "|" + std::to_string(source.pence) + "|" + what;
    fingerprints.push_back(key + "|" + std::to_string(++seen[key]));
  }
  return fingerprints;
}

Outcome<std::set<std::string>> ReadImportedLines(const std::string& text,
                                                 const std::string& file) {
  std::set<std::string> known;
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      return RefusedWith(file + " line " + std::to_string(number) +
                         " is cut short (a line end is missing)");
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line.size() < 3 || line[0] != 'P' || line[1] != '\t' ||
        line.find('\t', 2) != std::string::npos)
      return RefusedWith(file + " line " + std::to_string(number) +
                         " is not a line of imported statement lines");
    known.insert(line.substr(2));
  }
  return known;
}

std::string ImportedLinesText(const std::string& text,
                              const std::vector<std::string>& fingerprints) {
  std::string out = text.empty() ? std::string(kImportedLinesHeading) : text;
  for (const std::string& fingerprint : fingerprints)
    out += "P\t" + fingerprint + "\n";
  return out;
}

}  // namespace books
