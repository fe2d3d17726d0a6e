// The set-up under a failure at each of its writes: every access that
// changes the disk is failed in turn, and each run must leave the folder as
// it was and say that nothing was changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup/new_company.h"
#include "storage/file_system.h"
#include "tests/kit/harness.h"
#include "tests/setup/setup_fixture.h"

namespace books::testing {
namespace {

bool ChangesTheDisk(FileOperation operation) {
  switch (operation) {
    case FileOperation::kOpen:  // creates a missing record file
    case FileOperation::kWrite:
    case FileOperation::kSync:
    case FileOperation::kWriteText:
    case FileOperation::kRename:
    case FileOperation::kRemove:
    case FileOperation::kMakeFolder:
      return true;
    default:
      return false;
  }
}

// Fails the `target`th change (from 1); returns how many changes were
// offered to the hook.
long MakeCompanyFailing(const std::string& folder,
                        const CompanyOptions& options, long target,
                        SetupOutcome& outcome) {
  FileSystem disk;
  long changes = 0;
  disk.SetAccessHook([&](const FileAccess& access) {
    return ChangesTheDisk(access.operation) && ++changes == target;
  });
  outcome = CreateCompany(disk, folder, options, kSetupDay);
  return changes;
}

TEST(SetupFaultTest, AFailureAtAnyWriteLeavesTheFolderAsItWas) {
  for (const bool demo : {false, true}) {
    SCOPED_TRACE(demo ? "demo" : "company");
    const CompanyOptions options = Options(BusinessKind::kCompany, false, demo);
    TempDir dir;
    const std::string folder = dir.File("company");
    SetupOutcome outcome;
    const long changes = MakeCompanyFailing(folder, options, 0, outcome);
    ASSERT_EQ(outcome.status, 0) << outcome.message;
    ASSERT_GT(changes, 20);
    // The demo posts its journals record by record, some nine hundred
    // writes between the files before and the files and moves after: every
    // two hundredth of those, and every one of the rest.
    std::vector<long> targets;
    for (long target = 1; target <= changes; ++target)
      if (!demo || target <= 20 || target > changes - 16 || target % 200 == 0)
        targets.push_back(target);
    for (const long target : targets) {
      SCOPED_TRACE(target);
      TempDir fresh;
      const std::string place = fresh.File("company");
      MakeCompanyFailing(place, options, target, outcome);
      // The first two changes make the folder and the staging folder in
      // it: their failure is a refusal.
      EXPECT_EQ(outcome.status, target <= 2 ? 2 : 5) << outcome.message;
      if (target > 2) {
        EXPECT_NE(outcome.message.find("nothing was changed"),
                  std::string::npos)
            << outcome.message;
      }
      EXPECT_TRUE(FolderContent(fresh.Path()).empty()) << outcome.message;
    }
  }
}

}  // namespace
}  // namespace books::testing
