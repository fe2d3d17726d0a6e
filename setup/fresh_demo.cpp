#include "setup/fresh_demo.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "setup/demo_company.h"

namespace books {

namespace {

constexpr int kRefused = 2;
constexpr int kWriteFailed = 5;

std::string Reason() { return std::strerror(errno); }

// A new empty folder beside `folder`, named after it; empty when none can
// be made.
std::string FolderBeside(const std::string& folder, const char* what) {
  std::string path = folder + "." + what + "-XXXXXX";
  if (::mkdtemp(path.data()) == nullptr) return "";
  // As a folder made the ordinary way, not private as a temporary one.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(path.c_str(), 0755 & ~mask);
  return path;
}

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace

SetupOutcome MakeDemoAfresh(const std::string& folder,
                            const CalendarDate& today) {
  struct stat info;
  const bool exists = ::lstat(folder.c_str(), &info) == 0;
  if (exists && !S_ISDIR(info.st_mode))
    return {kRefused, folder +
                          " is not a folder of its own (a file or a link); "
                          "nothing was changed"};
  const std::string fresh = FolderBeside(folder, "fresh");
  if (fresh.empty())
    return {kRefused, "cannot make a folder beside " + folder + ": " +
                          Reason() + "; nothing was changed"};
  CompanyOptions options;
  options.company_name = kDemoCompanyName;
  options.demo = true;
  SetupOutcome made = CreateCompany(fresh, options, today);
  if (made.status != 0) {
    RemoveQuietly(fresh);
    return made;
  }
  // The old folder is moved aside, not removed, until the new one is in
  // its place, so that a failure can put it back.
  std::string old;
  if (exists) {
    old = FolderBeside(folder, "old");
    if (old.empty() || std::rename(folder.c_str(), old.c_str()) != 0) {
      const std::string reason = Reason();
      if (!old.empty()) ::rmdir(old.c_str());
      RemoveQuietly(fresh);
      return {kWriteFailed, "cannot move " + folder + " aside: " + reason +
                                "; nothing was changed"};
    }
  }
  if (std::rename(fresh.c_str(), folder.c_str()) != 0) {
    const std::string reason = Reason();
    if (exists) std::rename(old.c_str(), folder.c_str());
    RemoveQuietly(fresh);
    return {kWriteFailed, "cannot put the new demo company in " + folder +
                              ": " + reason + "; nothing was changed"};
  }
  if (exists) RemoveQuietly(old);
  return {0, "made the demo company anew in " + folder};
}

}  // namespace books
