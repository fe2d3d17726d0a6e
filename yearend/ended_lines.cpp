/*
 * Walks a text line by line, passing records to the caller's function until the end line, and
 * refuses the text if that line is missing or has anything after it.
 */
#include "yearend/ended_lines.h"

namespace books {

Outcome<void> ReadEndedLines(
    const std::string& content, const std::string& cut_short,
    const std::function<Outcome<void>(const std::string& line, int number)>&
        each) {
  std::size_t at = 0;
  int number = 0;
  bool ended = false;
  while (at < content.size()) {
    std::size_t end = content.find('\n', at);
    // The last line may lack its newline: a text that stops right after "END" still counts as
    // whole.
    if (end == std::string::npos) end = content.size();
    const std::string line = content.substr(at, end - at);
    at = end + 1;
    ++number;
    if (ended)
      return RefusedWith("line " + std::to_string(number) +
                         " follows the end line");
    if (line == kEndLine) {
      ended = true;
      continue;
    }
    const Outcome<void> read = each(line, number);
    if (!read.ok()) return read;
  }
  if (!ended) return RefusedWith(cut_short);
  return {};
}

}  // namespace books
