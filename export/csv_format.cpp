/*
 * Writes the extracted postings as CSV, one row each, with names and references passed through
 * CsvField. The first posting with an invalid date refuses the whole export, so no partial text is
 * returned.
 */
#include "export/csv_format.h"

#include "export/export_text.h"

namespace books {

// Doubles inner quotes and wraps the field: SALES, "A" becomes "SALES, ""A""". Empty text stays
// bare, and the test for it must precede front() and back().
std::string CsvField(const std::string& text) {
  const bool quoted =
      text.find_first_of(",\"\r\n") != std::string::npos ||
      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return text;
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + "\"";
}

Outcome<ExportText> CsvText(const LedgerExtract& ledger) {
  if (const std::string beyond = BeyondMoney(ledger); !beyond.empty())
    return RefusedWith(beyond);
  ExportText out;
  out.text =
      "record,account,account name,date,reference,amount,running balance\r\n";
  for (const ExtractedPosting& posting : ledger.postings) {
    const std::optional<std::string> date = IsoDate(posting.date);
    if (!date)
      return RefusedWith("posting record " + std::to_string(posting.record) +
                         " has no valid date");
    // Relies on the accounts standing in number order from 1 without gaps, so that account 46 is
    // at index 45.
    const ExtractedAccount& account = ledger.accounts.at(posting.account - 1);
    out.text += std::to_string(posting.record) + "," +
                std::to_string(posting.account) + "," +
                CsvField(SingleBlanks(StoredText(account.name))) + "," + *date +
                "," + CsvField(StoredText(posting.reference)) + "," +
                PenceText(Pence(posting.amount)) + "," +
                PenceText(Pence(posting.running_balance)) + "\r\n";
  }
  return out;
}

}  // namespace books
