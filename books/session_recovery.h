// The one point where the updates a stopped program left are finished:
// the start of a session, before any program reads the books.
#pragma once

#include "library/context.h"

namespace books {

// Finishes every update left cut short in any of the company's journal
// places (books/company_files.h), the older builds' journals among them,
// holding every file that leads one for writing, in the lock order, while
// it does: the log gets "recovered LABEL" for each, and the operator is
// told once the files are let go. An update that stopped before its commit
// point is thrown away. A damaged journal, or files another program is
// writing, are left for the program that opens them, which refuses in
// words.
void FinishLeftUpdates(Context& context);

}  // namespace books
