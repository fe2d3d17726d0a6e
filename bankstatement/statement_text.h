// A bank statement's bytes as text: UTF-8 as it is (a byte order mark
// taken off), Latin-1 turned into UTF-8. Anything else is refused, since a
// guessed encoding would put wrong names into the books without a word.
#pragma once

#include <string>

#include "base/outcome.h"

namespace books {

// The text of `bytes`, read from `file` (named in the refusal).
Outcome<std::string> StatementText(const std::string& bytes,
                                   const std::string& file);

}  // namespace books
