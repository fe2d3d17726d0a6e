#include "startup/command_line.h"

#include <iostream>
#include <string>
#include <vector>

#include "library/runtime.h"
#include "startup/session_start.h"

#ifndef ACCT_SOURCE_DIR
#define ACCT_SOURCE_DIR "."
#endif

namespace books {

namespace {

const char kUsageStart[] =
    "usage: acct start SESSIONFILE [PROGRAM] [--keys FILE] [--screen FILE] "
    "[--log FILE]\n";
const char kUsageDemo[] = "usage: acct demo\n";

void PrintHelp(std::ostream& out) {
  out << "acct - stock control and nominal ledger for a small business\n\n"
      << kUsageStart
      << "    Starts a session from SESSIONFILE at PROGRAM (default TOPMENU).\n"
      << "    --keys FILE    take the keys from FILE instead of the terminal\n"
      << "                   (one byte per key; Enter 13, backspace 8)\n"
      << "    --screen FILE  write the final screen to FILE\n"
      << "    --log FILE     write one line per event to FILE\n"
      << kUsageDemo << "    Starts the demonstration company in the terminal.\n"
      << "usage: acct --help\n";
}

int Usage(const char* usage, const std::string& complaint) {
  std::cerr << "acct: " << complaint << "\n" << usage;
  return kExitUsage;
}

int Start(const std::vector<std::string>& args) {
  StartOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--keys" || arg == "--screen" || arg == "--log") {
      if (i + 1 >= args.size())
        return Usage(kUsageStart, arg + " needs a file");
      const std::string& value = args[++i];
      if (arg == "--keys") options.keys_file = value;
      if (arg == "--screen") options.screen_file = value;
      if (arg == "--log") options.log_file = value;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(kUsageStart, "unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty())
    return Usage(kUsageStart, "the session file is missing");
  if (positional.size() > 2) return Usage(kUsageStart, "too many arguments");
  options.session_file = positional[0];
  if (positional.size() == 2) options.program = positional[1];
  return StartSession(options);
}

int Demo(const std::vector<std::string>& args) {
  if (!args.empty()) return Usage(kUsageDemo, "demo takes no arguments");
  StartOptions options;
  options.session_file =
      std::string(ACCT_SOURCE_DIR) + "/examples/demo.session";
  return StartSession(options);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp(std::cout);
    return kExitOk;
  }
  if (command == "start") return Start(args);
  if (command == "demo") return Demo(args);
  std::cerr << "acct: unknown command " << command << " (see acct --help)\n";
  return kExitUsage;
}

}  // namespace books
