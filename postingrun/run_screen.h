// What the entry screen shows of a run: the totals on row 24 and a page of
// 15 lines.
#pragma once

#include "postingrun/posting_run.h"

namespace books {

// The column headings of a run on row 5.
void ShowRunHeadings(Context& context);
void ShowTotals(PostingProgram& program);
// Makes page `page` the current page and shows it.
void ShowPage(PostingProgram& program, int page);
// Field input at row, column; `keep` lets a first Enter leave the value on
// screen untouched (the answer is then empty).
std::string FieldAt(Context& context, int row, int column, int width,
                    bool keep = false);

}  // namespace books
