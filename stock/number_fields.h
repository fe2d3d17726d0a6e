// The numbers of a record kind as one table of fields: each its offset, its
// encoding (a 2-byte integer, a 4-byte or an 8-byte MBF value, as the
// member that holds it is an int, a float or a double) and that member, so
// that a format's encoder and decoder walk the same list and its layout is
// written down once. The stock file and the movement file use it.
#pragma once

#include <cstdint>
#include <span>
#include <variant>

#include "library/record_view.h"

namespace books {

template <typename Record>
struct NumberField {
  int offset = 0;
  std::variant<int Record::*, float Record::*, double Record::*> member;
};

// What an encoder writes: every field, or only those whose value differs
// from what the bytes hold, so that an unchanged value keeps its stored
// bytes exactly.
enum class Rewrite { kEvery, kChanged };

template <typename Record>
void DecodeNumbers(const RecordView& view, Record& record,
                   std::span<const NumberField<Record>> fields) {
  for (const NumberField<Record>& field : fields)
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(record.*member)>;
          if constexpr (std::is_same_v<Value, int>)
            record.*member = view.Int16(field.offset);
          else if constexpr (std::is_same_v<Value, float>)
            record.*member = view.Single(field.offset);
          else
            record.*member = view.Double(field.offset);
        },
        field.member);
}

template <typename Record>
void EncodeNumbers(RecordView& view, const Record& record,
                   std::span<const NumberField<Record>> fields,
                   Rewrite rewrite) {
  for (const NumberField<Record>& field : fields)
    std::visit(
        [&](auto member) {
          using Value = std::remove_cvref_t<decltype(record.*member)>;
          const Value value = record.*member;
          if constexpr (std::is_same_v<Value, int>) {
            // Two bytes read back as they were written: always put.
            view.PutInt16(field.offset, static_cast<std::int16_t>(value));
          } else if constexpr (std::is_same_v<Value, float>) {
            if (rewrite == Rewrite::kEvery ||
                view.Single(field.offset) != value)
              view.PutSingle(field.offset, value);
          } else {
            if (rewrite == Rewrite::kEvery ||
                view.Double(field.offset) != value)
              view.PutDouble(field.offset, value);
          }
        },
        field.member);
}

}  // namespace books
