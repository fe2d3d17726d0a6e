/*
 * Writes the bash completion script as one string. BashCompletion walks the commands once,
 * gathering their words, flag lists and two tables of case patterns, then prints the fixed script
 * text around them. In the script, `_acct` finds the offer word for the place of the cursor and
 * `_acct_offer` turns that word into COMPREPLY. Both sides take their words from kOffers, so they
 * cannot drift apart.
 */
#include "startup/bash_completion.h"

#include <array>
#include <map>
#include <sstream>

namespace books {

namespace {

// How the script offers each kind of value; the kinds it offers nothing
// for (free text, dates, amounts) are left out.
struct Offer {
  ValueKind kind;
  const char* word;    // the argument of _acct_offer
  // Runs inside functions called from `_acct`, whose local `cur` bash lets them see.
  const char* action;  // the bash that fills COMPREPLY from $cur
};

// The patterns given to `_acct_files` are what follows the last dot it tests for: `@(tar.gz|tgz)`
// becomes `*.@(tar.gz|tgz)`. The single quotes keep bash from reading the brackets and bars as
// syntax.
constexpr std::array kOffers = {
    Offer{ValueKind::kFile, "file", "COMPREPLY=($(compgen -f -- \"$cur\"))"},
    Offer{ValueKind::kSession, "session", "_acct_files session"},
    Offer{ValueKind::kCsv, "csv", "_acct_files '@(csv|CSV)'"},
    Offer{ValueKind::kArchive, "archive", "_acct_files '@(tar.gz|tgz)'"},
    Offer{ValueKind::kFolder, "folder",
          "COMPREPLY=($(compgen -d -- \"$cur\"))"},
    Offer{ValueKind::kProgram, "program",
          "COMPREPLY=($(compgen -W \"$_acct_programs\" -- \"$cur\"))"},
    Offer{ValueKind::kCommand, "command",
          "COMPREPLY=($(compgen -W \"$_acct_commands\" -- \"$cur\"))"},
    Offer{ValueKind::kShell, "shell",
          "COMPREPLY=($(compgen -W bash -- \"$cur\"))"},
};

const char* OfferWord(ValueKind kind) {
  for (const Offer& offer : kOffers)
    if (offer.kind == kind) return offer.word;
  // `_acct_offer` has no branch of this name, so COMPREPLY stays empty for such a value.
  return "nothing";
}

std::string Joined(const std::vector<std::string>& words, const char* between) {
  std::string joined;
  for (const std::string& word : words)
    joined += (joined.empty() ? "" : between) + word;
  return joined;
}

// The case patterns of a command: "--help | -h | help".
std::string Names(const Command& command) {
  // Holds the same names as the keys built in BashCompletion, so an alias typed by the user finds
  // its command's flags too.
  std::vector<std::string> names{command.word};
  for (const char* alias : command.aliases) names.push_back(alias);
  return Joined(names, " | ");
}

// Each pattern under the offer its value takes, in the order first met.
using Cases = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Searches in a plain list rather than a map to keep the order first met. Adding `check:0` under
// "session" after `backup:0` gives one entry with both patterns, later written as `backup:0 |
// check:0`.
void AddCase(Cases& cases, const std::string& word,
             const std::string& pattern) {
  for (auto& [offer, patterns] : cases)
    if (offer == word) {
      patterns.push_back(pattern);
      return;
    }
  cases.push_back({word, {pattern}});
}

// `after` lands directly behind the offer word, before the `;;`, so "; return" makes the script
// leave `_acct` once the offer is made.
void WriteCases(std::ostream& out, const Cases& cases, const char* after) {
  for (const auto& [offer, patterns] : cases)
    out << "    " << Joined(patterns, " | ") << ")\n      _acct_offer " << offer
        << after << " ;;\n";
}

}  // namespace

std::string BashCompletion(std::span<const Command> commands,
                           const std::vector<std::string>& programs) {
  std::vector<std::string> words;
  Cases values;                     // command:flag, for a flag's own value
  std::vector<std::string> valued;  // command:flag of every flag with a value
  Cases places;                     // command:place, for a positional argument
  std::ostringstream flags;
  for (const Command& command : commands) {
    // Only the main word is offered when completing a command; the aliases are recognised but not
    // suggested.
    words.push_back(command.word);
    std::vector<std::string> names{command.word};
    for (const char* alias : command.aliases) names.push_back(alias);
    std::vector<std::string> own;
    for (const CommandFlag& flag : command.flags) {
      own.push_back(flag.name);
      // A flag without a value does not claim the next word, so it must stay out of both lists
      // below.
      if (flag.value == ValueKind::kNone) continue;
      for (const std::string& name : names) {
        // The key goes into two lists: `values` completes the word after the flag, and `valued`
        // lets the script skip that word when it counts places.
        AddCase(values, OfferWord(flag.value), name + ":" + flag.name);
        valued.push_back(name + ":" + flag.name);
      }
    }
    // A command without flags gets no branch, and the script's `flags` then stays empty.
    if (!own.empty())
      flags << "      " << Names(command) << ") flags=\"" << Joined(own, " ")
            << "\" ;;\n";
    // Places count from 0, as the script's own `place` does.
    for (std::size_t place = 0; place < command.arguments.size(); ++place)
      for (const std::string& name : names)
        AddCase(places, OfferWord(command.arguments[place].kind),
                name + ":" + std::to_string(place));
  }

  std::ostringstream out;
  out << "# bash completion for acct, written by `acct completion bash` from\n"
         "# acct's own table of commands: the commands, their flags, and the\n"
         "# files each one takes (session files, archives, folders, ...).\n\n"
      << "_acct_commands=\"" << Joined(words, " ") << "\"\n"
      << "_acct_programs=\"" << Joined(programs, " ") << "\"\n\n"
      << "_acct() {\n"
         "  local cur prev command\n"
         "  cur=${COMP_WORDS[COMP_CWORD]}\n"
         "  prev=${COMP_WORDS[COMP_CWORD-1]}\n"
         "  COMPREPLY=()\n"
         "  if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
         "    _acct_offer command\n"
         "    return\n"
         "  fi\n"
         "  command=${COMP_WORDS[1]}\n\n"
         "  # A flag's own value first.\n"
         "  case $command:$prev in\n";
  // The return matters even for kinds with nothing to offer: without it a flag's value would go on
  // to be completed as a flag or a positional argument.
  WriteCases(out, values, "; return");
  // Counting starts at word 2, after `acct` and the command. With --output taking a value, `acct
  // backup --output x.tgz` and the cursor on the next word skips words 2 and 3 and leaves place 0,
  // the first argument. The valued flags must be matched before `*:-*`, which would otherwise take
  // them and let their value count as a place.
  out << "  esac\n\n"
         "  if [[ $cur == -* ]]; then\n"
         "    local flags=\"\"\n"
         "    case $command in\n"
      << flags.str()
      << "    esac\n"
         "    COMPREPLY=($(compgen -W \"$flags\" -- \"$cur\"))\n"
         "    return\n"
         "  fi\n\n"
         "  # The place among the words that are not flags or their values.\n"
         "  local i place=0\n"
         "  for ((i = 2; i < COMP_CWORD; i++)); do\n"
         "    case $command:${COMP_WORDS[i]} in\n"
         "      "
      << Joined(valued, " | ")
      << ") ((i++)) ;;\n"
         "      *:-*) ;;\n"
         "      *) ((place++)) ;;\n"
         "    esac\n"
         "  done\n\n"
         "  case $command:$place in\n";
  WriteCases(out, places, "");
  out << "  esac\n"
         "}\n\n"
         "# Offers the values of one kind for $cur.\n"
         "_acct_offer() {\n"
         "  case $1 in\n";
  for (const Offer& offer : kOffers)
    out << "    " << offer.word << ") " << offer.action << " ;;\n";
  // IFS is set to a newline so that names with blanks stay whole. The closing `return 0` is needed
  // because the folder test before it fails whenever no folder was found.
  out << "  esac\n"
         "}\n\n"
         "# Files ending in one of `pattern`'s extensions, and folders to go "
         "into.\n"
         "_acct_files() {\n"
         "  local pattern=$1 name folders=0\n"
         "  local -a found=()\n"
         "  local IFS=$'\\n'\n"
         "  shopt -s extglob\n"
         "  for name in $(compgen -f -- \"$cur\"); do\n"
         "    if [ -d \"$name\" ]; then\n"
         "      found+=(\"$name/\")\n"
         "      folders=1\n"
         "    elif [[ $name == *.$pattern ]]; then\n"
         "      found+=(\"$name\")\n"
         "    fi\n"
         "  done\n"
         "  COMPREPLY=(\"${found[@]}\")\n"
         "  # A folder is gone into, not ended with a blank.\n"
         "  [ $folders -eq 1 ] && compopt -o nospace 2>/dev/null\n"
         "  return 0\n"
         "}\n\n"
         "complete -F _acct acct\n";
  return out.str();
}

}  // namespace books
