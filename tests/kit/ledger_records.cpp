/*
 * Converts ledger records between stored bytes and structs, writes the text of a chart file and
 * reads a whole ledger folder. Each encoder and its decoder use the same byte offsets through
 * RecordView, so a change to one must be made in the other. ReadLedger gets raw records from
 * Records and passes them through the decoders, taking the first record of the posting file as the
 * control record.
 */
#include "tests/kit/ledger_records.h"

#include "library/record_view.h"
#include "setup/company_layout.h"

namespace books::testing {

std::vector<std::uint8_t> EncodeAccount(const StoredAccount& a) {
  std::vector<std::uint8_t> record(kStoredAccountLength, 0);
  RecordView view(record);
  // The fields lie end to end: the name fills bytes 0 to 29, two doubles start at 30 and 38, two
  // 16-bit numbers at 46 and 48, a single at 50, and the last text ends before byte 64.
  view.PutText(0, 30, a.name);
  view.PutDouble(30, a.brought_forward);
  view.PutDouble(38, a.balance);
  view.PutInt16(46, a.first_posting);
  view.PutInt16(48, a.last_posting);
  view.PutSingle(50, a.rate);
  view.PutText(54, 10, a.spare);
  return record;
}

StoredAccount DecodeAccount(std::vector<std::uint8_t> record) {
  RecordView view(record);
  return StoredAccount{view.Text(0, 30), view.Double(30), view.Double(38),
                       view.Int16(46),   view.Int16(48),  view.Single(50),
                       view.Text(54, 10)};
}

std::vector<std::uint8_t> EncodePosting(const StoredPosting& p) {
  std::vector<std::uint8_t> record(kStoredPostingLength, 0);
  RecordView view(record);
  view.PutSingle(0, p.date);
  view.PutText(4, 6, p.reference);
  view.PutDouble(10, p.amount);
  view.PutDouble(18, p.running_balance);
  // Bytes 26 and 27 have no field in StoredPosting and DecodePosting passes over them, so decoding
  // and encoding a record does not carry over what a file held there.
  view.PutText(26, 2, "");
  view.PutInt16(28, p.previous_posting);
  view.PutInt16(30, p.next_posting);
  return record;
}

StoredPosting DecodePosting(std::vector<std::uint8_t> record) {
  RecordView view(record);
  return StoredPosting{view.Single(0),  view.Text(4, 6), view.Double(10),
                       view.Double(18), view.Int16(28),  view.Int16(30)};
}

std::vector<std::uint8_t> EncodeControl(const StoredControl& c) {
  // The control record shares the posting file and so has a posting's length, though its four
  // numbers fill only bytes 0 to 7. The rest is blanks, not zeros as in the other encoders.
  std::vector<std::uint8_t> record(kStoredPostingLength, ' ');
  RecordView view(record);
  view.PutInt16(0, c.reserved_0);
  view.PutInt16(2, c.reserved_2);
  view.PutInt16(4, c.last_record);
  view.PutInt16(6, c.reserved_6);
  return record;
}

StoredControl DecodeControl(std::vector<std::uint8_t> record) {
  RecordView view(record);
  return StoredControl{view.Int16(0), view.Int16(2), view.Int16(4),
                       view.Int16(6)};
}

std::string ChartText(const std::vector<ChartEntry>& categories,
                      const std::vector<std::string>& account_codes,
                      const ChartLayout& layout) {
  // The first line counts the categories, not the account codes; one line for each category
  // follows, with only code and title in quotes.
  std::string chart = std::to_string(categories.size()) + layout.line_end;
  for (const ChartEntry& c : categories)
    chart += "\"" + c.code + "\",\"" + c.title + "\"," +
             std::to_string(c.first) + "," + std::to_string(c.last) +
             layout.line_end;
  if (layout.code_per_line) {
    for (const std::string& code : account_codes)
      chart += "\"" + code + "\"" + layout.line_end;
    return chart;
  }
  // Otherwise all codes share one line, with a comma before each but the first. An empty list
  // still gives its line end.
  for (std::size_t n = 0; n < account_codes.size(); ++n)
    chart += (n > 0 ? ",\"" : "\"") + account_codes[n] + "\"";
  chart += layout.line_end;
  return chart;
}

StoredLedger ReadLedger(const std::string& folder) {
  StoredLedger ledger;
  for (auto& record :
       Records(folder + "/" + kAccountFileName, kStoredAccountLength))
    ledger.accounts.push_back(DecodeAccount(record));
  auto postings =
      Records(folder + "/" + kPostingFileName, kStoredPostingLength);
  // Without a control record there is nothing to decode, so the ledger goes back with its accounts
  // alone.
  if (postings.empty()) return ledger;
  ledger.last_record = DecodeControl(postings[0]).last_record;
  // Index 0 was the control record, so the posting in record n lands at postings[n - 2]. Records
  // beyond last_record are read too; a caller that wants only those in use must stop there itself.
  for (std::size_t r = 1; r < postings.size(); ++r)
    ledger.postings.push_back(DecodePosting(postings[r]));
  return ledger;
}

}  // namespace books::testing
