/*
 * Moves texts and numbers between program values and a byte buffer that the view refers to but
 * does not own, so the buffer must outlive the view. Reads and writes pass Check first, which
 * throws before a byte is touched.
 */
#include "library/record_view.h"

#include <algorithm>
#include <stdexcept>

#include "library/number_encoding.h"

namespace books {

void RecordView::Check(int offset, int width) const {
  // The signs are tested on their own: offset -2 with width 4 would add up to 2 and pass the size
  // test.
  if (offset < 0 || width < 0 ||
      static_cast<std::size_t>(offset + width) > buffer_.size()) {
    throw std::out_of_range("field outside the record buffer");
  }
}

std::string RecordView::Text(int offset, int width) const {
  Check(offset, width);
  return std::string(buffer_.begin() + offset,
                     buffer_.begin() + offset + width);
}

void RecordView::PutText(int offset, int width, const std::string& text,
                         Align align) {
  Check(offset, width);
  // Straight into the buffer: every record written puts several texts.
  const std::size_t size =
      std::min(text.size(), static_cast<std::size_t>(width));
  const std::size_t pad = static_cast<std::size_t>(width) - size;
  auto field = buffer_.begin() + offset;
  // fill_n returns the position after the blanks, so the text lands behind them: AB in a field of
  // 5 has pad 3. A longer text keeps its first characters under both alignments.
  if (align == Align::kRight) field = std::fill_n(field, pad, ' ');
  field = std::copy_n(text.begin(), size, field);
  if (align == Align::kLeft) std::fill_n(field, pad, ' ');
}

std::int16_t RecordView::Int16(int offset) const {
  Check(offset, 2);
  return DecodeInt16(buffer_.data() + offset);
}

void RecordView::PutInt16(int offset, std::int16_t value) {
  Check(offset, 2);
  EncodeInt16(value, buffer_.data() + offset);
}

float RecordView::Single(int offset) const {
  Check(offset, 4);
  return DecodeSingle(buffer_.data() + offset);
}

void RecordView::PutSingle(int offset, double value) {
  Check(offset, 4);
  EncodeSingle(value, buffer_.data() + offset);
}

double RecordView::Double(int offset) const {
  Check(offset, 8);
  return DecodeDouble(buffer_.data() + offset);
}

void RecordView::PutDouble(int offset, double value) {
  Check(offset, 8);
  EncodeDouble(value, buffer_.data() + offset);
}

}  // namespace books
