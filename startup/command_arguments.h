// The arguments of one `acct` command, read by the flags and positions its
// row of the command table names: the one parser of every command, so each
// refuses a bad command line in the same words.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/outcome.h"

namespace books {

struct Command;

// What an argument or a flag's value is: how the completion offers it and
// how a missing value is named.
enum class ValueKind {
  kNone,     // a flag on its own
  kFile,     // any file
  kSession,  // a session file (*.session)
  kCsv,      // a CSV file (*.csv)
  kArchive,  // a backup archive (*.tar.gz, *.tgz)
  kFolder,   // a folder
  kProgram,  // a program name
  kCommand,  // an `acct` command
  kShell,    // a shell the completion is written for
  kName,     // free text: nothing to offer
  kDate,     // a date: nothing to offer
  kAmount,   // an amount: nothing to offer
};

struct CommandFlag {
  const char* name;  // "--output"
  ValueKind value = ValueKind::kNone;
  const char* value_name = "";  // "FILE", for a flag with a value
};

struct CommandArgument {
  const char* name;  // "SESSIONFILE"
  ValueKind kind;
  // The refusal when it is not given ("the session file is missing"); null
  // for an argument that may be left out.
  const char* missing = nullptr;
};

class CommandArguments {
 public:
  CommandArguments(const Command& command) : command_(&command) {}

  const Command& command() const { return *command_; }
  const std::vector<std::string>& positional() const { return positional_; }
  // The n-th positional argument, or empty when it was left out.
  std::string Positional(std::size_t n) const;
  bool Has(const std::string& flag) const;
  // A flag's value, the last given; nothing when the flag was not given.
  std::optional<std::string> Value(const std::string& flag) const;

  // Says "acct: COMPLAINT" and the command's usage on `errors`; returns
  // the exit status of a bad command line.
  int Refuse(std::ostream& errors, const std::string& complaint) const;

  void AddPositional(std::string value) {
    positional_.push_back(std::move(value));
  }
  void AddFlag(const std::string& flag) { flags_.insert(flag); }
  void AddValue(const std::string& flag, std::string value) {
    flags_.insert(flag);
    values_[flag] = std::move(value);
  }

 private:
  const Command* command_;
  std::vector<std::string> positional_;
  std::set<std::string> flags_;
  std::map<std::string, std::string> values_;
};

// The words of a missing value: "a file" for "--output needs a file".
const char* ValueWords(ValueKind kind);

// The arguments after the command's word, read by its row, or the words
// that refuse them: an unknown option, a flag without its value, a
// positional argument missing or one too many.
Outcome<CommandArguments> ParseArguments(const Command& command,
                                         std::span<const std::string> args);

}  // namespace books
