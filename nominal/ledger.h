// The records of the nominal ledger data files and their limits: the
// account, the posting and the posting file's control record, the account
// categories and the answers of the category look-ups. The files
// themselves are read and written through nominal/nominal_ledger.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace books {

inline constexpr int kAccountRecordLength = 64;
inline constexpr int kPostingRecordLength = 32;
// The category table's slots.
inline constexpr int kMaxLedgerCategories = 99;
inline constexpr int kMaxAccounts = 500;
// Record numbers are 16-bit: record 1 is the control record.
inline constexpr int kMaxPostingRecord = 32767;

struct Account {
  std::string name = std::string(30, ' ');
  double brought_forward = 0;
  double balance = 0;
  std::int16_t first_posting = 0;
  std::int16_t last_posting = 0;
  float rate = 0;
};

struct Posting {
  float date = 0;  // YYMMDD
  std::string reference;
  double amount = 0;
  double running_balance = 0;
  std::int16_t previous_posting = 0;
  std::int16_t next_posting = 0;
};

// Record 1 of the posting file: three reserved integers kept as read, and
// last_record.
struct ControlRecord {
  std::int16_t reserved_0 = 0;
  std::int16_t reserved_2 = 0;
  std::int16_t last_record = 1;
  std::int16_t reserved_6 = 0;
};

struct Category {
  std::string code;
  std::string description;
  int first_account = 0;
  int last_account = 0;
};

// FindCategory's answer: 0, 0 and "NOT FOUND" for an unknown code.
struct CategoryRange {
  int first_account = 0;
  int last_account = 0;
  std::string description;
};

struct AccountCheck {
  std::string flag = "N";  // "Y" valid
  int account = 0;
  std::string category;
};

}  // namespace books
