// A file that printer output goes to: its name for the operator and the
// check made before anything is printed to it.
#pragma once

#include <string>

#include "storage/file_system.h"

namespace books {

// The file's name without its folder ("printer.txt").
std::string PrintFileName(const std::string& path);

// Throws PrinterFault when nothing could ever be printed to `path`: it is a
// folder, or its folder does not exist. Creates nothing.
void CheckPrintFile(FileSystem& disk, const std::string& path);

}  // namespace books
