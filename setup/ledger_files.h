// The nominal account file and the empty nominal posting file of a new
// company.
#pragma once

#include <string>
#include <vector>

#include "setup/chart_of_accounts.h"

namespace books {

// One 64-byte record per account of the chart: its name, the opening
// balance (as both brought forward and balance; 0 where `opening` has no
// entry), no postings, its rate, blank spare.
std::string AccountFileImage(const AccountChart& chart,
                             const std::vector<double>& opening);

// The control record alone, last_record 1.
std::string PostingFileImage();

}  // namespace books
