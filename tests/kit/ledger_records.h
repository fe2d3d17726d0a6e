// The nominal ledger's stored records as tests see them: account (64 bytes),
// posting and control (32 bytes) records encoded and decoded in their stored
// layouts, whole files read and written as bytes, and chart files built
// from categories and account codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/kit/file_bytes.h"

namespace books::testing {

// The stored record lengths, written out here so that the tests check the
// files against the layout itself.
inline constexpr int kStoredAccountLength = 64;
inline constexpr int kStoredPostingLength = 32;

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

// Record 1 of the posting file.
struct StoredControl {
  std::int16_t reserved_0 = 0;
  std::int16_t reserved_2 = 0;
  std::int16_t last_record = 1;
  std::int16_t reserved_6 = 0;
};

std::vector<std::uint8_t> EncodeAccount(const StoredAccount& a);
StoredAccount DecodeAccount(std::vector<std::uint8_t> record);
std::vector<std::uint8_t> EncodePosting(const StoredPosting& p);
StoredPosting DecodePosting(std::vector<std::uint8_t> record);
// Bytes 8 to 31 of the control record are blanks.
std::vector<std::uint8_t> EncodeControl(const StoredControl& c);
StoredControl DecodeControl(std::vector<std::uint8_t> record);

// A company's nominal account and posting files as stored.
struct StoredLedger {
  std::vector<StoredAccount> accounts;  // account n at [n - 1]
  std::int16_t last_record = 0;
  std::vector<StoredPosting> postings;  // record r at [r - 2]
};

// The files NOMACC and NOMPOST of the company in `folder`.
StoredLedger ReadLedger(const std::string& folder);

// A category line of a chart file: accounts `first` to `last`.
struct ChartEntry {
  std::string code;
  std::string title;
  int first = 0;
  int last = 0;
};

// How a chart file's lines are written.
struct ChartLayout {
  std::string line_end = "\r\n";
  // Account codes one per line instead of all on one line, comma-separated.
  bool code_per_line = false;
};

// A chart file: the number of categories, a line per category (quoted code
// and title, first and last account), then each account's quoted code.
std::string ChartText(const std::vector<ChartEntry>& categories,
                      const std::vector<std::string>& account_codes,
                      const ChartLayout& layout = {});

}  // namespace books::testing
