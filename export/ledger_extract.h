// What an export needs of the nominal ledger, read without changing a
// byte: every account with its balances, and every posting since the last
// month end with the account whose chain holds it, in record order.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/session_context.h"
#include "nominal/soundness.h"
#include "storage/file_system.h"

namespace books {

struct ExtractedAccount {
  int number = 0;
  std::string name;  // the 30 stored bytes
  double brought_forward = 0;
  double balance = 0;
};

struct ExtractedPosting {
  int record = 0;         // record number in the posting file
  int account = 0;        // the account whose chain holds it
  float date = 0;         // YYMMDD
  std::string reference;  // the 6 stored bytes
  double amount = 0;      // debit positive
  double running_balance = 0;
};

struct LedgerExtract {
  std::vector<ExtractedAccount> accounts;  // account n at [n - 1]
  std::vector<ExtractedPosting> postings;  // ascending record numbers
};

struct ExtractResult {
  // Amounts that do not add up: the export goes on, and says so.
  std::vector<std::string> warnings;
  LedgerExtract ledger;
};

// Why the amounts of `ledger` cannot be written as pence: an amount that is
// not one money can hold (see kLargestAmount), or amounts that together
// are more than a sum of pence can hold. Empty when every amount and every
// sum of them can be written. The formats refuse such a ledger rather than
// write a number that is not the books'.
std::string BeyondMoney(const LedgerExtract& ledger);

// Reads the account and posting files named by `session` without opening
// either for writing. Files that cannot be read and chains or a control
// record that are damaged are refused with the first problem: the books
// are never guessed at. Records between 2 and last_record that no chain
// holds (left by a month end that stopped part way) belong to no account
// any more and are left out. A committed update that a stopped program
// left in its journal is read as its recovery will write it.
Outcome<ExtractResult> ExtractLedger(FileSystem& disk,
                                     const SessionContext& session);

// The same judgement and extract of files already read.
Outcome<ExtractResult> ExtractFromImage(const LedgerImage& image);

}  // namespace books
