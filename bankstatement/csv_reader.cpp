#include "bankstatement/csv_reader.h"

namespace books {
namespace {

bool Blank(const CsvRecord& record) {
  if (record.fields.size() != 1) return false;
  for (char c : record.fields[0])
    if (c != ' ' && c != '\t') return false;
  return true;
}

class CsvScanner {
 public:
  CsvScanner(std::string_view text, char separator, const std::string& file)
      : text_(text), separator_(separator), file_(file) {}

  Outcome<std::vector<CsvRecord>> Records() {
    std::vector<CsvRecord> records;
    while (at_ < text_.size()) {
      CsvRecord record;
      record.line = line_;
      const Outcome<void> read = ReadRecord(record);
      if (!read.ok()) return RefusedWith(read.reason());
      if (!Blank(record)) records.push_back(std::move(record));
    }
    return records;
  }

 private:
  RefusalReason Fault(int line, const std::string& what) const {
    return RefusedWith(file_ + " line " + std::to_string(line) + ": " + what);
  }

  // Reads one record up to and past its line end (or the end of the text).
  Outcome<void> ReadRecord(CsvRecord& record) {
    for (;;) {
      std::string field;
      if (at_ < text_.size() && text_[at_] == '"') {
        const Outcome<void> quoted = ReadQuoted(field);
        if (!quoted.ok()) return quoted;
      } else {
        while (at_ < text_.size() && text_[at_] != separator_ &&
               text_[at_] != '\n' && !LineEndsAt(at_)) {
          if (text_[at_] == '"')
            return Fault(line_,
                         "a quote inside field " +
                             std::to_string(record.fields.size() + 1) +
                             ", which does not start with one (quote the "
                             "whole field and double the quote)");
          field += text_[at_++];
        }
      }
      record.fields.push_back(std::move(field));
      if (at_ >= text_.size()) return {};
      if (text_[at_] == separator_) {
        ++at_;
        continue;
      }
      SkipLineEnd();
      return {};
    }
  }

  Outcome<void> ReadQuoted(std::string& field) {
    const int opened = line_;
    ++at_;
    for (;;) {
      if (at_ >= text_.size())
        return Fault(opened,
                     "a quoted field that is never closed (a quote is "
                     "missing)");
      const char c = text_[at_++];
      if (c == '"') {
        if (at_ < text_.size() && text_[at_] == '"') {
          field += '"';
          ++at_;
          continue;
        }
        if (at_ < text_.size() && text_[at_] != separator_ &&
            text_[at_] != '\n' && !LineEndsAt(at_))
          return Fault(line_,
                       "text after the closing quote of a field (a quote "
                       "inside a quoted field is written twice)");
        return {};
      }
      if (c == '\n') ++line_;
      field += c;
    }
  }

  bool LineEndsAt(std::size_t at) const {
    return text_[at] == '\r' && at + 1 < text_.size() && text_[at + 1] == '\n';
  }
  void SkipLineEnd() {
    if (text_[at_] == '\r') ++at_;
    ++at_;  // the '\n'
    ++line_;
  }

  std::string_view text_;
  char separator_;
  const std::string& file_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

Outcome<std::vector<CsvRecord>> ReadCsv(std::string_view text, char separator,
                                        const std::string& file) {
  return CsvScanner(text, separator, file).Records();
}

}  // namespace books
