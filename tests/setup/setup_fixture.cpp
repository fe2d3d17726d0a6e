#include "tests/setup/setup_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "library/record_view.h"
#include "startup/session_file.h"

namespace books::testing {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::vector<std::uint8_t>> Records(const std::string& path,
                                               int length) {
  const std::string bytes = ReadBytes(path);
  std::vector<std::vector<std::uint8_t>> records;
  for (std::size_t at = 0; at + length <= bytes.size(); at += length)
    records.emplace_back(bytes.begin() + static_cast<long>(at),
                         bytes.begin() + static_cast<long>(at + length));
  return records;
}

StoredLedger ReadLedger(const std::string& folder) {
  StoredLedger ledger;
  for (auto& record : Records(folder + "/" + kAccountFileName, 64)) {
    RecordView view(record);
    ledger.accounts.push_back({view.Text(0, 30), view.Double(30),
                               view.Double(38), view.Int16(46), view.Int16(48),
                               view.Single(50), view.Text(54, 10)});
  }
  auto postings = Records(folder + "/" + kPostingFileName, 32);
  if (postings.empty()) return ledger;
  ledger.last_record = RecordView(postings[0]).Int16(4);
  for (std::size_t r = 1; r < postings.size(); ++r) {
    RecordView view(postings[r]);
    ledger.postings.push_back({view.Single(0), view.Text(4, 6), view.Double(10),
                               view.Double(18), view.Int16(28),
                               view.Int16(30)});
  }
  return ledger;
}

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

CompanyFixture::CompanyFixture(const CompanyOptions& options)
    : folder_(dir_.File("company")),
      outcome_(CreateCompany(folder_, options, kSetupDay)) {}

std::unique_ptr<Harness> CompanyFixture::MakeHarness() const {
  auto harness = std::make_unique<Harness>();
  SessionFileError error;
  auto file = ReadSessionFile(File(kSessionFileName), error);
  EXPECT_TRUE(file) << error.message;
  if (file) {
    harness->session = file->session;
    harness->session.session_date = kSetupDay.Text();
    harness->session.session_date_number = kSetupDay.Number();
    harness->platform().program_directory = file->settings.program_directory;
  }
  return harness;
}

}  // namespace books::testing
