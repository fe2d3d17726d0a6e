// The one parser of the command lines, on the commands' own rows, and the
// rows themselves: each word names one command, and each usage names every
// flag its row takes, so `acct --help` never hides one.
#include "startup/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace books::testing {
namespace {

// One row of the table: the arguments as the shell would split them, and the exact reason
// expected.
struct Parse {
  std::string command;
  std::vector<std::string> args;
  std::string refused;  // empty when the arguments are taken
};

// GoogleTest finds this by the type's namespace, so it must stay beside Parse; a failing row then
// prints as its command line.
void PrintTo(const Parse& parse, std::ostream* out) {
  *out << parse.command;
  for (const std::string& arg : parse.args) *out << " " << arg;
}

class ParseArgumentsTest : public ::testing::TestWithParam<Parse> {};

// Taken and refused rows share one comparison, since a parse that succeeds has an empty reason.
TEST_P(ParseArgumentsTest, TakesOrRefusesInTheCommandsWords) {
  const Command* command = FindCommand(GetParam().command);
  // The assertion ends the test here, before the null pointer could be dereferenced below.
  ASSERT_NE(command, nullptr);
  const Outcome<CommandArguments> parsed =
      ParseArguments(*command, GetParam().args);
  EXPECT_EQ(parsed.reason(), GetParam().refused);
}

// A flag that takes a value swallows the next word whatever it looks like: in "new --name --demo"
// the name is "--demo", so the complaint is about the missing folder. In the same way "r" belongs
// to --rules and does not count as the statement.
const Parse kParses[] = {
    {"start", {"s.session", "LGPOST", "--keys", "k", "--log", "l"}, ""},
    {"start", {"s.session", "--keys"}, "--keys needs a file"},
    {"start", {}, "the session file is missing"},
    {"start", {"a", "b", "c"}, "too many arguments"},
    {"start", {"a", "--colour"}, "unknown option --colour"},
    {"new", {"--name"}, "--name needs a name"},
    {"new", {"--name", "--demo"}, "the folder DIR is missing"},
    {"export", {"-", "--as-at"}, "--as-at needs a date"},
    {"demo", {"extra"}, "demo takes no argument extra"},
    {"backup", {"--verify"}, "--verify needs an archive"},
    {"backup", {"--verify", "a.tar.gz"}, ""},
    {"restore", {"a.tar.gz"}, "the folder DIR is missing"},
    {"stock-import", {"s"}, "the movements file is missing"},
    {"import", {"s", "--rules", "r"}, "the statement is missing"},
    {"completion", {}, "name the shell: bash"},
    {"-h", {"export"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Commands, ParseArgumentsTest,
                         ::testing::ValuesIn(kParses));

// "--output" comes twice, with "a" and then "-", and the later value stands.
TEST(ParseArguments, KeepsValuesAndTheLastOfARepeatedFlag) {
  const Outcome<CommandArguments> parsed =
      ParseArguments(*FindCommand("export"),
                     std::vector<std::string>{"--output", "a", "s.session",
                                              "--csv", "--output", "-"});
  ASSERT_TRUE(parsed.ok()) << parsed.reason();
  // The session file stands between two flags and is still positional, while the values "a" and
  // "-" are not.
  EXPECT_EQ(parsed.value().positional(), std::vector<std::string>{"s.session"});
  EXPECT_TRUE(parsed.value().Has("--csv"));
  EXPECT_FALSE(parsed.value().Has("--journal"));
  EXPECT_EQ(parsed.value().Value("--output"), "-");
  // An absent flag gives no value at all, which differs from an empty one.
  EXPECT_EQ(parsed.value().Value("--as-at"), std::nullopt);
}

TEST(CommandTable, EachWordNamesOneCommandWhoseUsageNamesEveryFlag) {
  // One set serves the whole table, so an alias equal to another command's word or alias fails
  // too.
  std::set<std::string> words;
  for (const Command& command : CommandTable()) {
    SCOPED_TRACE(command.word);
    EXPECT_TRUE(words.insert(command.word).second);
    for (const char* alias : command.aliases)
      EXPECT_TRUE(words.insert(alias).second) << alias;
    const std::string usage = command.usage;
    // Searching backwards from position 0 can match only at the start, so this is a test of the
    // prefix.
    EXPECT_EQ(usage.rfind(std::string("usage: acct ") + command.word, 0), 0u)
        << usage;
    EXPECT_EQ(usage.back(), '\n');
    for (const CommandFlag& flag : command.flags) {
      EXPECT_NE(usage.find(flag.name), std::string::npos) << flag.name;
      if (flag.value != ValueKind::kNone) {
        // The flag and its value's name must stand together, one space apart; finding each
        // somewhere in the usage is not enough.
        EXPECT_NE(usage.find(std::string(flag.name) + " " + flag.value_name),
                  std::string::npos)
            << flag.name;
      }
    }
    for (const CommandArgument& argument : command.arguments)
      EXPECT_NE(usage.find(argument.name), std::string::npos) << argument.name;
  }
  EXPECT_EQ(FindCommand("frobnicate"), nullptr);
}

}  // namespace
}  // namespace books::testing
