// The values of the account category file, read one by one from the start
// as the chart of accounts writes them: a value ends at a comma or at the
// end of a line; blanks (and the ends of lines) before a value are
// skipped; a value in double quotes ends at its closing quote and may hold
// commas (an unclosed quote ends with its line), and anything between the
// closing quote and the next comma or end of line is ignored. An unquoted value
// loses its trailing blanks.
#pragma once

#include <optional>
#include <string>

namespace books {

class CategoryValueReader {
 public:
  explicit CategoryValueReader(std::string content)
      : content_(std::move(content)) {}

  // The next value, or nothing when the file has ended.
  std::optional<std::string> NextText();
  // The next value as a whole number. Nothing when the file has ended;
  // `malformed` is set when there is a value but it is not a whole number.
  std::optional<long> NextNumber(bool& malformed);
  // Values read so far.
  int Count() const { return count_; }

 private:
  void SkipLeadingBlanks();
  void SkipPastDelimiter();
  std::string content_;
  std::size_t at_ = 0;
  int count_ = 0;
};

}  // namespace books
