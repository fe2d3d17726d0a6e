/*
 * Sorts a command's words by its row of the command table. ParseArguments makes one pass to
 * collect flags, values and positional arguments, then checks the number of positionals, and hands
 * back either a filled CommandArguments or the words of a refusal. Commands then query that
 * object, and use Refuse for combinations the row cannot rule out.
 */
#include "startup/command_arguments.h"

#include <ostream>

#include "library/runtime.h"
#include "startup/command_table.h"

namespace books {

namespace {

// Matches the whole word only, so `--output=x` finds no flag and is refused as an unknown option.
const CommandFlag* FindFlag(const Command& command, const std::string& arg) {
  for (const CommandFlag& flag : command.flags)
    if (arg == flag.name) return &flag;
  return nullptr;
}

// A lone "-" is a name (standard input or output), not an option.
bool LooksLikeOption(const std::string& arg) {
  return arg.size() > 1 && arg[0] == '-';
}

}  // namespace

// A missing argument and one given as an empty string look alike here; positional().size() tells
// them apart.
std::string CommandArguments::Positional(std::size_t n) const {
  return n < positional_.size() ? positional_[n] : std::string();
}

// True for flags with a value as well, since AddValue records the flag in both containers.
bool CommandArguments::Has(const std::string& flag) const {
  return flags_.count(flag) != 0;
}

std::optional<std::string> CommandArguments::Value(
    const std::string& flag) const {
  const auto found = values_.find(flag);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

int CommandArguments::Refuse(std::ostream& errors,
                             const std::string& complaint) const {
  errors << "acct: " << complaint << "\n" << command_->usage;
  return kExitUsage;
}

// There is no default case, so a compiler can warn when a new kind is not handled.
const char* ValueWords(ValueKind kind) {
  switch (kind) {
    case ValueKind::kArchive:
      return "an archive";
    case ValueKind::kFolder:
      return "a folder";
    case ValueKind::kProgram:
      return "a program";
    case ValueKind::kCommand:
      return "a command";
    case ValueKind::kShell:
      return "a shell";
    case ValueKind::kName:
      return "a name";
    case ValueKind::kDate:
      return "a date";
    case ValueKind::kAmount:
      return "an amount";
    case ValueKind::kNone:
    case ValueKind::kFile:
    case ValueKind::kSession:
    case ValueKind::kCsv:
      break;
  }
  return "a file";
}

Outcome<CommandArguments> ParseArguments(const Command& command,
                                         std::span<const std::string> args) {
  CommandArguments parsed(command);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const CommandFlag* flag = FindFlag(command, arg);
    if (flag == nullptr && LooksLikeOption(arg))
      return RefusedWith("unknown option " + arg);
    if (flag == nullptr) {
      parsed.AddPositional(arg);
    } else if (flag->value == ValueKind::kNone) {
      parsed.AddFlag(arg);
    } else if (i + 1 >= args.size()) {
      return RefusedWith(arg + " needs " + ValueWords(flag->value));
    } else {
      // The next word is taken whatever it looks like, so a value may begin with a dash; advancing
      // `i` keeps it from being read again as an argument.
      parsed.AddValue(arg, args[++i]);
    }
  }
  const std::vector<std::string>& given = parsed.positional();
  // Starts at the first place not filled: with one word given for two places, only n = 1 is
  // tested. A null `missing` marks an optional place and is passed over.
  for (std::size_t n = given.size(); n < command.arguments.size(); ++n)
    if (command.arguments[n].missing != nullptr)
      return RefusedWith(command.arguments[n].missing);
  if (given.size() > command.arguments.size()) {
    if (command.arguments.empty())
      return RefusedWith(std::string(command.word) + " takes no argument " +
                         given.front());
    return RefusedWith("too many arguments");
  }
  return parsed;
}

}  // namespace books
