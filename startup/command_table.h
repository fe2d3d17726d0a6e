// The commands of `acct`: one row each, from which the dispatcher, the
// usage text of `acct --help` and the bash completion are all made, so a
// new command or flag is one row and cannot be missing from any of them.
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "startup/command_arguments.h"

namespace books {

// What a command's run is given: the arguments parsed by its row, and the
// two output streams; it returns the process exit status.
using CommandRun = int (*)(const CommandArguments& arguments, std::ostream& out,
                           std::ostream& errors);

struct Command {
  const char* word;
  // Other words that name the command ("-h" for "--help"); not completed.
  std::span<const char* const> aliases;
  // Its usage lines, each "usage: acct ..." or "       acct ..." and ended
  // by a newline.
  const char* usage;
  // What it does, for `acct --help`: lines indented by four blanks.
  const char* help;
  std::span<const CommandFlag> flags;
  std::span<const CommandArgument> arguments;
  CommandRun run;
};

// Every command, in the order `acct --help` lists them.
std::span<const Command> CommandTable();

// The command a word names (its word or an alias), or null.
const Command* FindCommand(const std::string& word);

}  // namespace books
