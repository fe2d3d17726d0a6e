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

  // Reads the account category file whole (it is not left open on
  // `handle`). Not ok, with a message naming the file and the fault, for a
  // missing file, a file that ends before the C entries and N codes, more
  // than kMaxLedgerCategories categories, a count or account number that
  // is not a whole number, or an account_count outside 1..kMaxAccounts;
  // the tables are then left as they were. Unquoted values lose their trailing blanks.
  LoadResult LoadCategories(int handle);
  // account_count within 1..kMaxAccounts; the programs that do not load the
  // categories check it before they open anything.
  LoadResult CheckAccountCount() const;
  CategoryRange FindCategory(const std::string& code) const;
  AccountCheck CheckAccountNumber(const std::string& text) const;

  // The start of a program that changes the ledger: first finishes an
  // update that a program left cut short (nominal/ledger_update.h), then
  // judges both files on disk without opening them for writing, then opens
  // them on the two handles and checks what the open files hold. Not ok, with the message
  // for the refusal screen, when either is damaged; nothing has then been
  // created or written.
  LoadResult OpenCheckedFiles(int account_handle, int posting_handle);

  // Opens the file (created empty when missing) and lays the record layout
  // over it; the start of a program that changes the ledger goes through
  // OpenCheckedFiles instead.
  void OpenAccountFile(int handle);
  void AttachAccountFile(int handle);
  void ReadAccount(int n);
  void WriteAccount(int n);
  // After Open/AttachAccountFile: the account count is in range and the
  // file holds a record for every account.
  LoadResult CheckAccountFile() const;

  // Opens the posting file and reads its control record. An empty file is
  // a new posting file: it is given its control record at once, with
  // last_record 1 and the reserved integers 0.
  void OpenPostingFile(int handle);
  void AttachPostingFile(int handle);
  void ReadPosting(int r);
  void WritePosting(int r);
  void WriteControlRecord();
  // Reads the control record again: another program may have posted since
  // it was read.
  void RefreshControl();
  // After Open/AttachPostingFile: the control record's last_record is at
  // least 1 and not beyond the records the file holds.
  LoadResult CheckPostingFile() const;
  // Whether `postings` more postings fit below the record number limit.
  bool HasRoomFor(long postings) const;
  // Whether a posting may be linked to account n: its chain ends are both
  // 0 or both within 2..last_record. Empty when it may, else the problem
  // naming the account. Reads the account into the current account.
  std::string PostingProblem(int n);
  // Throws FileFault, before anything is read or written, when the file
  // has no record number left (last_record is kMaxPostingRecord), and
  // before anything is written when the account's chain ends lie outside
  // the records in use. A posting is several writes: the programs post only
  // inside an update (nominal/ledger_update.h), which makes them reach the
  // files whole.
  void PostToAccount(int n, float date, const std::string& reference,
                     double amount);

  std::string ChartFilePath() const;
  std::string AccountFilePath() const;
  std::string PostingFilePath() const;
  // Beside the account file: the journal through which every update of
  // the ledger's files is made whole.
  std::string JournalPath() const;
  int AccountHandle() const { return account_handle_; }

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
