// The byte layouts of the nominal ledger's stored records: the 64-byte
// account record and the two 32-byte layouts of the posting file (record 1
// the control record, the others postings). The file operations and the
// soundness checks, which read the files without opening them for
// writing, decode through the same functions.
#pragma once

#include <cstdint>
#include <vector>

#include "nominal/ledger.h"

namespace books {

using RecordBytes = std::vector<std::uint8_t>;

Account DecodeAccount(const RecordBytes& record);
// Every field in its place and the spare field blank; `record` is
// kAccountRecordLength bytes.
void EncodeAccount(const Account& account, RecordBytes& record);

Posting DecodePosting(const RecordBytes& record);
// Decoded from the kPostingRecordLength bytes at `record`.
Posting DecodePostingAt(const std::uint8_t* record);
// The fields of a posting that link it into its account's chain and sum
// the chain.
struct PostingLinks {
  float date = 0;  // YYMMDD, judged by the soundness checks too
  double amount = 0;
  double running_balance = 0;
  std::int16_t previous_posting = 0;
  std::int16_t next_posting = 0;
};
// Decoded from the kPostingRecordLength bytes at `record`.
PostingLinks DecodePostingLinks(const std::uint8_t* record);
void EncodePosting(const Posting& posting, RecordBytes& record);

ControlRecord DecodeControlRecord(const RecordBytes& record);
void EncodeControlRecord(const ControlRecord& control, RecordBytes& record);

}  // namespace books
