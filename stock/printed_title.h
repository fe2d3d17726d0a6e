// The enlarged title line that the stock programs print at the head of a
// report: blanks up to the title's centring column, then printer_wide_on,
// the title and printer_wide_off.
#pragma once

#include <string>

#include "library/context.h"

namespace books {

// The title line for `title`. A title whose enlarged print would not fit
// on the 80-column page is cut to what fits (80 divided by the print width
// factor characters, fewer when the control texts need the room) and starts
// at column 1. The line never holds more than 80 characters, control texts
// included, and always ends with printer_wide_off.
std::string FittedTitle(Context& context, const std::string& title);

}  // namespace books
