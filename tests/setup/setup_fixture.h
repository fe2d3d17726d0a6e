// Helpers of the set-up tests: a company made in a temporary folder, its
// nominal files decoded, and a harness whose session is the company's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "setup/company_layout.h"
#include "setup/new_company.h"
#include "tests/kit/harness.h"
#include "tests/kit/ledger_records.h"

namespace books::testing {

// The day the test companies are made on.
inline const CalendarDate kSetupDay{2025, 6, 15};

// Every file and folder below `folder` with its bytes, for before/after
// comparisons ("NAME/" for folders).
std::vector<std::pair<std::string, std::string>> FolderContent(
    const std::string& folder);

CompanyOptions Options(BusinessKind kind, bool products, bool demo);

// A company made in a folder of its own below a temporary folder.
class CompanyFixture {
 public:
  explicit CompanyFixture(const CompanyOptions& options);
  const std::string& Folder() const { return folder_; }
  std::string File(const std::string& name) const {
    return folder_ + "/" + name;
  }
  const SetupOutcome& Outcome() const { return outcome_; }
  // A harness running on the company's session file; its own printer.
  std::unique_ptr<Harness> MakeHarness() const;

 private:
  TempDir dir_;
  std::string folder_;
  SetupOutcome outcome_;
};

}  // namespace books::testing
