/*
 * Checks a printer file's path before printing and gives its short name for messages, without
 * opening or creating anything.
 */
#include "platform/print_target.h"

#include <sys/stat.h>

#include "platform/printer.h"

namespace books {

std::string PrintFileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void CheckPrintFile(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode))
      throw PrinterFault{"the printer file " + path + " is a folder"};
    return;
  }
  const std::size_t slash = path.rfind('/');
  // "out.txt" gives ".", "/out.txt" keeps one character and gives "/", and "/a/out.txt" gives
  // "/a".
  const std::string folder =
      slash == std::string::npos ? "." : path.substr(0, slash ? slash : 1);
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    throw PrinterFault{"cannot open printer file " + path +
                       ": its folder does not exist"};
}

}  // namespace books
