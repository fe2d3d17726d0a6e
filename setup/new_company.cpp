#include "setup/new_company.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file_table.h"
#include "platform/text_file.h"
#include "setup/demo_company.h"
#include "setup/ledger_files.h"
#include "setup/purchase_ledger_files.h"
#include "setup/stock_file.h"
#include "setup/unit_names.h"

namespace books {

namespace {

constexpr int kRefused = 2;
constexpr int kWriteFailed = 5;

std::string Join(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Why `folder` could not be made: a missing parent, or a parent that is
// not a folder, is named, as only the last folder of the path is made.
std::string CannotCreate(const std::string& folder) {
  const int error = errno;
  std::string message = "cannot create the folder " + folder + ": ";
  const std::size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                          : folder.substr(0, slash);
  if (error == ENOENT)
    return message + "the folder " + parent +
           " does not exist (only the last folder of the path is made)";
  if (error == ENOTDIR)
    return message + (Exists(parent) ? parent : "a part of " + parent) +
           " is not a folder";
  return message + std::strerror(error);
}

std::string Reason() { return std::strerror(errno); }

// Moves `from` to `to` unless `to` exists (files and folders alike).
void MoveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                  RENAME_NOREPLACE) == 0)
    return;
  if (errno != EINVAL && errno != ENOSYS)
    throw FileFault{"cannot move " + from + " to " + to + ": " + Reason()};
  // A file system without the no-replace rename: check, then rename.
  if (Exists(to)) throw FileFault{to + " appeared while the company was made"};
  if (std::rename(from.c_str(), to.c_str()) != 0)
    throw FileFault{"cannot move " + from + " to " + to + ": " + Reason()};
}

void WriteProgramFiles(const std::string& staging) {
  const std::string folder = Join(staging, kProgramFolderName);
  if (::mkdir(folder.c_str(), 0755) != 0)
    throw FileFault{"cannot create " + folder + ": " + Reason()};
  for (const std::string& name : ProgramNames())
    WriteTextFile(Join(folder, name + ".EXE"),
                  name + ": the program file the stock menu looks for.\n");
}

void WriteCompanyFiles(const std::string& staging,
                       const CompanyOptions& options,
                       const CompanyContent& content,
                       const CalendarDate& today) {
  WriteTextFile(Join(staging, kChartFileName), CategoryFileText(content.chart));
  WriteTextFile(Join(staging, kAccountFileName),
                AccountFileImage(content.chart, content.opening));
  WriteTextFile(Join(staging, kPostingFileName), PostingFileImage());
  WriteTextFile(Join(staging, "STOCK"), StockFileImage(content.stock));
  WriteTextFile(Join(staging, "UNITS"), StandardUnitTableText());
  WriteTextFile(Join(staging, "SUPPNA"),
                SupplierFileImage(content.suppliers, content.supplier_records));
  WriteTextFile(Join(staging, "PTRAN"),
                SupplierCountImage(static_cast<int>(content.suppliers.size())));
  WriteProgramFiles(staging);
  if (options.demo)
    PostJournals(staging + "/", content.chart.AccountCount(),
                 DemoJournals(content.chart, today));
  WriteTextFile(
      Join(staging, kSessionFileName),
      SessionFileText(options, content.chart.AccountCount(), today.Text()));
}

// Moves the staged files into the folder; on a failure the ones already
// moved are taken out again.
void MoveIntoPlace(const std::string& staging, const std::string& folder) {
  std::vector<std::string> moved;
  try {
    for (const std::string& name : CompanyFileNames()) {
      MoveWithoutReplacing(Join(staging, name), Join(folder, name));
      moved.push_back(name);
    }
  } catch (const FileFault&) {
    std::error_code ignored;
    for (const std::string& name : moved)
      std::filesystem::remove_all(Join(folder, name), ignored);
    throw;
  }
}

// Refuses an existing company: any file the set-up would write, the
// session file first.
std::string ExistingCompanyFile(const std::string& folder) {
  if (Exists(Join(folder, kSessionFileName))) return kSessionFileName;
  for (const std::string& name : CompanyFileNames())
    if (Exists(Join(folder, name))) return name;
  return "";
}

}  // namespace

SetupOutcome CreateCompany(const std::string& folder_argument,
                           const CompanyOptions& options,
                           const CalendarDate& today) {
  if (!ValidCompanyName(options.company_name))
    return {kRefused,
            "the company name must be 1 to 40 printable ASCII characters: \"" +
                options.company_name + "\""};
  const std::string folder = WithoutTrailingSlashes(folder_argument);
  if (folder.empty()) return {kRefused, "the folder name is empty"};
  bool created = false;
  struct stat info;
  if (::stat(folder.c_str(), &info) == 0) {
    if (!S_ISDIR(info.st_mode))
      return {kRefused, folder + " exists and is not a folder"};
  } else if (errno == ENOENT || errno == ENOTDIR) {
    if (::mkdir(folder.c_str(), 0755) != 0)
      return {kRefused, CannotCreate(folder)};
    created = true;
  } else {
    return {kRefused, "cannot use the folder " + folder + ": " + Reason()};
  }
  auto give_up = [&](int status, const std::string& message) {
    if (created) ::rmdir(folder.c_str());
    return SetupOutcome{status, message};
  };
  const std::string existing = ExistingCompanyFile(folder);
  if (existing == kSessionFileName)
    return give_up(kRefused, folder + " already holds a company (" + existing +
                                 " exists); nothing was changed");
  if (!existing.empty())
    return give_up(kRefused, "cannot make a company in " + folder + ": " +
                                 existing +
                                 " exists there and is in the way of the "
                                 "company's own; nothing was changed");
  std::string staging = Join(folder, ".acct-new-XXXXXX");
  if (::mkdtemp(staging.data()) == nullptr)
    return give_up(kRefused,
                   "cannot write in the folder " + folder + ": " + Reason());
  std::error_code ignored;
  try {
    const CompanyContent content =
        options.demo ? DemoCompanyContent(today) : NewCompanyContent(options);
    WriteCompanyFiles(staging, options, content, today);
    MoveIntoPlace(staging, folder);
  } catch (const FileFault& fault) {
    std::filesystem::remove_all(staging, ignored);
    return give_up(kWriteFailed, "cannot create the company in " + folder +
                                     ": " + fault.message +
                                     "; nothing was changed");
  } catch (const std::exception& error) {
    std::filesystem::remove_all(staging, ignored);
    return give_up(kWriteFailed, "cannot create the company in " + folder +
                                     ": " + error.what() +
                                     "; nothing was changed");
  }
  std::filesystem::remove_all(staging, ignored);
  return {0, "created " + options.company_name + " in " + folder +
                 "; start it with: acct start " +
                 Join(folder, kSessionFileName)};
}

}  // namespace books
