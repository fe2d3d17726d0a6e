// capacity-company DIR [month-end|chain]: writes a company at the ledger's
// capacity into DIR, its posting file filled for the month end (default)
// or with the room accounts production needs left free.
#include <iostream>
#include <string>

#include "bench/capacity_company.h"
#include "platform/file_table.h"

int main(int argc, char** argv) {
  const std::string kind = argc > 2 ? argv[2] : "month-end";
  if (argc < 2 || argc > 3 || (kind != "month-end" && kind != "chain")) {
    std::cerr << "usage: capacity-company DIR [month-end|chain]\n";
    return 2;
  }
  const long postings = kind == "chain" ? books::bench::ChainPostings()
                                        : books::bench::kMonthEndPostings;
  try {
    books::bench::CreateCapacityCompany(argv[1], postings);
  } catch (const books::FileFault& fault) {
    std::cerr << "capacity-company: " << fault.message << "\n";
    return 1;
  }
  std::cout << postings << " postings over " << books::bench::kCapacityAccounts
            << " accounts in " << argv[1] << "\n";
  return 0;
}
