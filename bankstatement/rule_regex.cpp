#include "bankstatement/rule_regex.h"

#include <regex.h>

namespace books {

struct RuleRegex::Compiled {
  regex_t regex{};
  bool made = false;  // regcomp leaves nothing to free when it fails
  ~Compiled() {
    if (made) regfree(&regex);
  }
};

Outcome<RuleRegex> RuleRegex::Compile(const std::string& pattern) {
  if (pattern.empty()) return RefusedWith("an empty regular expression");
  for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
    if (pattern[i] != '\\') continue;
    if (pattern[i + 1] >= '1' && pattern[i + 1] <= '9')
      return RefusedWith("back-references (\\" +
                         std::string(1, pattern[i + 1]) +
                         ") are not supported in a regular expression");
    ++i;  // an escaped backslash is not the start of another escape
  }
  if (pattern.find('\0') != std::string::npos)
    return RefusedWith("a NUL character in a regular expression");
  auto compiled = std::make_shared<Compiled>();
  const int status = regcomp(&compiled->regex, pattern.c_str(),
                             REG_EXTENDED | REG_ICASE | REG_NOSUB);
  if (status != 0) {
    char said[160];
    regerror(status, &compiled->regex, said, sizeof said);
    return RefusedWith("\"" + pattern + "\" is not a regular expression (" +
                       said + ")");
  }
  compiled->made = true;
  return RuleRegex(pattern, std::move(compiled));
}

bool RuleRegex::Search(const std::string& text) const {
  return regexec(&compiled_->regex, text.c_str(), 0, nullptr, 0) == 0;
}

}  // namespace books
