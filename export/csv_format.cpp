#include "export/csv_format.h"

#include "export/export_text.h"

namespace books {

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

ExportText CsvText(const LedgerExtract& ledger) {
  ExportText out;
  out.message = BeyondMoney(ledger);
  if (!out.message.empty()) return out;
  out.text =
      "record,account,account name,date,reference,amount,running balance\r\n";
  for (const ExtractedPosting& posting : ledger.postings) {
    const std::optional<std::string> date = IsoDate(posting.date);
    if (!date) {
      out.message = "posting record " + std::to_string(posting.record) +
                    " has no valid date";
      return out;
    }
    const ExtractedAccount& account = ledger.accounts.at(posting.account - 1);
    out.text += std::to_string(posting.record) + "," +
                std::to_string(posting.account) + "," +
                CsvField(SingleBlanks(StoredText(account.name))) + "," + *date +
                "," + CsvField(StoredText(posting.reference)) + "," +
                PenceText(Pence(posting.amount)) + "," +
                PenceText(Pence(posting.running_balance)) + "\r\n";
  }
  out.ok = true;
  return out;
}

}  // namespace books
