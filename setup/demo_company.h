// The demonstration company: a trading company at the end of its year, with
// opening balances, twelve months of postings across sales, purchases,
// expenses, bank, VAT, PAYE, fixed assets, stocks, accruals and prepayments,
// and stock items with suppliers and units in several categories.
#pragma once

#include <string>
#include <vector>

#include "setup/calendar_date.h"
#include "setup/company_layout.h"
#include "storage/file_system.h"

namespace books {

inline constexpr char kDemoCompanyName[] = "DEMONSTRATION TRADING LTD";

struct DemoJournalLeg {
  int account = 0;
  double amount = 0;      // debit positive, credit negative
  std::string reference;  // up to 6 characters
};

// One balanced entry: its legs sum to zero.
struct DemoJournal {
  float date = 0;  // YYMMDD
  std::vector<DemoJournalLeg> legs;
};

// One balance at the last year end, in pence (debit positive).
struct DemoOpeningBalance {
  const char* account;  // the account's name in the standard chart
  long long pence;
};

// The balances at the last year end, but for the reserves, which take the
// difference.
const std::vector<DemoOpeningBalance>& DemoOpeningBalances();

// The first day of the demo company's year: the first of the month twelve
// months before `today`'s, so that the twelve months before this one are
// the year so far.
CalendarDate DemoYearStart(const CalendarDate& today);

// Chart, opening balances, stock and suppliers of the demo company; the
// stock's last goods received and issues are dated last month.
CompanyContent DemoCompanyContent(const CalendarDate& today);

// The postings of the demo company's year so far, oldest first; every
// date lies before `today`.
std::vector<DemoJournal> DemoJournals(const AccountChart& chart,
                                      const CalendarDate& today);

// Posts the journals, leg by leg, to the nominal files in `folder` (a
// prefix ending in "/") through the nominal ledger's PostToAccount.
// Every access is reported to `disk`. Throws FileFault when the files
// cannot be read or written.
void PostJournals(FileSystem& disk, const std::string& folder,
                  int account_count, const std::vector<DemoJournal>& journals);

}  // namespace books
