// The registry of a test session: every program of the system, where a test
// may put a program of its own in the place of any of them (a successor
// that ends the session, a program that fails on purpose).
#pragma once

#include <utility>

#include "library/runtime.h"

namespace books::testing {

class TestRegistry : public ProgramRegistry {
 public:
  // Registers `main` under `name`, in the place of the system's program of
  // that name when there is one.
  void Register(ProgramName name, ProgramMain main) {
    Replace(name, std::move(main));
  }
};

}  // namespace books::testing
