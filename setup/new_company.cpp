/*
 * Makes a new company in a folder, all or nothing. CreateCompany checks the name and the folder,
 * has every file written into a staging folder inside the target, moves them into place and
 * removes the staging folder. A failure on the way takes out what was already written, and the
 * folder too if it was made for the purpose, and comes back as a status and a message. The demo
 * company takes the same path, with its own content and a year of postings on top.
 */
#include "setup/new_company.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "setup/demo_company.h"
#include "setup/ledger_files.h"
#include "setup/purchase_ledger_files.h"
#include "setup/stock_file.h"
#include "setup/unit_names.h"
#include "stock/stock_file.h"
#include "stock/vat_rates.h"

namespace books {

namespace {

// Refused means the set-up stopped before any company file was written; write failed means it
// broke off while making or moving them.
constexpr int kRefused = 2;
constexpr int kWriteFailed = 5;

std::string Join(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

// A lone "/" is kept, as it is the root. Left as it was, "books/" would give CannotCreate the
// folder itself as its parent.
std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Whether anything is at `path`; a failure to look counts as nothing.
bool Exists(FileSystem& disk, const std::string& path) {
  try {
    return disk.Exists(path);
  } catch (const FileFault&) {
    return false;
  }
}

// Why `folder` could not be made: a missing parent, or a parent that is
// not a folder, is named, as only the last folder of the path is made.
std::string CannotCreate(FileSystem& disk, const std::string& folder,
                         int error) {
  std::string message = "cannot create the folder " + folder + ": ";
  // "books" has the parent ".", "/books" has "/" and "/srv/books" has "/srv".
  const std::size_t slash = folder.rfind('/');
  const std::string parent = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                          : folder.substr(0, slash);
  if (error == ENOENT)
    return message + "the folder " + parent +
           " does not exist (only the last folder of the path is made)";
  // If the parent is there, it is itself the file in the way. If not, the file sits further up:
  // for /a/file/x/new, with /a/file a plain file, the message names a part of /a/file/x.
  if (error == ENOTDIR)
    return message + (Exists(disk, parent) ? parent : "a part of " + parent) +
           " is not a folder";
  return message + std::strerror(error);
}

void WriteProgramFiles(FileSystem& disk, const std::string& staging) {
  const std::string folder = Join(staging, kProgramFolderName);
  disk.MakeFolder(folder);
  for (const std::string& name : ProgramNames())
    disk.ReplaceWhole(Join(folder, name + ".EXE"),
                      name + ": the program file the stock menu looks for.\n");
}

void WriteCompanyFiles(FileSystem& disk, const std::string& staging,
                       const CompanyOptions& options,
                       const CompanyContent& content,
                       const CalendarDate& today) {
  auto write = [&](const std::string& name, const std::string& image) {
    disk.ReplaceWhole(Join(staging, name), image);
  };
  write(kChartFileName, CategoryFileText(content.chart));
  write(kAccountFileName, AccountFileImage(content.chart, content.opening));
  write(kPostingFileName, PostingFileImage());
  write(kStockFileName, StockFileImage(content.stock));
  write(kUnitTableFileName, StandardUnitTableText());
  write(kVatRateFileName, VatRateText(StandardVatRates()));
  write(kSupplierNameFileName,
        SupplierFileImage(content.suppliers, content.supplier_records));
  write(kSupplierTransactionFileName,
        SupplierCountImage(static_cast<int>(content.suppliers.size())));
  WriteProgramFiles(disk, staging);
  // Must follow the account and posting files above, which PostJournals opens and posts to. It
  // takes a prefix ending in a slash, hence the one added here.
  if (options.demo)
    PostJournals(disk, staging + "/", content.chart.AccountCount(),
                 DemoJournals(content.chart, today));
  write(kSessionFileName,
        SessionFileText(options, content.chart.AccountCount(), today.Text()));
}

// Moves the staged files into the folder; on a failure the ones already
// moved are taken out again.
void MoveIntoPlace(FileSystem& disk, const std::string& staging,
                   const std::string& folder) {
  std::vector<std::string> moved;
  try {
    for (const std::string& name : CompanyFileNames()) {
      disk.MoveWithoutReplacing(Join(staging, name), Join(folder, name));
      // Noted only after the move has succeeded, so undoing takes out what this run put there and
      // not a file that was in the way.
      moved.push_back(name);
    }
  } catch (const FileFault&) {
    for (const std::string& name : moved) disk.RemoveTree(Join(folder, name));
    throw;
  }
}

// Refuses an existing company: any file the set-up would write, the
// session file first.
std::string ExistingCompanyFile(FileSystem& disk, const std::string& folder) {
  // Tested first because CreateCompany words this case differently: a session file means a company
  // is here, another name only that something is in the way. An empty result means none of the
  // names is taken.
  if (Exists(disk, Join(folder, kSessionFileName))) return kSessionFileName;
  for (const std::string& name : CompanyFileNames())
    if (Exists(disk, Join(folder, name))) return name;
  return "";
}

}  // namespace

SetupOutcome CreateCompany(const std::string& folder_argument,
                           const CompanyOptions& options,
                           const CalendarDate& today) {
  FileSystem disk;
  return CreateCompany(disk, folder_argument, options, today);
}

SetupOutcome CreateCompany(FileSystem& disk, const std::string& folder_argument,
                           const CompanyOptions& options,
                           const CalendarDate& today) {
  if (!ValidCompanyName(options.company_name))
    return {kRefused,
            "the company name must be 1 to 40 printable ASCII characters: \"" +
                options.company_name + "\""};
  const std::string folder = WithoutTrailingSlashes(folder_argument);
  if (folder.empty()) return {kRefused, "the folder name is empty"};
  bool created = false;
  try {
    if (!disk.IsFolder(folder)) {
      if (disk.FileSize(folder))
        return {kRefused, folder + " exists and is not a folder"};
      try {
        disk.MakeFolder(folder);
      } catch (const FileFault& fault) {
        return {kRefused, CannotCreate(disk, folder, fault.error)};
      }
      // Set only once the folder has been made, so give_up leaves alone a folder that was there
      // before.
      created = true;
    }
  } catch (const FileFault& fault) {
    return {kRefused, "cannot use the folder " + folder + ": " +
                          std::strerror(fault.error)};
  }
  // Takes away only an empty folder, so the staging folder inside it must be removed before this
  // is called.
  auto give_up = [&](int status, const std::string& message) {
    if (created) disk.RemoveEmptyFolder(folder);
    return SetupOutcome{status, message};
  };
  const std::string existing = ExistingCompanyFile(disk, folder);
  if (existing == kSessionFileName)
    return give_up(kRefused, folder + " already holds a company (" + existing +
                                 " exists); nothing was changed");
  if (!existing.empty())
    return give_up(kRefused, "cannot make a company in " + folder + ": " +
                                 existing +
                                 " exists there and is in the way of the "
                                 "company's own; nothing was changed");
  std::string staging;
  try {
    // Making this folder also shows early whether the target can be written in, so a failure here
    // still counts as a refusal.
    staging = disk.MakeUniqueFolder(Join(folder, ".acct-new-XXXXXX"));
  } catch (const FileFault& fault) {
    return give_up(kRefused, "cannot write in the folder " + folder + ": " +
                                 std::strerror(fault.error));
  }
  try {
    const CompanyContent content =
        options.demo ? DemoCompanyContent(today) : NewCompanyContent(options);
    WriteCompanyFiles(disk, staging, options, content, today);
    // Until this call the company's files exist only in the staging folder; it moves them all or
    // throws with its own moves undone.
    MoveIntoPlace(disk, staging, folder);
  } catch (const FileFault& fault) {
    disk.RemoveTree(staging);
    return give_up(kWriteFailed, "cannot create the company in " + folder +
                                     ": " + fault.message +
                                     "; nothing was changed");
  } catch (const std::exception& error) {
    // Comes here for faults in the content rather than the disk, such as the logic_error for an
    // unknown account or an unbalanced demo journal.
    disk.RemoveTree(staging);
    return give_up(kWriteFailed, "cannot create the company in " + folder +
                                     ": " + error.what() +
                                     "; nothing was changed");
  }
  disk.RemoveTree(staging);
  return {0, "created " + options.company_name + " in " + folder +
                 "; start it with: acct start " +
                 Join(folder, kSessionFileName)};
}

}  // namespace books
