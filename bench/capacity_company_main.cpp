// capacity-company DIR [month-end|chain|one-account]: writes a company at
// the ledger's capacity into DIR, its posting file filled for the month end
// (default), or with the room accounts production needs left free, or with
// account 1's 32 000 postings alone (the enquiry's benchmark).
// capacity-company DIR floor PRINTED: the month end's floor on the company
// in DIR, printing the sheets of PRINTED (a month end's printer file).
// capacity-company DIR tight-floor PRINTED: the least the month end's files
// need (whole-file reads and writes, the print in one piece).
// capacity-company DIR chain-floor PRINTED: a draft accounts production
// run's floor, printing PRINTED (such a run's printer file).
#include <iostream>
#include <string>

#include "bench/capacity_company.h"
#include "bench/floor_io.h"
#include "storage/file_table.h"
#include "storage/text_file.h"

namespace {

int Usage() {
  std::cerr << "usage: capacity-company DIR [month-end|chain|one-account]\n"
               "       capacity-company DIR floor|tight-floor|chain-floor "
               "PRINTED\n";
  return 2;
}

int Create(const std::string& folder, const std::string& kind) {
  if (kind == "one-account") {
    books::bench::CreateOneLongAccountCompany(
        folder, books::bench::kLongAccountPostings);
    std::cout << books::bench::kLongAccountPostings
              << " postings of account 1 in " << folder << "\n";
    return 0;
  }
  const long postings = kind == "chain" ? books::bench::ChainPostings()
                                        : books::bench::kMonthEndPostings;
  books::bench::CreateCapacityCompany(folder, postings);
  std::cout << postings << " postings over " << books::bench::kCapacityAccounts
            << " accounts in " << folder << "\n";
  return 0;
}

int Floor(const std::string& folder, const std::string& kind,
          const std::string& printed_file) {
  const std::optional<std::string> printed = books::ReadTextFile(printed_file);
  if (!printed) {
    std::cerr << "capacity-company: cannot read " << printed_file << "\n";
    return 1;
  }
  const books::bench::CapacityCompany company =
      books::bench::CapacityCompanyIn(folder);
  if (kind == "floor")
    books::bench::MonthEndFloor(company, books::bench::SheetParts(*printed));
  else if (kind == "tight-floor")
    books::bench::MonthEndTightFloor(company, *printed);
  else
    books::bench::DraftChainFloor(company, *printed);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) return Usage();
  const std::string kind = argc > 2 ? argv[2] : "month-end";
  try {
    if ((kind == "floor" || kind == "tight-floor" || kind == "chain-floor") &&
        argc == 4)
      return Floor(argv[1], kind, argv[3]);
    if ((kind == "month-end" || kind == "chain" || kind == "one-account") &&
        argc <= 3)
      return Create(argv[1], kind);
  } catch (const books::FileFault& fault) {
    std::cerr << "capacity-company: " << fault.message << "\n";
    return 1;
  }
  return Usage();
}
