// The manual page against the command table the program runs from: the
// synopsis names every command with exactly its flags, and each command and
// flag is described, so the page cannot drift from what acct does.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "startup/command_table.h"
#include "tests/kit/file_bytes.h"

namespace books::testing {
namespace {

// roff's "\-" is a minus sign: the flags are written with it.
std::string Unescaped(std::string text) {
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;)
    text.replace(at, 2, "-");
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of the section headed `name`, up to the next section.
std::vector<std::string> Section(const std::vector<std::string>& page,
                                 const std::string& name) {
  std::vector<std::string> lines;
  bool in = false;
  for (const std::string& line : page) {
    if (line.rfind(".SH ", 0) == 0)
      in = line == ".SH " + name;
    else if (in)
      lines.push_back(line);
  }
  return lines;
}

// The first word a roff line sets in type: ".BI \"backup \\-\\-verify \"" is
// "backup".
std::string FirstWord(const std::string& line) {
  static const std::regex kSet(R"(^\.(B|BI|BR|I|IR)\s+"?([^\s"]+))");
  std::smatch match;
  return std::regex_search(line, match, kSet) ? Unescaped(match[2].str())
                                              : std::string();
}

std::set<std::string> Flags(const std::string& text) {
  static const std::regex kFlag(R"(--[a-z][a-z-]*)");
  std::set<std::string> flags;
  const std::string plain = Unescaped(text);
  for (auto it = std::sregex_iterator(plain.begin(), plain.end(), kFlag);
       it != std::sregex_iterator(); ++it)
    flags.insert(it->str());
  return flags;
}

class ManualPage : public ::testing::Test {
 protected:
  const std::vector<std::string> page =
      Lines(ReadBytes(std::string(ACCT_SOURCE_DIR) + "/docs/acct.1"));
};

TEST_F(ManualPage, SynopsisNamesEveryCommandWithExactlyItsFlags) {
  std::map<std::string, std::set<std::string>> synopsis;
  std::string command;
  std::string block;
  for (const std::string& line : Section(page, "SYNOPSIS")) {
    if (line == ".SY acct") {
      command.clear();
      block.clear();
    } else if (line == ".YS") {
      std::set<std::string>& flags = synopsis[command];
      for (const std::string& flag : Flags(block))
        if (flag != command) flags.insert(flag);
    } else {
      if (command.empty()) command = FirstWord(line);
      block += line + "\n";
    }
  }
  std::map<std::string, std::set<std::string>> table;
  for (const Command& row : CommandTable()) {
    std::set<std::string>& flags = table[row.word];
    for (const CommandFlag& flag : row.flags) flags.insert(flag.name);
  }
  EXPECT_EQ(synopsis, table);
}

TEST_F(ManualPage, DescribesEveryCommandAndFlag) {
  const std::vector<std::string> commands = Section(page, "COMMANDS");
  std::set<std::string> headed;
  for (std::size_t i = 0; i + 1 < commands.size(); ++i)
    if (commands[i] == ".TP") headed.insert(FirstWord(commands[i + 1]));
  std::string described;
  for (const char* section : {"COMMANDS", "OPTIONS"})
    for (const std::string& line : Section(page, section))
      described += Unescaped(line) + "\n";
  const std::set<std::string> flags = Flags(described);
  for (const Command& row : CommandTable()) {
    EXPECT_TRUE(headed.count(row.word)) << row.word << " has no entry";
    for (const char* alias : row.aliases)
      EXPECT_NE(described.find(alias), std::string::npos) << alias;
    for (const CommandFlag& flag : row.flags)
      EXPECT_TRUE(flags.count(flag.name))
          << row.word << " " << flag.name << " is not described";
  }
}

}  // namespace
}  // namespace books::testing
