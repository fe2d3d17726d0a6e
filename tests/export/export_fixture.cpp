/*
 * Sets up a demonstration company in a temporary folder and gives the export tests two independent
 * views of it: what its files hold and what an export of it says. Amounts from either side are
 * turned into whole pence, so they can be compared exactly. Exports run the built program as a
 * separate process, while MakeHarness runs sessions on the same company inside the test.
 */
#include "tests/export/export_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "setup/company_layout.h"
#include "setup/demo_company.h"
#include "setup/new_company.h"
#include "startup/session_file.h"
#include "tests/kit/ledger_records.h"

namespace books::testing {

std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote is one character of the field and a single one closes it:
      // "A,""B" reads as A,"B. The extra step keeps the second quote from closing the field.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.push_back(field);
      field.clear();
    } else if (c == '\n' || c == '\r') {
      // CR LF counts as one line end; taken separately, the LF would add a row with one empty
      // field.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      row.push_back(field);
      field.clear();
      rows.push_back(row);
      row.clear();
    } else {
      field += c;
    }
  }
  // Keeps a last row that has no line end. After a final line end both are empty and no row is
  // added.
  if (!field.empty() || !row.empty()) {
    row.push_back(field);
    rows.push_back(row);
  }
  return rows;
}

std::int64_t PenceOf(const std::string& amount_text) {
  // Rounded, not cut off: 1.15 * 100.0 comes out just below 115.
  return std::llround(std::stod(amount_text) * 100.0);
}

std::string StoredName(const std::string& name) {
  // For a name of blanks only, npos + 1 wraps to 0 and the result is empty.
  return name.substr(0, name.find_last_not_of(' ') + 1);
}

// folder_ is built from dir_, so dir_ must stay declared before it.
DemoBooks::DemoBooks() : folder_(dir_.File("company")) {
  CompanyOptions options;
  options.company_name = kDemoCompanyName;
  options.demo = true;
  const SetupOutcome outcome = CreateCompany(folder_, options, kBooksDay);
  EXPECT_EQ(outcome.status, 0) << outcome.message;
}

std::string DemoBooks::SessionFile() const { return File(kSessionFileName); }

std::unique_ptr<Harness> DemoBooks::MakeHarness() const {
  auto harness = std::make_unique<Harness>();
  auto file = ReadSessionFile(SessionFile());
  EXPECT_TRUE(file.ok()) << file.reason();
  if (file.ok()) {
    harness->session = file.value().session;
    // A fixed date keeps the sessions independent of the day the tests run.
    harness->session.session_date = kBooksDay.Text();
    harness->session.session_date_number = kBooksDay.Number();
  }
  return harness;
}

Outcome DemoBooks::Export(const std::string& arguments) const {
  const char* binary = std::getenv("ACCT_BINARY");
  if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
  // The arguments go to the shell as they are, so one string can hold several; callers quote any
  // path in them.
  return RunShell(scratch_, ShellQuoted(binary ? binary : "acct") + " export " +
                                ShellQuoted(SessionFile()) + " " + arguments);
}

Balances DemoBooks::AccountFileBalances() const {
  Balances balances;
  int n = 0;
  // An account's number is its record's place in the file, counted from 1.
  for (const auto& record :
       Records(File(kAccountFileName), kStoredAccountLength))
    balances[++n] = std::llround(DecodeAccount(record).balance * 100.0);
  return balances;
}

std::map<std::string, std::string> DemoBooks::Content() const {
  std::map<std::string, std::string> content;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(folder_)) {
    const std::string name =
        std::filesystem::relative(entry.path(), folder_).string();
    // Folders are entered with a mark instead of bytes, so one that appears or vanishes also makes
    // two snapshots differ.
    content[name] = entry.is_directory() ? "/" : ReadBytes(entry.path());
  }
  return content;
}

Balances HledgerBalances(const TempDir& scratch, const std::string& journal) {
  const Outcome outcome =
      RunShell(scratch, "hledger -f " + ShellQuoted(journal) +
                            " balance --flat -E -O csv");
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  Balances balances;
  const auto rows = CsvRows(outcome.out);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].size() != 2 || rows[i][0] == "total") continue;
    const std::string& name = rows[i][0];
    // A name of digits only gives npos, which also passes as at least 3. "062 BANK" is account 62,
    // but "62 BANK" counts as unnumbered.
    const bool numbered =
        name.size() >= 3 && name.find_first_not_of("0123456789") >= 3;
    balances[numbered ? std::stoi(name.substr(0, 3)) : kUnnumbered] =
        PenceOf(rows[i][1]);
  }
  return balances;
}

}  // namespace books::testing
