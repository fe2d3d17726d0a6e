// Helpers of the backup tests: a demonstration company in a folder of its
// own, the acct program run on it, and the content of a folder as bytes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {

// Every file below `folder` with its bytes; folders as "/".
using FolderContent = std::map<std::string, std::string>;
FolderContent ContentOf(const std::string& folder);

// The names directly in `folder`.
std::vector<std::string> NamesIn(const std::string& folder);

class BackupBooks {
 public:
  BackupBooks();
  // The company folder and its session file.
  const std::string& Folder() const { return folder_; }
  std::string SessionFile() const { return folder_ + "/company.session"; }
  // A folder apart from the company for archives and restores.
  const TempDir& Scratch() const { return scratch_; }
  std::string Place(const std::string& name) const {
    return scratch_.File(name);
  }

  // `acct ARGUMENTS`, run in the scratch folder.
  ShellOutcome Acct(const std::string& arguments) const;
  // `acct backup` of this company into the scratch folder as `name`.
  ShellOutcome Backup(const std::string& name) const;

 private:
  TempDir dir_;
  TempDir scratch_;
  TempDir shell_;  // the commands' output streams
  std::string folder_;
};

}  // namespace books::testing
