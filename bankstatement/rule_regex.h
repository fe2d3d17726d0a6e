// A matcher's regular expression: POSIX extended (ERE) through the C
// library's <regex.h>, compared without regard to the case of ASCII
// letters, found anywhere in the text, as hledger's CSV rules use them
// (GNU's \b \B \< \> word boundaries included). Back-references are
// refused: ERE has none, and they make matching take exponential time.
#pragma once

#include <memory>
#include <string>

#include "base/outcome.h"

namespace books {

class RuleRegex {
 public:
  // The expression, or why it is not one, in words.
  static Outcome<RuleRegex> Compile(const std::string& pattern);
  // Whether the expression matches somewhere in `text`.
  bool Search(const std::string& text) const;
  const std::string& pattern() const { return pattern_; }

 private:
  struct Compiled;
  RuleRegex(std::string pattern, std::shared_ptr<const Compiled> compiled);
  std::string pattern_;
  std::shared_ptr<const Compiled> compiled_;
  // Most matchers are a word or a start of a line ("tesco", "^AMAZON"):
  // those are found by comparing letters, without the C library copying
  // every text into capitals first. Empty when the expression is more.
  std::string literal_;
  bool anchored_ = false;
};

}  // namespace books
