// The rows of a movement file made into the lines of a movement run, each
// checked as the movement screen checks the same answers typed, field by
// field in its order, against the items as the run's earlier lines leave
// them. A refused row names its line of the file, its column and why.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "stock/movement_csv.h"
#include "stock/movement_run.h"

namespace books {

struct ImportRefusal {
  long line = 0;
  std::string column;  // empty when the row as a whole is refused
  std::string reason;
  // "line 3, column quantity: The quantity must be above 0"
  std::string Text() const;
};

struct ImportLines {
  std::vector<MovementLine> lines;
  std::vector<long> file_lines;  // the file's line of each run line
  std::vector<ImportRefusal> refused;
};

// Every row is looked at, so that the refusals name all the lines to mend
// at once; a refused row takes no part in the checks of the rows after it.
// Reads the items through STOCK open as file 1.
ImportLines CheckImportRows(Context& context, const MovementBooks& books,
                            const std::vector<MovementCsvRow>& rows);

}  // namespace books
