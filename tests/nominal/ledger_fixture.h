// Small nominal ledger data folders for tests: a chart file, an account
// file and a posting file written in their stored layouts, and the records
// read back from disk. Header-only so that the posting and month-end tests
// share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kit/harness.h"
#include "tests/kit/ledger_records.h"

namespace books::testing {

// A data folder in a harness: the session's nominal files with
// `account_count` accounts named "ACCOUNT n", no postings and a chart of
// three categories (accounts 1-2 "BA", 3-4 "ZA", the rest "ZD").
class LedgerFiles {
 public:
  LedgerFiles(Harness& h, int account_count) : h_(h) {
    h_.session.account_count = static_cast<std::int16_t>(account_count);
    std::vector<StoredAccount> accounts;
    for (int n = 1; n <= account_count; ++n)
      accounts.push_back(StoredAccount{"ACCOUNT " + std::to_string(n)});
    WriteAccounts(accounts);
    WriteControlOnly(StoredControl{});
    std::vector<std::string> codes;
    for (int n = 1; n <= account_count; ++n)
      codes.push_back(n <= 2 ? "BA" : n <= 4 ? "ZA" : "ZD");
    WriteChart(ChartText({{"BA", "BANK, CASH", 1, 2},
                          {"ZA", "CAPITAL", 3, 4},
                          {"ZD", "TRADING", 5, account_count}},
                         codes));
  }

  std::string ChartPath() const { return h_.Dir().File("NOMCAT"); }
  std::string AccountPath() const { return h_.Dir().File("NOMACC"); }
  std::string PostingPath() const { return h_.Dir().File("NOMPOST"); }

  void WriteChart(const std::string& text) { WriteBytes(ChartPath(), text); }
  void WriteAccounts(const std::vector<StoredAccount>& accounts) {
    std::vector<std::vector<std::uint8_t>> records;
    for (const StoredAccount& a : accounts) records.push_back(EncodeAccount(a));
    WriteRecords(AccountPath(), records);
  }
  void WriteControlOnly(const StoredControl& control) {
    WriteRecords(PostingPath(), {EncodeControl(control)});
  }
  void WritePostings(const StoredControl& control,
                     const std::vector<StoredPosting>& postings) {
    std::vector<std::vector<std::uint8_t>> records = {EncodeControl(control)};
    for (const StoredPosting& p : postings) records.push_back(EncodePosting(p));
    WriteRecords(PostingPath(), records);
  }

  StoredAccount Account(int n) const {
    return DecodeAccount(StoredRecord(AccountPath(), kStoredAccountLength, n));
  }
  StoredPosting Posting(int r) const {
    return DecodePosting(StoredRecord(PostingPath(), kStoredPostingLength, r));
  }
  StoredControl Control() const {
    return DecodeControl(StoredRecord(PostingPath(), kStoredPostingLength, 1));
  }
  // The record numbers of account n's chain, first to last.
  std::vector<int> Chain(int n) const {
    std::vector<int> chain;
    for (int r = Account(n).first_posting; r != 0 && chain.size() < 40000;
         r = Posting(r).next_posting)
      chain.push_back(r);
    return chain;
  }
  // The same chain followed backwards from last_posting.
  std::vector<int> ChainBackwards(int n) const {
    std::vector<int> chain;
    for (int r = Account(n).last_posting; r != 0 && chain.size() < 40000;
         r = Posting(r).previous_posting)
      chain.insert(chain.begin(), r);
    return chain;
  }

 private:
  Harness& h_;
};

}  // namespace books::testing
