// A printer kept in memory that remembers what had been printed each time
// its output was handed on (Flush), for tests of when reports reach paper.
#pragma once

#include <string>
#include <vector>

#include "print/printer.h"

namespace books::testing {

class FlushRecordingPrinter : public MemoryPrinter {
 public:
  void Flush() override { flushed.push_back(Output()); }
  // Whether some flush handed on output that ended with `tail`.
  bool FlushedAfter(const std::string& tail) const {
    for (const std::string& text : flushed)
      if (text.size() >= tail.size() &&
          text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
        return true;
    return false;
  }
  std::vector<std::string> flushed;
};

}  // namespace books::testing
