// The least input and output each measured job needs, issued as bare
// system calls: what the program's own path is measured against.
#pragma once

#include <string>
#include <vector>

#include "bench/capacity_company.h"

namespace books::bench {

// The printed bytes of a month end cut into what the program must hand to
// the printer at once: one part per ledger sheet.
std::vector<std::string> SheetParts(const std::string& printed);

// The month end's floor: the account file and the posting file each read
// in one call, every account record and the control record written back
// one call each, every sheet appended to the printer file in one call.
void MonthEndFloor(const CapacityCompany& company,
                   const std::vector<std::string>& sheets);

// The same with one read a record, as the records are used: every account
// and every posting read on its own.
void MonthEndRecordFloor(const CapacityCompany& company,
                         const std::vector<std::string>& sheets);

// The least the month end's files need: both files read in one call each,
// every account record written back in one call and the control record in
// another, and everything printed appended in one call.
void MonthEndTightFloor(const CapacityCompany& company,
                        const std::string& printed);

// The least a draft accounts production run needs: both ledger files read
// in one call each, a work file as large as the account file written and
// removed (the snapshot the run must keep while it works), and everything
// printed appended in one call.
void DraftChainFloor(const CapacityCompany& company,
                     const std::string& printed);

// Posting's floor: for each of `postings` postings spread over the
// accounts as the capacity company spreads them, the account read, the
// account's last posting read and written (when it has one), the new
// posting, the control record and the account written: one call each.
void PostingFloor(const CapacityCompany& company, long postings);

// A floor by counts, for a job whose records are too many kinds to list:
// `reads` bare reads and `writes` bare writes of account records, spread
// over the account file, and one write of `printed` to the printer file.
void CountedFloor(const CapacityCompany& company, long reads, long writes,
                  const std::string& printed);

}  // namespace books::bench
