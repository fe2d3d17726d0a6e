/*
 * Cuts a text into records and fields in one forward pass that stops at the first fault.
 * ReadCsvRecords makes a CsvScanner for the call; its Records loop runs ReadRecord, which reads
 * plain fields itself and leaves quoted ones to ReadQuoted. They share one position and one line
 * count, so each must leave the position just past what it consumed. A fault discards the records
 * read before it.
 */
#include "library/csv_records.h"

namespace books {

namespace {

const char* FaultWords(CsvFault::Kind kind) {
  switch (kind) {
    case CsvFault::Kind::kQuoteInField:
      return "a quote inside a field that does not start with one";
    case CsvFault::Kind::kTextAfterQuote:
      return "text after the closing quote of a field";
    case CsvFault::Kind::kQuoteNeverClosed:
      break;
  }
  return "a quoted field that is never closed";
}

class CsvScanner {
 public:
  CsvScanner(std::string_view text, char separator)
      : text_(text), separator_(separator) {}

  Outcome<std::vector<CsvRecord>, CsvFault> Records() {
    std::vector<CsvRecord> records;
    // A line end closing the text starts no further record: "a,b" plus LF gives one record. A
    // blank line gives a record with one empty field.
    while (at_ < text_.size()) {
      CsvRecord record;
      record.line = line_;
      if (const Outcome<void, CsvFault> read = ReadRecord(record); !read.ok())
        return read.refusal();
      records.push_back(std::move(record));
    }
    return records;
  }

 private:
  // Reads one record up to and past its line end (or the end of the text).
  Outcome<void, CsvFault> ReadRecord(CsvRecord& record) {
    for (;;) {
      std::string field;
      const std::size_t number = record.fields.size() + 1;
      if (at_ < text_.size() && text_[at_] == '"') {
        if (const Outcome<void, CsvFault> quoted = ReadQuoted(field, number);
            !quoted.ok())
          return quoted;
      } else {
        while (at_ < text_.size() && !FieldEndsAt(at_)) {
          if (text_[at_] == '"')
            return CsvFault(CsvFault::Kind::kQuoteInField, line_, number);
          field += text_[at_++];
        }
      }
      record.fields.push_back(std::move(field));
      // Tested only after the field is stored, so "a," comes round once more and yields a second,
      // empty field.
      if (at_ >= text_.size()) return {};
      if (text_[at_] == separator_) {
        ++at_;
        continue;
      }
      SkipLineEnd();
      return {};
    }
  }

  Outcome<void, CsvFault> ReadQuoted(std::string& field, std::size_t number) {
    // Line ends inside the quotes move line_ on, so the opening line is kept for the fault.
    const int opened = line_;
    ++at_;
    for (;;) {
      if (at_ >= text_.size())
        return CsvFault(CsvFault::Kind::kQuoteNeverClosed, opened, number);
      const char c = text_[at_++];
      if (c == '"') {
        // A doubled quote stands for one: "a""b" in quotes reads as a"b.
        if (at_ < text_.size() && text_[at_] == '"') {
          field += '"';
          ++at_;
          continue;
        }
        if (at_ < text_.size() && !FieldEndsAt(at_))
          return CsvFault(CsvFault::Kind::kTextAfterQuote, line_, number);
        return {};
      }
      if (c == '\n') ++line_;
      field += c;
    }
  }

  // The caller makes sure that `at` lies inside the text.
  bool FieldEndsAt(std::size_t at) const {
    const char c = text_[at];
    return c == separator_ || c == '\n' || c == '\r';
  }
  // CR LF, LF, or a CR alone.
  void SkipLineEnd() {
    if (text_[at_++] == '\r' && at_ < text_.size() && text_[at_] == '\n') ++at_;
    ++line_;
  }

  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

CsvFault::CsvFault(Kind kind, int line, std::size_t field)
    : reason("line " + std::to_string(line) + ": " + FaultWords(kind)),
      kind(kind),
      line(line),
      field(field) {}

Outcome<std::vector<CsvRecord>, CsvFault> ReadCsvRecords(std::string_view text,
                                                         char separator) {
  return CsvScanner(text, separator).Records();
}

}  // namespace books
