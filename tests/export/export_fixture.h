// Helpers of the export tests: the demonstration company in a temporary
// folder with a harness on its session, the acct program and the plain-text
// accounting tools run on its exports, and the balances each side holds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "setup/calendar_date.h"
#include "tests/kit/harness.h"
#include "tests/kit/ledger_records.h"
#include "tests/kit/shell.h"

namespace books::testing {

inline const CalendarDate kBooksDay{2025, 6, 15};

using Outcome = ShellOutcome;

// RFC 4180 rows: quoted fields with doubled quotes, CR LF or LF line ends.
std::vector<std::vector<std::string>> CsvRows(const std::string& text);

// Account number -> balance in pence.
using Balances = std::map<int, std::int64_t>;
std::int64_t PenceOf(const std::string& amount_text);

// A stored name without its blank padding.
std::string StoredName(const std::string& name);

class DemoBooks {
 public:
  DemoBooks();
  const std::string& Folder() const { return folder_; }
  std::string File(const std::string& name) const {
    return folder_ + "/" + name;
  }
  std::string SessionFile() const;
  // A harness on the company's session, dated kBooksDay.
  std::unique_ptr<Harness> MakeHarness() const;

  // `acct export SESSION ARGS` through the built program.
  Outcome Export(const std::string& arguments) const;
  // Every account's balance as the account file holds it.
  Balances AccountFileBalances() const;
  // Every file of the company folder with its bytes.
  std::map<std::string, std::string> Content() const;

  const TempDir& Scratch() const { return scratch_; }

 private:
  TempDir dir_;
  TempDir scratch_;
  std::string folder_;
};

// The balances hledger reports for the journal, by the three-digit number
// that starts each account's name; an account without one is kUnnumbered.
inline constexpr int kUnnumbered = -1;
Balances HledgerBalances(const TempDir& scratch, const std::string& journal);

}  // namespace books::testing
