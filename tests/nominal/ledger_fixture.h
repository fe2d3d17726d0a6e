// Small nominal ledger data folders for tests: a chart file, an account
// file and a posting file written byte by byte in their stored layouts, and
// the records read back from disk. Header-only so that the posting and
// month-end tests share it.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "library/record_view.h"
#include "tests/kit/harness.h"

namespace books::testing {

struct StoredAccount {
  std::string name;
  double brought_forward = 0;
  double balance = 0;
  std::int16_t first_posting = 0;
  std::int16_t last_posting = 0;
  float rate = 0;
  std::string spare = std::string(10, ' ');
};

struct StoredPosting {
  float date = 0;
  std::string reference;
  double amount = 0;
  double running_balance = 0;
  std::int16_t previous_posting = 0;
  std::int16_t next_posting = 0;
};

struct StoredControl {
  std::int16_t reserved_0 = 0;
  std::int16_t reserved_2 = 0;
  std::int16_t last_record = 1;
  std::int16_t reserved_6 = 0;
};

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteBytes(const std::string& path,
                       const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::vector<std::uint8_t> EncodeAccount(const StoredAccount& a) {
  std::vector<std::uint8_t> record(64, 0);
  RecordView view(record);
  view.PutText(0, 30, a.name);
  view.PutDouble(30, a.brought_forward);
  view.PutDouble(38, a.balance);
  view.PutInt16(46, a.first_posting);
  view.PutInt16(48, a.last_posting);
  view.PutSingle(50, a.rate);
  view.PutText(54, 10, a.spare);
  return record;
}

inline StoredAccount DecodeAccount(std::vector<std::uint8_t> record) {
  RecordView view(record);
  return StoredAccount{view.Text(0, 30), view.Double(30), view.Double(38),
                       view.Int16(46),   view.Int16(48),  view.Single(50),
                       view.Text(54, 10)};
}

inline std::vector<std::uint8_t> EncodePosting(const StoredPosting& p) {
  std::vector<std::uint8_t> record(32, 0);
  RecordView view(record);
  view.PutSingle(0, p.date);
  view.PutText(4, 6, p.reference);
  view.PutDouble(10, p.amount);
  view.PutDouble(18, p.running_balance);
  view.PutText(26, 2, "");
  view.PutInt16(28, p.previous_posting);
  view.PutInt16(30, p.next_posting);
  return record;
}

inline StoredPosting DecodePosting(std::vector<std::uint8_t> record) {
  RecordView view(record);
  return StoredPosting{view.Single(0),  view.Text(4, 6), view.Double(10),
                       view.Double(18), view.Int16(28),  view.Int16(30)};
}

inline std::vector<std::uint8_t> EncodeControl(const StoredControl& c) {
  std::vector<std::uint8_t> record(32, ' ');
  RecordView view(record);
  view.PutInt16(0, c.reserved_0);
  view.PutInt16(2, c.reserved_2);
  view.PutInt16(4, c.last_record);
  view.PutInt16(6, c.reserved_6);
  return record;
}

// Record n (from 1) of a file of `length`-byte records, as stored.
inline std::vector<std::uint8_t> StoredRecord(const std::string& path,
                                              int length, long n) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  const std::size_t from = static_cast<std::size_t>((n - 1) * length);
  if (from + length > bytes.size()) return {};
  return {bytes.begin() + static_cast<long>(from),
          bytes.begin() + static_cast<long>(from) + length};
}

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
    std::string chart = "3\r\n\"BA\",\"BANK, CASH\",1,2\r\n";
    chart += "\"ZA\",\"CAPITAL\",3,4\r\n\"ZD\",\"TRADING\",5," +
             std::to_string(account_count) + "\r\n";
    for (int n = 1; n <= account_count; ++n)
      chart += std::string(n > 1 ? "," : "") + (n <= 2   ? "\"BA\""
                                                : n <= 4 ? "\"ZA\""
                                                         : "\"ZD\"");
    chart += "\r\n";
    WriteChart(chart);
  }

  std::string ChartPath() const { return h_.Dir().File("NOMCAT"); }
  std::string AccountPath() const { return h_.Dir().File("NOMACC"); }
  std::string PostingPath() const { return h_.Dir().File("NOMPOST"); }

  void WriteChart(const std::string& text) { WriteText(ChartPath(), text); }
  void WriteAccounts(const std::vector<StoredAccount>& accounts) {
    std::vector<std::uint8_t> bytes;
    for (const StoredAccount& a : accounts) {
      const auto record = EncodeAccount(a);
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    WriteBytes(AccountPath(), bytes);
  }
  void WriteControlOnly(const StoredControl& control) {
    WriteBytes(PostingPath(), EncodeControl(control));
  }
  void WritePostings(const StoredControl& control,
                     const std::vector<StoredPosting>& postings) {
    std::vector<std::uint8_t> bytes = EncodeControl(control);
    for (const StoredPosting& p : postings) {
      const auto record = EncodePosting(p);
      bytes.insert(bytes.end(), record.begin(), record.end());
    }
    WriteBytes(PostingPath(), bytes);
  }

  StoredAccount Account(int n) const {
    return DecodeAccount(StoredRecord(AccountPath(), 64, n));
  }
  StoredPosting Posting(int r) const {
    return DecodePosting(StoredRecord(PostingPath(), 32, r));
  }
  StoredControl Control() const {
    auto record = StoredRecord(PostingPath(), 32, 1);
    RecordView view(record);
    return StoredControl{view.Int16(0), view.Int16(2), view.Int16(4),
                         view.Int16(6)};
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
