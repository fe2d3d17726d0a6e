// A bank statement is whatever the bank's download gave: any bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bankstatement/csv_reader.h"
#include "bankstatement/statement_text.h"

namespace {

// The records written back as RFC 4180, every field quoted.
std::string Written(const std::vector<books::CsvRecord>& records,
                    char separator) {
  std::string text;
  for (const books::CsvRecord& record : records) {
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
      if (i > 0) text += separator;
      text += '"';
      for (char c : record.fields[i]) {
        if (c == '"') text += '"';
        text += c;
      }
      text += '"';
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const books::Outcome<std::string> text =
      books::StatementText(bytes, "statement.csv");
  if (!text.ok()) return 0;
  for (char separator : {',', ';', '\t'}) {
    const books::Outcome<std::vector<books::CsvRecord>> records =
        books::ReadCsv(text.value(), separator, "statement.csv");
    if (!records.ok()) continue;
    // What was read writes out as a file that reads the same.
    const std::string written = Written(records.value(), separator);
    const books::Outcome<std::vector<books::CsvRecord>> again =
        books::ReadCsv(written, separator, "statement.csv");
    if (!again.ok() || again.value().size() != records.value().size())
      std::abort();
    for (std::size_t i = 0; i < again.value().size(); ++i)
      if (again.value()[i].fields != records.value()[i].fields) std::abort();
  }
  return 0;
}
