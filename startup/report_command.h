// `acct report`: a report of the books for scripts, on standard output.
#pragma once

#include <iosfwd>

#include "startup/command_arguments.h"

namespace books {

int RunReportCommand(const CommandArguments& arguments, std::ostream& out,
                     std::ostream& errors);

}  // namespace books
