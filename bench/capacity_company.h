// A company at the ledger's capacity, shared by the benchmarks and the
// tests that compare output at capacity: 500 accounts, a posting file
// filled to its last record number (or, for accounts production, to what
// the chain leaves room for), and the same postings as a plain-text
// journal that other ledger programs read.
#pragma once

#include <string>

namespace books::bench {

inline constexpr int kCapacityAccounts = 500;
// Records 2 to 32767 of the posting file.
inline constexpr long kMonthEndPostings = 32766;

// The postings of the one long account the enquiry is timed on.
inline constexpr long kLongAccountPostings = 32000;

// As many postings as accounts production at 500 accounts leaves room for.
long ChainPostings();

struct CapacityCompany {
  std::string folder;
  std::string session_file;
  std::string printer_file;  // where the session prints
  std::string journal_file;  // the postings as a journal
  std::string account_file;
  std::string posting_file;
};

// The names of a capacity company's files in `folder`.
CapacityCompany CapacityCompanyIn(const std::string& folder);

// Creates the company in `folder` (created when missing; it must not hold a
// company yet) with `postings` postings (even: debit and credit pairs),
// dated March 1987, with the session date 15.03.87. Deterministic: the
// same call always writes the same bytes. Throws FileFault on a failure.
CapacityCompany CreateCapacityCompany(const std::string& folder, long postings);

// A capacity company whose account 1 alone has `postings` postings (a
// debit and a credit of 10.00 in turn, dated 01.03.87, references REF0 to
// REF999 over and over): the enquiry of one long account.
CapacityCompany CreateOneLongAccountCompany(const std::string& folder,
                                            long postings);

// Posts `postings` more postings to the company's ledger, spread over the
// accounts as CreateCapacityCompany spreads them (without the journal).
void PostAsCapacity(const CapacityCompany& company, long postings);
// The same postings as the posting programs make them: inside one update,
// committed whole through the ledger's journal with its syncs.
void PostAsCapacityRun(const CapacityCompany& company, long postings);

// The keys that run the month end with ledger sheets and leave the menus.
std::string MonthEndKeys();
// The keys of a draft accounts production run through the whole chain.
std::string DraftChainKeys();

}  // namespace books::bench
