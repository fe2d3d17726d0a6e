// Whether the nominal ledger's files are sound: the control record against
// the file, every account's posting chain, the running balances and the
// balances, records that belong to no account, and the chart's ranges.
// The checks work on records already read, so that a program's start and
// the read-only `acct check` judge the files by the same rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/finding.h"
#include "nominal/ledger.h"

namespace books {

// The nominal account and posting files as they stand on disk.
struct LedgerImage {
  std::string account_path;
  std::string posting_path;
  int account_count = 0;
  long account_bytes = 0;
  std::vector<Account> accounts;  // every whole record, account n at [n-1]
  bool posting_file_exists = false;
  long posting_bytes = 0;  // the file's whole size
  ControlRecord control;   // when the file holds record 1
  // Every whole record read, record r at [r-1]; [0] is the control record's
  // place and unused. At most kMaxPostingRecord records are read.
  std::vector<Posting> postings;
};

// The largest amount, balance or running balance the books may hold: as
// far as a double keeps every penny exact. Anything larger (or not a number
// at all) is damage: no sum or export of it could be trusted.
inline constexpr double kLargestAmount = 90e12;

// Why a stored amount is no amount of money ("is 1.7e+38, more than money
// can hold ..."); empty when it is one.
std::string AmountProblem(double amount);

// Why a stored date number is no date of the form YYMMDD ("is 31.02.25, a
// day that does not exist"); empty when it is one.
std::string DateProblem(float date_number);

// Every problem of the two files, in account and record order. Accounts
// beyond account_count (which no program reads) that have postings or a
// balance are damage: the month end would empty the posting file under
// them. An account
// file with fewer records than account_count is itself a finding; the
// accounts it does hold are still checked.
std::vector<Finding> CheckLedger(const LedgerImage& image);
// The same findings with the posting file given as its stored bytes
// (record r at byte (r - 1) * kPostingRecordLength; image.postings is not
// used): each posting is decoded as its chain reaches it, so that judging
// a full file never holds every posting decoded at once.
std::vector<Finding> CheckLedger(const LedgerImage& image,
                                 std::string_view posting_records);

// The chart's category ranges against account_count: each range must lie
// within 1..account_count with its first account not after its last.
std::vector<Finding> CheckChartRanges(const std::string& chart_path,
                                      const std::vector<Category>& categories,
                                      int account_count);

// Whether account `n`'s chain ends lie where a new posting may be linked
// to them: both 0, or both within 2..last_record. Empty when they do, else
// the problem in words ("its last posting 40 lies ...").
std::string ChainEndProblem(const Account& account, int last_record);

// The first finding of kDamage severity, or nothing.
const Finding* FirstDamage(const std::vector<Finding>& findings);

}  // namespace books
