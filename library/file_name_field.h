// The question for the name of a file a program is to read (a bank
// statement, its rules): a form field whose check finds the file there and
// a plain file, and refuses in words otherwise, so that each program asking
// for an outside file names the same faults in the same way.
#pragma once

#include <string>

#include "base/outcome.h"
#include "library/context.h"
#include "library/form_field.h"

namespace books {

// `answer`, when it names a plain file on the disk; else the reason, begun
// with `what` ("Statement file: there is no file x.csv").
Outcome<std::string> ExistingFile(Context& context, const std::string& what,
                                  const std::string& answer);

// A field at `row`, `column`, `width` wide, named `what`, taking the name of
// an existing file; "E" is the operator's way back. Where a file is `shown`
// already, Enter as the first key keeps it.
FormField<std::string> ExistingFileField(Context& context, int row, int column,
                                         int width, const std::string& what,
                                         const std::string& shown);

}  // namespace books
