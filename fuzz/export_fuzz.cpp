// The export reads the ledger as a damaged disk may hold it and writes it
// for other tools: any account and posting records, any control record,
// any stored amount (not a number, infinite, 1e38) and any date. The
// extract must refuse damaged books, and whatever it passes the posted
// lines and both formats must write, or refuse with a reason, without a
// fault; the posted lines must hold every posting once, in order, each
// line but the last balanced to the penny.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "export/beancount_format.h"
#include "export/csv_format.h"
#include "export/export_text.h"
#include "export/journal_format.h"
#include "export/ledger_extract.h"
#include "export/posted_lines.h"
#include "nominal/record_codec.h"

namespace {

books::RecordBytes Slice(const std::uint8_t* data, std::size_t size,
                         std::size_t at, std::size_t length) {
  books::RecordBytes out(length, 0);
  for (std::size_t i = 0; i < length && at + i < size; ++i)
    out[i] = data[at + i];
  return out;
}

// The books as records, as the ledger files would hold them.
books::LedgerImage ImageOf(const std::uint8_t* data, std::size_t size) {
  books::LedgerImage image;
  image.account_path = "NOMACC";
  image.posting_path = "NOMPOST";
  image.account_count = 1 + data[1] % 12;
  const std::size_t accounts_held = 1 + (data[1] / 12) % 12;
  std::size_t at = 2;
  for (std::size_t n = 0; n < accounts_held && at < size; ++n) {
    image.accounts.push_back(books::DecodeAccount(
        Slice(data, size, at, books::kAccountRecordLength)));
    at += books::kAccountRecordLength;
  }
  image.account_bytes =
      static_cast<long>(image.accounts.size()) * books::kAccountRecordLength;
  image.posting_file_exists = at < size;
  if (!image.posting_file_exists) return image;
  image.control = books::DecodeControlRecord(
      Slice(data, size, at, books::kPostingRecordLength));
  image.postings.push_back(books::Posting{});
  for (std::size_t p = at + books::kPostingRecordLength; p < size;
       p += books::kPostingRecordLength)
    image.postings.push_back(books::DecodePosting(
        Slice(data, size, p, books::kPostingRecordLength)));
  image.posting_bytes = static_cast<long>(size - at);
  return image;
}

double RawDouble(const std::uint8_t* data, std::size_t size, std::size_t at) {
  std::uint8_t bytes[8] = {};
  for (std::size_t i = 0; i < 8 && at + i < size; ++i) bytes[i] = data[at + i];
  double value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

// An extract as no ledger file could give it: raw IEEE amounts (not a
// number, infinite, subnormal), for the formats' own guards.
books::LedgerExtract RawExtract(const std::uint8_t* data, std::size_t size) {
  books::LedgerExtract ledger;
  const int accounts = 1 + data[1] % 8;
  for (int n = 1; n <= accounts; ++n)
    ledger.accounts.push_back(books::ExtractedAccount{
        n, "ACCOUNT", RawDouble(data, size, 2 + 8 * n), 0});
  for (std::size_t at = 80, record = 2; at < size; at += 20, ++record) {
    books::ExtractedPosting posting;
    posting.record = static_cast<int>(record);
    posting.account = 1 + data[at] % accounts;
    posting.date = static_cast<float>(RawDouble(data, size, at + 1));
    posting.reference = std::string(reinterpret_cast<const char*>(data + at),
                                    std::min<std::size_t>(6, size - at));
    posting.amount = RawDouble(data, size, at + 4);
    posting.running_balance = RawDouble(data, size, at + 12);
    ledger.postings.push_back(posting);
  }
  return ledger;
}

void CheckPostedLines(const std::vector<books::ExtractedPosting>& postings) {
  const std::vector<books::PostedLine> lines = books::PostedLines(postings);
  std::size_t next = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::int64_t sum = 0;
    for (const books::ExtractedPosting* leg : lines[i].legs) {
      if (next >= postings.size() || leg != &postings[next]) std::abort();
      ++next;
      sum += books::Pence(leg->amount);
    }
    if (sum != lines[i].imbalance) std::abort();
    if (i + 1 < lines.size() && sum != 0) std::abort();
  }
  if (next != postings.size()) std::abort();
}

void Format(const books::LedgerExtract& ledger) {
  const bool money = books::BeyondMoney(ledger).empty();
  if (money) CheckPostedLines(ledger.postings);
  const books::Outcome<books::ExportText> journal =
      books::JournalText(ledger, {"FUZZ LTD", "2025-06-15"});
  const books::Outcome<books::ExportText> csv = books::CsvText(ledger);
  const books::Outcome<books::ExportText> beancount =
      books::BeancountText(ledger, {"FUZZ LTD", "2025-06-15"}, {});
  for (const books::Outcome<books::ExportText>* text :
       {&journal, &csv, &beancount}) {
    if (!money && text->ok()) std::abort();
    if (!text->ok() && text->reason().empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 2) return 0;
  if (data[0] % 4 == 0) {
    Format(RawExtract(data, size));
    return 0;
  }
  const books::Outcome<books::ExtractResult> extract =
      books::ExtractFromImage(ImageOf(data, size));
  if (!extract.ok()) {
    if (extract.reason().empty()) std::abort();
    return 0;
  }
  // What the checks pass is money, amount by amount.
  const books::LedgerExtract& ledger = extract.value().ledger;
  const std::string beyond = books::BeyondMoney(ledger);
  if (!beyond.empty() && beyond.find("together") == std::string::npos)
    std::abort();
  Format(ledger);
  return 0;
}
