/*
 * Builds the companies that the set-up tests work on and takes comparable pictures of folders.
 * CompanyFixture creates its company while it is being constructed; MakeHarness later reads the
 * session file from disk, so the harness runs on what the set-up really wrote.
 */
#include "tests/setup/setup_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "startup/session_file.h"

namespace books::testing {

std::vector<std::pair<std::string, std::string>> FolderContent(
    const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> content;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name =
        std::filesystem::relative(entry.path(), folder).string();
    if (entry.is_directory())
      content.emplace_back(name + "/", "");
    else
      content.emplace_back(name, ReadBytes(entry.path().string()));
  }
  // Directory iteration has no fixed order; without the sort, two equal folders could compare as
  // different.
  std::sort(content.begin(), content.end());
  return content;
}

CompanyOptions Options(BusinessKind kind, bool products, bool demo) {
  CompanyOptions options;
  options.company_name = demo ? "DEMONSTRATION TRADING LTD" : "TEST TRADERS";
  options.kind = kind;
  options.products = products;
  options.demo = demo;
  return options;
}

// Members are initialised in the order they are declared: dir_, folder_, outcome_. Each needs the
// one before it. A failed creation is not reported here but kept for Outcome().
CompanyFixture::CompanyFixture(const CompanyOptions& options)
    : folder_(dir_.File("company")),
      outcome_(CreateCompany(folder_, options, kSetupDay)) {}

std::unique_ptr<Harness> CompanyFixture::MakeHarness() const {
  auto harness = std::make_unique<Harness>();
  auto file = ReadSessionFile(File(kSessionFileName));
  EXPECT_TRUE(file.ok()) << file.reason();
  if (file.ok()) {
    harness->session = file.value().session;
    // The date is pinned to the set-up day in both forms, text and number, which must agree.
    harness->session.session_date = kSetupDay.Text();
    harness->session.session_date_number = kSetupDay.Number();
    harness->platform().program_directory =
        file.value().settings.program_directory;
  }
  return harness;
}

}  // namespace books::testing
