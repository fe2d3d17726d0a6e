#include "setup/fresh_demo.h"

#include <chrono>
#include <cstring>

#include "setup/company_layout.h"
#include "setup/demo_company.h"
#include "storage/file_lock.h"
#include "storage/file_table.h"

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

// The first of the demo's files that another program has in use, and who,
// in the refusal's words; empty when none is held. Each is tried for the
// whole file without waiting: a program that has it takes its use byte.
std::string HeldFile(FileSystem& disk, const std::string& folder) {
  FileTable files(disk);
  constexpr int kProbe = 1;
  for (const std::string& name : CompanyFileNames()) {
    const std::string path = folder + "/" + name;
    if (disk.ProbeName(path).kind != FileKind::kRegular) continue;
    bool free = true;
    try {
      files.Open(kProbe, path, 1);
      free = files.Lock(kProbe, kUseRange, LockKind::kAlone,
                        std::chrono::milliseconds(0));
    } catch (const FileFault&) {
      // A file that cannot be opened cannot be held by anyone either.
    }
    files.Close(kProbe);
    if (free) continue;
    const std::string holder = ReadLockNote(path);
    return path + " is in use by " +
           (holder.empty() ? std::string("another program") : holder);
  }
  return "";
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
  if (exists) {
    const std::string held = HeldFile(disk, folder);
    if (!held.empty())
      return {kRefused, "the demo company is in use: " + held +
                            "; leave it there first, nothing was changed"};
  }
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
