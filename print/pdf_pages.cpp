/*
 * Turns raw printer text into pages of lines and, in step with them, into records from which a
 * later session can rebuild those pages. Add gathers text in partial_ until a line break arrives,
 * TakeLine strips the control texts, and PutLine stores the line in both pages_ and unsaved_. Load
 * replays saved records and belongs before the first Add, because it replaces pages_ but leaves
 * unsaved_ as it is.
 */
#include "print/pdf_pages.h"

namespace books {

const char kPageRecordHeading[] = "acct printed pages 1\n";

PageBuilder::PageBuilder(const PrinterTexts& texts) : texts_(texts) {}

bool PageBuilder::Load(const std::string& record) {
  pages_.clear();
  valid_length_ = 0;
  // No record yet is accepted; the valid length stays 0, which tells PdfPrinter to write the
  // heading first.
  if (record.empty()) return true;
  const std::string heading = kPageRecordHeading;
  if (record.compare(0, heading.size(), heading) != 0) return false;
  std::size_t at = heading.size();
  valid_length_ = at;
  // Only lines that have their line break are taken. After the 21-byte heading, the lines "P" and
  // "Lab" and an unended "Lc" give a valid length of 27.
  for (std::size_t end; (end = record.find('\n', at)) != std::string::npos;
       at = end + 1) {
    const char kind = end > at ? record[at] : '\0';
    if (kind == 'P') {
      pages_.emplace_back();
    } else if (kind == 'L' && !pages_.empty()) {
      pages_.back().push_back(record.substr(at + 1, end - at - 1));
    } else {
      return false;
    }
    valid_length_ = end + 1;
  }
  new_page_due_ = true;
  return true;
}

bool PageBuilder::At(const std::string& raw, std::size_t i,
                     const std::string& text) const {
  // An empty text would match everywhere and move TakeLine on by nothing, so its loop would never
  // end.
  return !text.empty() && raw.compare(i, text.size(), text) == 0;
}

void PageBuilder::Add(const std::string& text) {
  if (text.empty()) return;
  run_printed_ = true;
  partial_ += text;
  std::size_t start = 0;
  for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos;
       start = end + 1) {
    TakeLine(partial_.substr(start, end - start), true);
  }
  // The unended rest waits here for the next Add or for EndRun.
  partial_.erase(0, start);
}

int PageBuilder::EndRun() {
  if (!partial_.empty()) {
    TakeLine(partial_, false);
    partial_.clear();
  }
  const int pages = run_pages_;
  new_page_due_ = true;
  run_printed_ = false;
  run_pages_ = 0;
  return pages;
}

// One line as sent (without its line break, `ended` when it had one; a run
// may end on a line begun but not ended): new-page texts break it onto
// the next page, enlarged-print texts become marks, and other control
// characters, which draw nothing on paper, are left out.
void PageBuilder::TakeLine(const std::string& raw, bool ended) {
  std::string line;
  bool content = false;
  for (std::size_t i = 0; i < raw.size();) {
    if (At(raw, i, texts_.new_page)) {
      if (content) PutLine(line);
      line.clear();
      content = false;
      new_page_due_ = true;
      i += texts_.new_page.size();
    } else if (At(raw, i, texts_.wide_on)) {
      line += kWideOn;
      i += texts_.wide_on.size();
    } else if (At(raw, i, texts_.wide_off)) {
      line += kWideOff;
      i += texts_.wide_off.size();
    } else {
      const auto byte = static_cast<unsigned char>(raw[i++]);
      if (byte >= 0x20 && byte != 0x7f) {
        line += static_cast<char>(byte);
        content = true;
      }
    }
  }
  // An ended blank line still takes up a line of the page; an unended rest with nothing to draw is
  // dropped.
  if (ended || content) PutLine(line);
}

void PageBuilder::PutLine(const std::string& line) {
  // A page is made only when a line needs it, so a new-page text at the end of a run leaves no
  // blank page.
  if (new_page_due_ || pages_.empty() ||
      static_cast<int>(pages_.back().size()) >= kLinesPerPdfPage) {
    pages_.emplace_back();
    unsaved_ += "P\n";
    ++run_pages_;
    new_page_due_ = false;
  }
  pages_.back().push_back(line);
  unsaved_ += "L" + line + "\n";
}

std::string PageBuilder::TakeUnsaved() {
  std::string records;
  records.swap(unsaved_);
  return records;
}

}  // namespace books
