/*
 * Hands out a script's keys one byte each, throwing when none remain.
 */
#include "screen/key_source.h"

namespace books {

int ScriptKeySource::NextKey() {
  if (next_ >= keys_.size()) throw KeysExhausted{};
  // Keeps codes above 127 from turning negative.
  return static_cast<unsigned char>(keys_[next_++]);
}

}  // namespace books
