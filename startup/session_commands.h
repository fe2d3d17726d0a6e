// `acct start`, `acct demo` and `acct new`: a session in the terminal or
// headless, the demonstration company, and a new company.
#pragma once

#include <iosfwd>

#include "startup/command_arguments.h"

namespace books {

int RunStartCommand(const CommandArguments& arguments, std::ostream& out,
                    std::ostream& errors);
int RunDemoCommand(const CommandArguments& arguments, std::ostream& out,
                   std::ostream& errors);
int RunNewCommand(const CommandArguments& arguments, std::ostream& out,
                  std::ostream& errors);

}  // namespace books
