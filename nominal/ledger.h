// The nominal ledger data files as every nominal program sees them: the
// account category tables, the nominal account file with its current
// account, and the nominal posting file with its control record and current
// posting. One NominalLedger belongs to the running program's state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/context.h"

namespace books {

inline constexpr int kAccountRecordLength = 64;
inline constexpr int kPostingRecordLength = 32;
inline constexpr int kMaxCategories = 99;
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

// The outcome of loading the category file: ok, or what is wrong with it
// (the file name included), for the program to show before it returns to
// its menu.
struct LoadResult {
  bool ok = true;
  std::string message;
};

class NominalLedger {
 public:
  explicit NominalLedger(Context& context) : context_(context) {}

  LoadResult LoadCategories(int handle);
  CategoryRange FindCategory(const std::string& code) const;
  AccountCheck CheckAccountNumber(const std::string& text) const;

  void OpenAccountFile(int handle);
  void AttachAccountFile(int handle);
  void ReadAccount(int n);
  void WriteAccount(int n);

  void OpenPostingFile(int handle);
  void AttachPostingFile(int handle);
  void ReadPosting(int r);
  void WritePosting(int r);
  void WriteControlRecord();
  // Whether `postings` more postings fit below the record number limit.
  bool HasRoomFor(long postings) const;
  void PostToAccount(int n, float date, const std::string& reference,
                     double amount);

  Account account;  // the current account
  Posting posting;  // the current posting
  ControlRecord control;
  std::vector<Category> categories;           // slots 1..C at [0..C-1]
  std::vector<std::string> account_category;  // account n at [n-1]

 private:
  Context& context_;
  int account_handle_ = 0;
  int posting_handle_ = 0;
};

}  // namespace books
