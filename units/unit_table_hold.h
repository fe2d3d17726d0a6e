// The unit table is amended by one program at a time: from the moment the
// amend screen reads it to the moment it is saved or left, the amending
// program holds UNITS alone, so that two terminals cannot each save a
// table that lacks the other's change.
#pragma once

#include <string>

#include "library/context.h"

namespace books {

// The file number under which UNITS is held (it is never read through it:
// the table is a text file, read and replaced whole).
inline constexpr int kUnitTableFile = 1;

// Takes UNITS at `path` alone. Empty when it is held; otherwise the words
// for the operator (the file, who holds it and since when, that nothing
// has changed). A file that is not there is not made: the table read that
// follows refuses it.
std::string HoldUnitTable(Context& context, const std::string& path);
void LetGoUnitTable(Context& context);

}  // namespace books
