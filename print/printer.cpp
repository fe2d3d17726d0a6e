#include "print/printer.h"

#include <algorithm>
#include <string_view>

namespace books {

std::vector<std::string> MemoryPrinter::Lines() const {
  std::vector<std::string> lines;
  std::string current;
  for (char c : output_) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

void PageCounter::Add(const std::string& text) {
  if (text.empty()) return;
  printed_ = true;
  if (new_page_.empty()) {
    text_before_new_page_ = true;
    return;
  }
  // A text is scanned where it is; only one that follows a text ending in
  // part of a new-page text is joined to that part first.
  std::string joined;
  std::string_view all = text;
  if (!tail_.empty()) {
    joined = tail_ + text;
    all = joined;
  }
  std::size_t from = 0;
  for (std::size_t at; (at = all.find(new_page_, from)) != std::string::npos;) {
    if (new_pages_ == 0 && at > 0) text_before_new_page_ = true;
    ++new_pages_;
    from = at + new_page_.size();
  }
  // What may still be the start of a new-page text waits for the next text.
  const std::size_t keep = std::min(new_page_.size() - 1, all.size() - from);
  if (new_pages_ == 0 && all.size() - keep > from) text_before_new_page_ = true;
  tail_.assign(all.substr(all.size() - keep));
}

int PageCounter::Pages() const {
  if (!printed_) return 0;
  const int pages = new_pages_ + (text_before_new_page_ ? 1 : 0);
  return pages > 0 ? pages : 1;
}

void PageCounter::Reset() {
  tail_.clear();
  printed_ = false;
  text_before_new_page_ = false;
  new_pages_ = 0;
}

}  // namespace books
