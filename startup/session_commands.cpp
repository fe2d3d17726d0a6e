#include "startup/session_commands.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "library/entry_checks.h"
#include "library/runtime.h"
#include "setup/demo_company.h"
#include "setup/demo_folder.h"
#include "setup/fresh_demo.h"
#include "setup/new_company.h"
#include "startup/session_file.h"
#include "startup/session_start.h"
#include "storage/file_system.h"

namespace books {

namespace {

// A file that cannot be looked at counts as not there.
bool IsRegularFile(FileSystem& disk, const std::string& path) {
  try {
    return disk.IsRegularFile(path);
  } catch (const FileFault&) {
    return false;
  }
}

// The flags start and demo share.
StartOptions SessionOptions(const CommandArguments& arguments) {
  StartOptions options;
  options.keys_file = arguments.Value("--keys");
  options.screen_file = arguments.Value("--screen");
  options.log_file = arguments.Value("--log");
  return options;
}

// DIR's last name in capitals, blanks for - and _, as a company name;
// "." and ".." name the folders they stand for. Only the name is worked
// on here; the door makes it absolute.
std::string NameFromFolder(FileSystem& disk, const std::string& folder) {
  std::filesystem::path path =
      std::filesystem::path(disk.AbsolutePath(folder)).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  std::string name = path.filename().string();
  if (name == "." || name == "..") name.clear();
  for (char& c : name) {
    if (c == '-' || c == '_') c = ' ';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (name.size() > 40) name.resize(40);
  return ValidCompanyName(name) ? name : "NEW COMPANY";
}

// Makes the demo company in `folder` when it is not there yet, or anew
// when `fresh`; false (with the complaint said) when that fails.
bool PrepareDemo(const std::string& folder, bool fresh, std::ostream& errors,
                 int& status) {
  FileSystem disk;
  const bool made = IsRegularFile(disk, folder + "/" + kSessionFileName);
  if (made && !fresh) return true;
  // The folder above, worked out from the name alone.
  const std::string parent = std::filesystem::path(folder).parent_path();
  try {
    if (!parent.empty()) disk.MakeFolders(parent);
  } catch (const FileFault& fault) {
    errors << "acct: " << fault.message << "\n";
    status = kExitUsage;
    return false;
  }
  SetupOutcome outcome;
  if (fresh) {
    outcome = MakeDemoAfresh(disk, folder, Today());
  } else {
    CompanyOptions company;
    company.company_name = kDemoCompanyName;
    company.demo = true;
    outcome = CreateCompany(disk, folder, company, Today());
    outcome.message = "created the demo company in " + folder;
  }
  errors << "acct: " << outcome.message << "\n";
  status = outcome.status;
  return outcome.status == 0;
}

}  // namespace

int RunStartCommand(const CommandArguments& arguments, std::ostream&,
                    std::ostream&) {
  StartOptions options = SessionOptions(arguments);
  options.session_file = arguments.Positional(0);
  if (arguments.positional().size() == 2)
    options.program = arguments.Positional(1);
  return StartSession(options);
}

int RunDemoCommand(const CommandArguments& arguments, std::ostream&,
                   std::ostream& errors) {
  StartOptions options = SessionOptions(arguments);
  const std::string folder =
      DemoFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  options.session_file = folder + "/" + kSessionFileName;
  int refused = 0;
  if (!PrepareDemo(folder, arguments.Has("--fresh"), errors, refused))
    return refused;
  const int status = StartSession(options);
  if (!options.keys_file) {
    // Said after the session, when the terminal is itself again.
    errors << "acct: the demo company is in " << folder
           << "; its printed reports are in " << folder << "/printer.txt\n";
  }
  return status;
}

int RunNewCommand(const CommandArguments& arguments, std::ostream& out,
                  std::ostream& errors) {
  CompanyOptions options;
  if (arguments.Has("--partnership")) options.kind = BusinessKind::kPartnership;
  options.products = arguments.Has("--products");
  options.demo = arguments.Has("--demo");
  if (options.demo &&
      (options.kind == BusinessKind::kPartnership || options.products))
    return arguments.Refuse(
        errors,
        "--demo makes the demonstration company; it takes neither "
        "--partnership nor --products");
  const std::string folder = arguments.Positional(0);
  FileSystem disk;
  const std::optional<std::string> name = arguments.Value("--name");
  options.company_name = name           ? *name
                         : options.demo ? kDemoCompanyName
                                        : NameFromFolder(disk, folder);
  SetupOutcome outcome = CreateCompany(disk, folder, options, Today());
  (outcome.status == 0 ? out : errors) << "acct: " << outcome.message << "\n";
  return outcome.status;
}

}  // namespace books
