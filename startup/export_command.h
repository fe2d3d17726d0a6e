// `acct export`: the nominal ledger for other tools (a journal, CSV or
// Beancount), or the stock files (movements, valuation, parts).
#pragma once

#include <iosfwd>

#include "startup/command_arguments.h"

namespace books {

int RunExportCommand(const CommandArguments& arguments, std::ostream& out,
                     std::ostream& errors);

}  // namespace books
