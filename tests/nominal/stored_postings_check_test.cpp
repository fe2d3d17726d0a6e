// The ledger check over the posting file's stored bytes, each posting
// decoded as its chain reaches it, must find exactly what the check over
// every posting decoded first finds: on sound ledgers and on ledgers
// damaged at random in every field that links or sums a chain.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nominal/record_codec.h"
#include "nominal/soundness.h"

namespace books::testing {
namespace {

// A fixed pseudo-random sequence (64-bit LCG).
class Sequence {
 public:
  std::uint64_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return state_ >> 17;
  }
  int Below(int n) {
    return static_cast<int>(Next() % static_cast<std::uint64_t>(n));
  }

 private:
  std::uint64_t state_ = 870301;
};

// A sound ledger of `accounts` accounts and `postings` postings in pairs
// that balance, every posting linked into its account's chain.
struct StoredLedger {
  LedgerImage image;
  std::string records;  // the posting file's bytes
};

StoredLedger SoundLedger(Sequence& sequence, int accounts, int postings) {
  StoredLedger ledger;
  LedgerImage& image = ledger.image;
  image.account_path = "NOMACC";
  image.posting_path = "NOMPOST";
  image.account_count = accounts;
  image.accounts.resize(static_cast<std::size_t>(accounts));
  for (Account& account : image.accounts) {
    account.brought_forward = sequence.Below(200000) / 100.0 - 1000;
    account.balance = account.brought_forward;
  }
  std::vector<Posting> records(static_cast<std::size_t>(postings) + 1);
  for (int r = 2; r <= postings + 1; ++r) {
    const int n = sequence.Below(accounts);
    Account& account = image.accounts[static_cast<std::size_t>(n)];
    Posting& posting = records[static_cast<std::size_t>(r - 1)];
    posting.date = 870301;
    posting.reference = "REF";
    // Each odd record takes back the even one before it.
    posting.amount = r % 2 == 0
                         ? sequence.Below(100000) / 100.0
                         : -records[static_cast<std::size_t>(r - 2)].amount;
    posting.running_balance = account.balance + posting.amount;
    posting.previous_posting = account.last_posting;
    if (account.first_posting == 0)
      account.first_posting = static_cast<std::int16_t>(r);
    else
      records[static_cast<std::size_t>(account.last_posting - 1)].next_posting =
          static_cast<std::int16_t>(r);
    account.last_posting = static_cast<std::int16_t>(r);
    account.balance = posting.running_balance;
  }
  image.account_bytes = accounts * kAccountRecordLength;
  image.posting_file_exists = true;
  image.control.last_record = static_cast<std::int16_t>(postings + 1);
  RecordBytes record(kPostingRecordLength);
  EncodeControlRecord(image.control, record);
  ledger.records.append(record.begin(), record.end());
  for (std::size_t r = 1; r < records.size(); ++r) {
    EncodePosting(records[r], record);
    ledger.records.append(record.begin(), record.end());
  }
  image.posting_bytes = static_cast<long>(ledger.records.size());
  return ledger;
}

// Damage of one kind at a random place: a byte of a posting's links or
// amounts, an account's chain ends or balance, the control record, the
// file's length.
void Damage(Sequence& sequence, StoredLedger& ledger) {
  LedgerImage& image = ledger.image;
  const int records =
      static_cast<int>(ledger.records.size() / kPostingRecordLength);
  switch (sequence.Below(6)) {
    case 0: {  // a link of a posting
      const int r = 1 + sequence.Below(records - 1);
      const int field = sequence.Below(2) == 0 ? 28 : 30;
      ledger
          .records[static_cast<std::size_t>(r * kPostingRecordLength + field)] =
          static_cast<char>(sequence.Below(records + 3));
      break;
    }
    case 1: {  // a byte of an amount or a running balance
      const int r = 1 + sequence.Below(records - 1);
      ledger.records[static_cast<std::size_t>(r * kPostingRecordLength + 10 +
                                              sequence.Below(16))] ^=
          static_cast<char>(1 << sequence.Below(8));
      break;
    }
    case 2: {  // an account's chain ends
      Account& account = image.accounts[static_cast<std::size_t>(
          sequence.Below(static_cast<int>(image.accounts.size())))];
      (sequence.Below(2) == 0 ? account.first_posting : account.last_posting) =
          static_cast<std::int16_t>(sequence.Below(records + 3) - 1);
      break;
    }
    case 3:  // an account's balance
      image
          .accounts[static_cast<std::size_t>(
              sequence.Below(static_cast<int>(image.accounts.size())))]
          .balance += 1;
      break;
    case 4:  // the last record in use
      image.control.last_record =
          static_cast<std::int16_t>(sequence.Below(records + 4) - 1);
      break;
    case 5: {  // the file cut short, in a record or between two
      const std::size_t cut = static_cast<std::size_t>(
          sequence.Below(static_cast<int>(ledger.records.size()) + 1));
      ledger.records.resize(cut);
      image.posting_bytes = static_cast<long>(cut);
      break;
    }
  }
}

// Every posting decoded, as the other form of the check is given them.
LedgerImage Decoded(const StoredLedger& ledger) {
  LedgerImage image = ledger.image;
  image.postings.clear();
  for (std::size_t at = 0; at + kPostingRecordLength <= ledger.records.size();
       at += kPostingRecordLength)
    image.postings.push_back(DecodePosting(
        RecordBytes(ledger.records.begin() + static_cast<long>(at),
                    ledger.records.begin() +
                        static_cast<long>(at + kPostingRecordLength))));
  return image;
}

std::vector<std::string> Lines(const std::vector<Finding>& findings) {
  std::vector<std::string> lines;
  for (const Finding& f : findings)
    lines.push_back(
        (f.severity == Severity::kDamage ? "damage " : "mismatch ") + f.Line());
  return lines;
}

TEST(StoredPostingsCheckTest, FindsWhatTheCheckOfDecodedPostingsFinds) {
  Sequence sequence;
  int with_findings = 0;
  for (int round = 0; round < 3000; ++round) {
    StoredLedger ledger =
        SoundLedger(sequence, 1 + sequence.Below(12), 2 * sequence.Below(30));
    const int damages = round % 4 == 0 ? 0 : 1 + sequence.Below(3);
    for (int d = 0;
         d < damages && ledger.records.size() >= 2 * kPostingRecordLength; ++d)
      Damage(sequence, ledger);
    const std::vector<std::string> stored =
        Lines(CheckLedger(ledger.image, ledger.records));
    const std::vector<std::string> decoded =
        Lines(CheckLedger(Decoded(ledger)));
    ASSERT_EQ(stored, decoded) << "round " << round;
    if (round % 4 == 0) {
      EXPECT_TRUE(stored.empty()) << "round " << round;
    }
    if (!stored.empty()) ++with_findings;
  }
  // The damage reached the check.
  EXPECT_GT(with_findings, 0);
}

}  // namespace
}  // namespace books::testing
