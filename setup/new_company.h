// `acct new`: creates a complete company in a folder, or nothing at all.
#pragma once

#include <string>

#include "setup/calendar_date.h"
#include "setup/company_layout.h"
#include "storage/file_system.h"

namespace books {

struct SetupOutcome {
  int status = 0;       // 0 done; 2 refused (folder); 5 a write failed
  std::string message;  // what was done or what is wrong
};

// Creates the company's files in `folder`, which is created when missing
// (its parent must exist). Refuses a folder that already holds any of the
// files it would write. Every file is written into a staging folder
// inside `folder` first and moved into place at the end, so a failure
// leaves the folder as it was.
SetupOutcome CreateCompany(const std::string& folder,
                           const CompanyOptions& options,
                           const CalendarDate& today);
// The same through `disk`, which sees every access.
SetupOutcome CreateCompany(FileSystem& disk, const std::string& folder,
                           const CompanyOptions& options,
                           const CalendarDate& today);

}  // namespace books
