// The text layout both year-end files share: one record a line, then a last
// line "END", so that a file cut short is told from a whole one and nothing
// may follow it (docs/year-end-files.md).
#pragma once

#include <functional>
#include <string>

#include "base/outcome.h"

namespace books {

inline constexpr char kEndLine[] = "END";

// Hands each line before the end line to `each` with its number from 1,
// stopping at the first it refuses. Refuses a line after the end line
// ("line N follows the end line") and, with `cut_short`, a text without
// one.
Outcome<void> ReadEndedLines(
    const std::string& content, const std::string& cut_short,
    const std::function<Outcome<void>(const std::string& line, int number)>&
        each);

}  // namespace books
