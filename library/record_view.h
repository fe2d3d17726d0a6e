// Field layouts over a record buffer: named consecutive slices from byte 1,
// and the reading and writing of texts and numbers in them. Several layouts
// may lie over the same buffer; they all see the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace books {

struct FieldSlice {
  int offset = 0;  // from 0
  int width = 0;
};

class FieldLayout {
 public:
  // Consecutive fields from byte 1 with the given widths.
  FieldLayout(std::initializer_list<std::pair<std::string, int>> fields);
  FieldSlice operator[](const std::string& name) const;
  int Width() const { return total_; }

 private:
  std::vector<std::pair<std::string, FieldSlice>> fields_;
  int total_ = 0;
};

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

  std::string Text(FieldSlice f) const { return Text(f.offset, f.width); }
  void PutText(FieldSlice f, const std::string& text,
               Align align = Align::kLeft) {
    PutText(f.offset, f.width, text, align);
  }

 private:
  void Check(int offset, int width) const;
  std::vector<std::uint8_t>& buffer_;
};

}  // namespace books
