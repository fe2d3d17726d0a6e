// The `acct` command line: the command named by the first word, found in
// the command table, its arguments parsed by its row.
#pragma once

#include <iosfwd>

#include "startup/command_arguments.h"

namespace books {

// Runs the command line and returns the process exit status.
int RunCommandLine(int argc, char** argv);

// `acct --help [COMMAND]`: every command's usage and what it does, or one
// command's.
int RunHelpCommand(const CommandArguments& arguments, std::ostream& out,
                   std::ostream& errors);
// `acct --version`.
int RunVersionCommand(const CommandArguments& arguments, std::ostream& out,
                      std::ostream& errors);
// `acct completion bash`: the completion script made from the table.
int RunCompletionCommand(const CommandArguments& arguments, std::ostream& out,
                         std::ostream& errors);

}  // namespace books
