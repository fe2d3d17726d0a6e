/*
 * Turns the process's arguments into one call through the command table: the first word picks a
 * row, the row parses the rest, and the row's function gets the result with the two standard
 * streams. An empty command line, an unknown word or arguments that do not parse end with
 * kExitUsage before a command runs. Help, version and completion are rows of the same table, and
 * help and completion read that table back to make their output.
 */
#include "startup/command_line.h"

#include <iostream>
#include <string>
#include <vector>

#include "library/program_names.h"
#include "library/runtime.h"
#include "startup/all_programs.h"
#include "startup/bash_completion.h"
#include "startup/command_table.h"

namespace books {

namespace {

void PrintCommand(const Command& command, std::ostream& out) {
  out << command.usage << command.help;
}

void PrintHelp(std::ostream& out) {
  out << "acct - stock control and nominal ledger for a small business\n\n";
  for (const Command& command : CommandTable()) PrintCommand(command, out);
}

// The programs a session can start at: the built ones, not the stand-ins.
std::vector<std::string> InstalledPrograms() {
  ProgramRegistry registry;
  RegisterAllPrograms(registry);
  std::vector<std::string> names;
  // Walks the name list, not the registry, so the names come out in the order of kAllProgramNames.
  for (ProgramName name : kAllProgramNames)
    if (registry.Installed(name.str())) names.push_back(name.str());
  return names;
}

}  // namespace

int RunHelpCommand(const CommandArguments& arguments, std::ostream& out,
                   std::ostream& errors) {
  if (arguments.positional().empty()) {
    PrintHelp(out);
    return kExitOk;
  }
  // Aliases are found too: `acct --help version` prints the row of --version.
  const Command* command = FindCommand(arguments.Positional(0));
  if (command == nullptr)
    return arguments.Refuse(errors,
                            "no command named " + arguments.Positional(0));
  PrintCommand(*command, out);
  return kExitOk;
}

int RunVersionCommand(const CommandArguments&, std::ostream& out,
                      std::ostream&) {
  out << "acct " << ACCT_VERSION << "\n";
  return kExitOk;
}

int RunCompletionCommand(const CommandArguments& arguments, std::ostream& out,
                         std::ostream& errors) {
  if (arguments.Positional(0) != "bash")
    return arguments.Refuse(errors,
                            "a completion is written for bash only, not " +
                                arguments.Positional(0));
  out << BashCompletion(CommandTable(), InstalledPrograms());
  return kExitOk;
}

int RunCommandLine(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  const Command* command = FindCommand(args[0]);
  if (command == nullptr) {
    std::cerr << "acct: unknown command " << args[0] << " (see acct --help)\n";
    return kExitUsage;
  }
  // `args` is known to hold the command word here, so subspan(1) is in range; for a command given
  // alone it is an empty span.
  const Outcome<CommandArguments> arguments =
      ParseArguments(*command, std::span(args).subspan(1));
  if (!arguments.ok()) {
    std::cerr << "acct: " << arguments.reason() << "\n" << command->usage;
    return kExitUsage;
  }
  return command->run(arguments.value(), std::cout, std::cerr);
}

}  // namespace books
