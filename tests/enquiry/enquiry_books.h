// A small ledger for the enquiry tests: accounts with balances brought
// forward, postings made as the posting programs make them, and the keys
// that leave the programs.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "library/context.h"
#include "nominal/nominal_ledger.h"
#include "tests/nominal/ledger_fixture.h"
#include "tests/posting/posting_keys.h"

namespace books::testing {

using PostingLeg = std::tuple<int, float, std::string, double>;

class EnquiryBooks {
 public:
  EnquiryBooks(Harness& h, int account_count)
      : h_(h), files(h, account_count) {}

  // Accounts with these balances brought forward and no postings (account
  // n at [n - 1]); accounts beyond the list stay at 0.
  void BringForward(const std::vector<double>& balances) {
    std::vector<StoredAccount> accounts;
    for (int n = 1; n <= h_.session.account_count; ++n) {
      StoredAccount a{"ACCOUNT " + std::to_string(n)};
      if (n <= static_cast<int>(balances.size()))
        a.brought_forward = a.balance =
            balances[static_cast<std::size_t>(n - 1)];
      accounts.push_back(a);
    }
    files.WriteAccounts(accounts);
  }

  // Posts each leg through the ledger, as the posting programs do.
  void Post(const std::vector<PostingLeg>& legs) {
    Context context(h_.session, h_.platform(), "TEST");
    NominalLedger ledger(context, kPostingProgramFiles);
    ledger.OpenAccountFile();
    ledger.OpenPostingFile();
    for (const auto& [n, date, reference, amount] : legs)
      ledger.PostToAccount(n, date, reference, amount);
    h_.platform().files.CloseAll();
  }

 private:
  Harness& h_;

 public:
  LedgerFiles files;
};

// A trial balance line as printed: "[n]" from column 2, the name from 8,
// the amount in the debit (41) or credit (61) column.
inline std::string TrialLine(int n, const std::string& name,
                             const std::string& amount, bool credit) {
  std::string line = Columns({{2, ("[" + std::to_string(n) + "]").substr(0, 5)},
                              {8, name + std::string(30 - name.size(), ' ')},
                              {credit ? 61 : 41, amount}});
  line.resize(80, ' ');
  return line;
}

}  // namespace books::testing
