/*
 * Creates a demonstration company in a temporary folder and runs the acct binary on it through a
 * shell. Backup goes through Acct, and the two listing functions turn folders into values that
 * tests can compare directly.
 */
#include "tests/backup/backup_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "setup/calendar_date.h"
#include "setup/demo_company.h"
#include "setup/new_company.h"
#include "tests/kit/file_bytes.h"

namespace books::testing {

FolderContent ContentOf(const std::string& folder) {
  FolderContent content;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    // Relative names let two folders in different places compare equal, and the "/" entries keep
    // empty folders visible.
    const std::string name =
        std::filesystem::relative(entry.path(), folder).string();
    content[name] = entry.is_directory() ? "/" : ReadBytes(entry.path());
  }
  return content;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no specified order.
  std::sort(names.begin(), names.end());
  return names;
}

// dir_ is declared before folder_, so it exists when folder_ is set from it.
BackupBooks::BackupBooks() : folder_(dir_.File("company")) {
  CompanyOptions options;
  options.company_name = kDemoCompanyName;
  options.demo = true;
  const SetupOutcome outcome =
      CreateCompany(folder_, options, CalendarDate{2025, 6, 15});
  EXPECT_EQ(outcome.status, 0) << outcome.message;
}

ShellOutcome BackupBooks::Acct(const std::string& arguments) const {
  const char* binary = std::getenv("ACCT_BINARY");
  // ADD_FAILURE records the failure without returning, hence the fallback name below.
  if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
  return RunShell(shell_, "cd " + ShellQuoted(scratch_.Path()) + " && " +
                              ShellQuoted(binary ? binary : "acct") + " " +
                              arguments);
}

ShellOutcome BackupBooks::Backup(const std::string& name) const {
  return Acct("backup " + ShellQuoted(SessionFile()) + " --output " +
              ShellQuoted(Place(name)));
}

}  // namespace books::testing
