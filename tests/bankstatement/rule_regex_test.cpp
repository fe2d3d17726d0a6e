#include "bankstatement/rule_regex.h"

#include <gtest/gtest.h>

namespace books {
namespace {

// Plain words and starts of lines are matched without the C library; in
// brackets the same expression goes through regexec, and the two agree.
TEST(RuleRegexTest, PlainWordsMatchAsTheCLibraryMatchesThem) {
  const char* patterns[] = {"tesco",    "^TESCO", "shop, ltd",
                            "^2027-01", "a-b_c",  "x"};
  const char* texts[] = {"TESCO STORES", "big tesco", "Shop, Ltd",
                         "2027-01-02",   "a-B_C",     "",
                         "tesc",         "^TESCO",    "\xC3\xA9tesco x"};
  for (const char* pattern : patterns) {
    const RuleRegex plain = RuleRegex::Compile(pattern).value();
    const std::string p = pattern;
    const RuleRegex bracketed =
        RuleRegex::Compile(p[0] == '^' ? "^(" + p.substr(1) + ")"
                                       : "(" + p + ")")
            .value();
    for (const char* text : texts)
      EXPECT_EQ(plain.Search(text), bracketed.Search(text))
          << pattern << " in " << text;
  }
  EXPECT_TRUE(RuleRegex::Compile("tesco").value().Search("My TeScO"));
  EXPECT_FALSE(RuleRegex::Compile("^tesco").value().Search("My TeScO"));
  EXPECT_TRUE(RuleRegex::Compile("\\btesco\\b").value().Search("a tesco b"));
  EXPECT_FALSE(RuleRegex::Compile("\\btesco\\b").value().Search("tescos"));
}

}  // namespace
}  // namespace books
