// Whether the year-end work file can finish the run: read whole, written
// for this ledger and for this mode. Checked before anything is changed.
#pragma once

#include <string>

#include "nominal/year_end.h"

namespace books {

struct WorkFileNeeds {
  bool draft = true;
  int account_count = 0;
  int last_record = 0;  // of the posting file as it stands now
};

// Why the work file read cannot be used, or empty when it can.
std::string WorkFileProblem(const YearEndRead& read,
                            const WorkFileNeeds& needs);

}  // namespace books
