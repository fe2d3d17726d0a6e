// Screen primitives and the standard screen header. Text written here
// honours the session's control texts: the bell text rings the bell (and is
// logged) instead of being drawn, code 29 moves the cursor left.
#pragma once

#include <string>

#include "library/context.h"

namespace books {

// Writes text at the cursor in the current scheme (no line break).
void WriteText(Context& context, const std::string& text);
// AT, then WriteText.
void WriteAt(Context& context, int row, int column, const std::string& text);
// Writes the session's bell text.
void RingBell(Context& context);
// Ends the line: the cursor goes to column 1 of the next row (it stays on
// row 25, as the screen never scrolls).
void EndLine(Context& context);

void AT(Context& context, int row, int column);
void ClearToEndOfLine(Context& context, int row, int column);
void ClearToEndOfScreen(Context& context, int row, int column);
void ClearScreen(Context& context);
void SetColours(Context& context, Scheme scheme);

// Column at which `text` starts when centred on a line `width` columns
// wide, each character taking `factor` columns: (width - length * factor) /
// 2, an exact half rounded upwards. May be below 1 for a text that is too
// long.
int CentreColumn(const std::string& text, int width, int factor);

// Draws a double-line box round `text`, centred, the text on `row`.
void DrawTitleBox(Context& context, const std::string& text, int row);

// Clears the screen and draws the standard header on rows 1 to 5.
void ShowScreenHeader(Context& context, const std::string& screen_title);

}  // namespace books
