/*
 * Reads the statement's text as CSV and hands back its records without the blank ones, or a
 * refusal naming the file, the line and the fault in words.
 */
#include "bankstatement/csv_reader.h"

namespace books {
namespace {

// Blank means a single field that is empty or holds only spaces and tabs. With a comma as
// separator, a line of ,, has three fields and stays a record.
bool Blank(const CsvRecord& record) {
  if (record.fields.size() != 1) return false;
  for (char c : record.fields[0])
    if (c != ' ' && c != '\t') return false;
  return true;
}

std::string FaultWords(const CsvFault& fault) {
  switch (fault.kind) {
    case CsvFault::Kind::kQuoteInField:
      return "a quote inside field " + std::to_string(fault.field) +
             ", which does not start with one (quote the whole field and "
             "double the quote)";
    case CsvFault::Kind::kTextAfterQuote:
      return "text after the closing quote of a field (a quote inside a "
             "quoted field is written twice)";
    // Worded after the switch, so that every path returns a text.
    case CsvFault::Kind::kQuoteNeverClosed:
      break;
  }
  return "a quoted field that is never closed (a quote is missing)";
}

}  // namespace

Outcome<std::vector<CsvRecord>> ReadCsv(std::string_view text, char separator,
                                        const std::string& file) {
  Outcome<std::vector<CsvRecord>, CsvFault> read =
      ReadCsvRecords(text, separator);
  if (!read.ok())
    return RefusedWith(file + " line " + std::to_string(read.refusal().line) +
                       ": " + FaultWords(read.refusal()));
  std::vector<CsvRecord> records;
  for (CsvRecord& record : read.value())
    if (!Blank(record)) records.push_back(std::move(record));
  return records;
}

}  // namespace books
