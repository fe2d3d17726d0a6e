// The nominal ledger as it may lie on a damaged disk: any account and
// posting records, any control record. Decoding must read every byte
// pattern, and the soundness checks that guard each program's start and
// `acct check` must judge every chain (loops, links out of range, links into
// other chains) in bounded time without fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "nominal/record_codec.h"
#include "nominal/soundness.h"

namespace {

books::RecordBytes Slice(const std::uint8_t* data, std::size_t size,
                         std::size_t at, std::size_t length) {
  books::RecordBytes out(length, 0);
  for (std::size_t i = 0; i < length && at + i < size; ++i)
    out[i] = data[at + i];
  return out;
}

// What decoding keeps of a record is stable: encoded and decoded again, the
// record encodes to the same bytes.
template <typename Decode, typename Encode>
void CheckRoundTrip(const books::RecordBytes& record, Decode decode,
                    Encode encode) {
  books::RecordBytes once(record.size(), 0);
  encode(decode(record), once);
  books::RecordBytes twice(record.size(), 0);
  encode(decode(once), twice);
  if (once != twice) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  books::LedgerImage image;
  image.account_path = "NOMACC";
  image.posting_path = "NOMPOST";
  image.account_count = 1 + data[0] % 24;
  const std::size_t accounts_held = 1 + (data[0] / 24) % 24;
  std::size_t at = 1;
  for (std::size_t n = 0; n < accounts_held && at < size; ++n) {
    const books::RecordBytes record =
        Slice(data, size, at, books::kAccountRecordLength);
    CheckRoundTrip(record, books::DecodeAccount, books::EncodeAccount);
    image.accounts.push_back(books::DecodeAccount(record));
    at += books::kAccountRecordLength;
  }
  image.account_bytes =
      static_cast<long>(image.accounts.size()) * books::kAccountRecordLength;
  image.posting_file_exists = at < size;
  if (image.posting_file_exists) {
    const books::RecordBytes control =
        Slice(data, size, at, books::kPostingRecordLength);
    CheckRoundTrip(control, books::DecodeControlRecord,
                   books::EncodeControlRecord);
    image.control = books::DecodeControlRecord(control);
    image.postings.push_back(books::Posting{});
    for (std::size_t p = at + books::kPostingRecordLength; p < size;
         p += books::kPostingRecordLength) {
      const books::RecordBytes record =
          Slice(data, size, p, books::kPostingRecordLength);
      CheckRoundTrip(record, books::DecodePosting, books::EncodePosting);
      image.postings.push_back(books::DecodePosting(record));
    }
    image.posting_bytes = static_cast<long>(size - at);
  }
  for (const books::Finding& finding : books::CheckLedger(image))
    if (finding.Line().empty()) std::abort();
  return 0;
}
