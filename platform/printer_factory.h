// The one place that chooses the session's printer from its setting. It
// stands above the printers so that none of them knows of the others.
#pragma once

#include <memory>
#include <string>

#include "print/printer.h"
#include "storage/file_system.h"

namespace books {

// Opens the printer named by a printer setting: "PATH" appends to a text
// file, "PATH.pdf" adds pages to a PDF file, "|COMMAND ARGS" pipes each
// print run to COMMAND started directly (no shell; ARGS split at blanks).
// Nothing is created or started until the first text is sent; the files
// are looked at (and a PDF's written) through `disk`. Throws
// PrinterFault when the setting is empty or names something that cannot be
// printed to (a folder, a file in a missing folder).
std::unique_ptr<Printer> OpenPrinter(const std::string& setting,
                                     FileSystem& disk,
                                     const PrinterOptions& options = {});

}  // namespace books
