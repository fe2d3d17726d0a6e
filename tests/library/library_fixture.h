// A program context over an in-memory platform, for testing library
// operations without running a program.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/cp437.h"
#include "library/context.h"
#include "library/program_start.h"
#include "library/session_context.h"

namespace books::testing {

// The context is built from the session and platform, so it is declared after them. Tests share
// this state through one fixture object, made afresh for each test.
class LibraryTest : public ::testing::Test {
 protected:
  LibraryTest() {
    session.company_name = "TEST COMPANY LTD";
    platform.printer = &printer;
    ProgramStart(context);
    SetKeys("");
  }

  void SetKeys(const std::string& keys) {
    // Replaces the previous script, dropping any keys not yet read, and the platform must then be
    // pointed at the new one.
    script = std::make_unique<ScriptKeySource>(keys);
    platform.keys = script.get();
  }
  std::string Row(int row) const { return platform.screen.RowText(row); }
  // Columns first..last (from 1) of a row.
  std::string Cols(int row, int first, int last) const {
    // Each cell is turned into UTF-8, so the text can hold more bytes than columns.
    std::string text;
    for (int column = first; column <= last; ++column)
      text += Cp437ToUtf8(platform.screen.At(row, column).code);
    return text;
  }
  long Bells() const { return platform.screen.BellCount(); }

  SessionContext session = DefaultSession("15.03.87", 870315.0f);
  Platform platform;
  MemoryPrinter printer;
  std::unique_ptr<ScriptKeySource> script;
  Context context{session, platform, "TEST"};
};

}  // namespace books::testing
