// The reading and writing of texts and numbers in the fields of a record
// buffer, each field given by its byte offset and width. Several views may
// lie over the same buffer; they all see the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace books {

enum class Align { kLeft, kRight };

// Reads and writes fields of a buffer by byte offset.
class RecordView {
 public:
  explicit RecordView(std::vector<std::uint8_t>& buffer) : buffer_(buffer) {}

  // The field's bytes as text, padding included.
  std::string Text(int offset, int width) const;
  // Puts `text` into the field, padded with blanks (left-aligned: on the
  // right; right-aligned: on the left) and cut to the width.
  void PutText(int offset, int width, const std::string& text,
               Align align = Align::kLeft);

  std::int16_t Int16(int offset) const;
  void PutInt16(int offset, std::int16_t value);
  float Single(int offset) const;
  void PutSingle(int offset, double value);
  double Double(int offset) const;
  void PutDouble(int offset, double value);

 private:
  void Check(int offset, int width) const;
  std::vector<std::uint8_t>& buffer_;
};

}  // namespace books
