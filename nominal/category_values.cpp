/*
 * Splits the text of a category file into values, one for each call, keeping its place in at_.
 * Commas and line ends both close a value, so the layout of lines carries no meaning. NextNumber
 * takes its text from NextText and moves the same position on.
 */
#include "nominal/category_values.h"

#include <cctype>

namespace books {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

void CategoryValueReader::SkipLeadingBlanks() {
  while (at_ < content_.size() &&
         (IsBlank(content_[at_]) || IsLineEnd(content_[at_])))
    ++at_;
}

// Moves past the comma or line end that closes the value just read.
void CategoryValueReader::SkipPastDelimiter() {
  while (at_ < content_.size() && content_[at_] != ',' &&
         !IsLineEnd(content_[at_]))
    ++at_;
  // Steps over one character only; the second half of a CR LF pair is left for SkipLeadingBlanks.
  if (at_ < content_.size()) ++at_;
}

std::optional<std::string> CategoryValueReader::NextText() {
  SkipLeadingBlanks();
  // A file ending with a control-Z (as older editors leave it) has ended.
  if (at_ >= content_.size() || content_[at_] == '\x1a') return std::nullopt;
  std::string value;
  if (content_[at_] == '"') {
    // An unclosed quote ends with its line.
    const std::size_t close = content_.find_first_of("\"\r\n", at_ + 1);
    // Commas inside quotes belong to the value: "RENT, RATES" is one text.
    const std::size_t end =
        close == std::string::npos ? content_.size() : close;
    value = content_.substr(at_ + 1, end - at_ - 1);
    at_ = end;
    SkipPastDelimiter();
  } else {
    const std::size_t start = at_;
    while (at_ < content_.size() && content_[at_] != ',' &&
           !IsLineEnd(content_[at_]))
      ++at_;
    value = content_.substr(start, at_ - start);
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
    if (at_ < content_.size()) ++at_;
  }
  ++count_;
  return value;
}

std::optional<long> CategoryValueReader::NextNumber(bool& malformed) {
  malformed = false;
  const std::optional<std::string> text = NextText();
  if (!text) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (i < text->size() && ((*text)[i] == '-' || (*text)[i] == '+')) {
    negative = (*text)[i] == '-';
    ++i;
  }
  // At most nine digits are taken, so the value fits even a 32-bit long. An empty text or a lone
  // sign is malformed too, and returns 0 so that an empty result means only the end of the file.
  if (i >= text->size() || text->size() - i > 9) {
    malformed = true;
    return 0;
  }
  long value = 0;
  for (; i < text->size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>((*text)[i]))) {
      malformed = true;
      return 0;
    }
    value = value * 10 + ((*text)[i] - '0');
  }
  return negative ? -value : value;
}

}  // namespace books
