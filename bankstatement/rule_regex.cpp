#include "bankstatement/rule_regex.h"

#include <regex.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace books {
namespace {

// The C library copies a repeated part of an expression once for every
// repetition it may take, so "(a{100}){100}" or "a++++" is compiled into
// millions of nodes. An expression is refused when that copying would
// grow it beyond this many parts: rules match words of a statement line,
// far below it.
constexpr long kMostExpandedParts = 4000;
constexpr long kMostRepetitions = 255;

struct Group {
  long total = 0;  // the parts of the group so far, repetitions expanded
  long last = 0;   // the parts of its last atom, which a repetition copies
  bool repeated = false;  // the last atom has a repetition already
};

// Why the expression would compile too large, or empty when it would not.
std::string TooLarge(const std::string& p) {
  std::vector<Group> groups(1);
  const auto atom = [&](long parts) {
    groups.back().total += parts;
    groups.back().last = parts;
    groups.back().repeated = false;
  };
  const auto repeat = [&](long times) -> std::string {
    Group& group = groups.back();
    if (group.repeated)
      return "a repetition of a repetition (as in a++) is not supported";
    group.total += group.last * (times - 1);
    group.last *= times;
    group.repeated = true;
    return "";
  };
  for (std::size_t i = 0; i < p.size(); ++i) {
    std::string refused;
    const char c = p[i];
    if (c == '\\') {
      ++i;
      atom(1);
    } else if (c == '[') {
      std::size_t end = i + 1;
      if (end < p.size() && p[end] == '^') ++end;
      if (end < p.size() && p[end] == ']') ++end;
      while (end < p.size() && p[end] != ']') {
        if (p[end] == '[' && end + 1 < p.size() &&
            (p[end + 1] == ':' || p[end + 1] == '.' || p[end + 1] == '=')) {
          const std::size_t close =
              p.find(std::string(1, p[end + 1]) + "]", end + 2);
          end = close == std::string::npos ? p.size() : close + 2;
          continue;
        }
        ++end;
      }
      i = end;
      atom(1);
    } else if (c == '(') {
      groups.emplace_back();
    } else if (c == ')' && groups.size() > 1) {
      const long parts = groups.back().total + 1;
      groups.pop_back();
      atom(parts);
    } else if (c == '*' || c == '+' || c == '?') {
      refused = repeat(2);
    } else if (c == '{') {
      std::size_t end = i + 1;
      long least = 0, most = 0;
      while (end < p.size() && p[end] >= '0' && p[end] <= '9' && least < 10000)
        least = least * 10 + (p[end++] - '0');
      most = least;
      if (end < p.size() && p[end] == ',') {
        ++end;
        most = least + 1;
        long bound = 0;
        bool digits = false;
        while (end < p.size() && p[end] >= '0' && p[end] <= '9' &&
               bound < 10000) {
          bound = bound * 10 + (p[end++] - '0');
          digits = true;
        }
        if (digits) most = bound;
      }
      if (std::max(least, most) > kMostRepetitions)
        return "a repetition of more than " + std::to_string(kMostRepetitions) +
               " is not supported";
      i = end;
      refused = repeat(std::max<long>(std::max(least, most), 1));
    } else {
      atom(1);
    }
    if (!refused.empty()) return refused;
    for (const Group& group : groups)
      if (group.total > kMostExpandedParts || group.last > kMostExpandedParts)
        return "the expression is too complex";
  }
  return "";
}

// Whether `c` stands for itself in an ERE.
bool Plain(char c) {
  return std::string_view(".[]()*+?{}|^$\\").find(c) ==
             std::string_view::npos &&
         static_cast<unsigned char>(c) < 0x80;
}

char Folded(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameLetters(const char* a, const char* b, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

}  // namespace

struct RuleRegex::Compiled {
  regex_t regex{};
  bool made = false;  // regcomp leaves nothing to free when it fails
  ~Compiled() {
    if (made) regfree(&regex);
  }
};

RuleRegex::RuleRegex(std::string pattern,
                     std::shared_ptr<const Compiled> compiled)
    : pattern_(std::move(pattern)), compiled_(std::move(compiled)) {
  const bool anchored = !pattern_.empty() && pattern_[0] == '^';
  const std::string rest = pattern_.substr(anchored ? 1 : 0);
  if (!rest.empty() && std::all_of(rest.begin(), rest.end(), Plain)) {
    literal_ = rest;
    anchored_ = anchored;
  }
}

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
  const std::string too_large = TooLarge(pattern);
  if (!too_large.empty())
    return RefusedWith("\"" + pattern + "\": " + too_large);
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
  if (!literal_.empty()) {
    const std::size_t length = literal_.size();
    if (text.size() < length) return false;
    if (anchored_) return SameLetters(text.data(), literal_.data(), length);
    for (std::size_t at = 0; at + length <= text.size(); ++at)
      if (SameLetters(text.data() + at, literal_.data(), length)) return true;
    return false;
  }
  return regexec(&compiled_->regex, text.c_str(), 0, nullptr, 0) == 0;
}

}  // namespace books
