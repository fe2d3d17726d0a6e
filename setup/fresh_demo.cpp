#include "setup/fresh_demo.h"

#include <cstring>

#include "setup/demo_company.h"

namespace books {

namespace {

constexpr int kRefused = 2;
constexpr int kWriteFailed = 5;

// A new empty folder beside `folder`, named after it, as a folder made the
// ordinary way (not private as a temporary one).
std::string FolderBeside(FileSystem& disk, const std::string& folder,
                         const char* what) {
  return disk.MakeUniqueFolder(folder + "." + what + "-XXXXXX", true);
}

}  // namespace

SetupOutcome MakeDemoAfresh(FileSystem& disk, const std::string& folder,
                            const CalendarDate& today) {
  const FileKind kind = disk.ProbeName(folder).kind;
  const bool exists = kind != FileKind::kMissing;
  if (exists && kind != FileKind::kDirectory)
    return {kRefused, folder +
                          " is not a folder of its own (a file or a link); "
                          "nothing was changed"};
  std::string fresh;
  try {
    fresh = FolderBeside(disk, folder, "fresh");
  } catch (const FileFault& fault) {
    return {kRefused, "cannot make a folder beside " + folder + ": " +
                          std::strerror(fault.error) + "; nothing was changed"};
  }
  CompanyOptions options;
  options.company_name = kDemoCompanyName;
  options.demo = true;
  SetupOutcome made = CreateCompany(disk, fresh, options, today);
  if (made.status != 0) {
    disk.RemoveTree(fresh);
    return made;
  }
  // The old folder is moved aside, not removed, until the new one is in
  // its place, so that a failure can put it back.
  std::string old;
  if (exists) {
    try {
      old = FolderBeside(disk, folder, "old");
      disk.Rename(folder, old);
    } catch (const FileFault& fault) {
      if (!old.empty()) disk.RemoveEmptyFolder(old);
      disk.RemoveTree(fresh);
      return {kWriteFailed, "cannot move " + folder +
                                " aside: " + std::strerror(fault.error) +
                                "; nothing was changed"};
    }
  }
  try {
    disk.Rename(fresh, folder);
  } catch (const FileFault& fault) {
    if (exists) {
      try {
        disk.Rename(old, folder);
      } catch (const FileFault&) {
        // Said below: the new company could not be put in place.
      }
    }
    disk.RemoveTree(fresh);
    return {kWriteFailed, "cannot put the new demo company in " + folder +
                              ": " + std::strerror(fault.error) +
                              "; nothing was changed"};
  }
  if (exists) disk.RemoveTree(old);
  return {0, "made the demo company anew in " + folder};
}

}  // namespace books
