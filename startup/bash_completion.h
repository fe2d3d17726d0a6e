// The bash completion of `acct`, written from the command table: the
// commands, each one's flags, and what each argument and flag value is (a
// session file, an archive, a folder, a program...), so that the
// completion never lags behind the commands.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "startup/command_table.h"

namespace books {

// The script, for `source`; `programs` are the names `acct start` offers.
std::string BashCompletion(std::span<const Command> commands,
                           const std::vector<std::string>& programs);

}  // namespace books
