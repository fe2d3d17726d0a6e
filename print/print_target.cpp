/*
 * Splits a path at its last slash, to name a printer file and to probe whether it could be printed
 * to.
 */
#include "print/print_target.h"

#include "print/printer.h"

namespace books {

std::string PrintFileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CheckPrintFile(FileSystem& disk, const std::string& path) {
  const FileKind kind = disk.Probe(path).kind;
  if (kind == FileKind::kDirectory)
    throw PrinterFault{"the printer file " + path + " is a folder"};
  // Only a missing file needs its folder checked.
  if (kind != FileKind::kMissing) return;
  const std::size_t slash = path.rfind('/');
  // "/out.txt" gives "/" rather than an empty name, and "out.txt" gives the current folder.
  const std::string folder =
      slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  if (disk.Probe(folder).kind != FileKind::kDirectory)
    throw PrinterFault{"cannot open printer file " + path +
                       ": its folder does not exist"};
}

}  // namespace books
