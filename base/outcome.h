// A value, or the reason there is none: what a read, a parse or a check
// that can refuse gives back. The reason is in words for the operator
// (the file name included where there is one), ready for a refusal screen
// or a message.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace books {

// The reason of a refusal, kept apart from a value of type std::string.
struct RefusalReason {
  std::string reason;
};

inline RefusalReason RefusedWith(std::string reason) {
  return RefusalReason{std::move(reason)};
}

template <typename T>
class Outcome {
 public:
  // Implicit, so that a function returns its value or RefusedWith(...).
  Outcome(T value) : held_(std::move(value)) {}
  Outcome(RefusalReason refusal) : held_(std::move(refusal)) {}

  bool ok() const { return std::holds_alternative<T>(held_); }
  // Only when ok() (std::bad_variant_access otherwise).
  const T& value() const { return std::get<T>(held_); }
  T& value() { return std::get<T>(held_); }
  // Empty when ok().
  const std::string& reason() const {
    static const std::string none;
    const RefusalReason* refusal = std::get_if<RefusalReason>(&held_);
    return refusal == nullptr ? none : refusal->reason;
  }

 private:
  std::variant<T, RefusalReason> held_;
};

// A check with nothing to give back but whether it passed.
template <>
class Outcome<void> {
 public:
  Outcome() = default;
  Outcome(RefusalReason refusal)
      : refused_(true), reason_(std::move(refusal.reason)) {}

  bool ok() const { return !refused_; }
  // Empty when ok().
  const std::string& reason() const { return reason_; }

 private:
  bool refused_ = false;
  std::string reason_;
};

}  // namespace books
