// A value, or the reason there is none: what a read, a parse or a check
// that can refuse gives back. The reason is in words for the operator
// (the file name included where there is one), ready for a refusal screen
// or a message.
#pragma once

#include <string>
#include <type_traits>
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

// `Refusal` is the shape of the reason: RefusalReason, the words alone, or
// a richer one for a caller that acts on why (what it names, a file being
// busy), which holds the words as `reason` and can be made from words
// alone.
template <typename T, typename Refusal = RefusalReason>
class Outcome {
 public:
  // Implicit, so that a function returns its value or RefusedWith(...).
  Outcome(T value) : held_(std::move(value)) {}
  Outcome(Refusal refusal) : held_(std::move(refusal)) {}
  template <typename R = Refusal>
  requires(!std::is_same_v<R, RefusalReason>) Outcome(RefusalReason words)
      : held_(Refusal(std::move(words))) {}
  // A richer refusal seen as its words, by a caller that only tells them.
  template <typename Richer>
  requires(std::is_same_v<Refusal, RefusalReason> &&
           !std::is_same_v<Richer, RefusalReason>)
      Outcome(Outcome<T, Richer> other)
      : held_(other.ok()
                  ? std::variant<T, RefusalReason>(std::move(other.value()))
                  : std::variant<T, RefusalReason>(
                        RefusalReason{other.reason()})) {}

  bool ok() const { return std::holds_alternative<T>(held_); }
  // Only when ok() (std::bad_variant_access otherwise).
  const T& value() const { return std::get<T>(held_); }
  T& value() { return std::get<T>(held_); }
  // Empty when ok().
  const std::string& reason() const {
    static const std::string none;
    const Refusal* refusal = std::get_if<Refusal>(&held_);
    return refusal == nullptr ? none : refusal->reason;
  }
  // Only when !ok() (std::bad_variant_access otherwise).
  const Refusal& refusal() const { return std::get<Refusal>(held_); }

 private:
  std::variant<T, Refusal> held_;
};

// A check with nothing to give back but whether it passed.
template <typename Refusal>
class Outcome<void, Refusal> {
 public:
  Outcome() = default;
  Outcome(Refusal refusal) : refused_(true), refusal_(std::move(refusal)) {}
  template <typename R = Refusal>
  requires(!std::is_same_v<R, RefusalReason>) Outcome(RefusalReason words)
      : refused_(true), refusal_(Refusal(std::move(words))) {}
  template <typename Richer>
  requires(std::is_same_v<Refusal, RefusalReason> &&
           !std::is_same_v<Richer, RefusalReason>)
      Outcome(const Outcome<void, Richer>& other)
      : refused_(!other.ok()), refusal_{other.reason()} {}

  bool ok() const { return !refused_; }
  // Empty when ok().
  const std::string& reason() const { return refusal_.reason; }
  // Only meaningful when !ok().
  const Refusal& refusal() const { return refusal_; }

 private:
  bool refused_ = false;
  Refusal refusal_;
};

}  // namespace books
