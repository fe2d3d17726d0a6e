// The nominal ledger data files as every nominal program sees them: the
// account categories, the nominal account file and the nominal posting
// file, each one concept of its own, under the file numbers of the program
// that runs; and the posting of an amount to an account, which changes
// both files. Reads return the record; nothing is kept between calls but
// the categories and the posting file's control record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/context.h"
#include "nominal/account_categories.h"
#include "nominal/account_file.h"
#include "nominal/ledger.h"
#include "nominal/posting_file.h"

namespace books {

// The file numbers the two files are open under. The category file is
// read through file 1 before either is opened.
struct LedgerFileNumbers {
  int account = 0;
  int posting = 0;
};
// The posting run and the month end: closed again when they return to the
// menu.
inline constexpr LedgerFileNumbers kPostingProgramFiles{1, 2};
// The accounts production chain: opened by its first program and left open
// for the next, to the end of the chain.
inline constexpr LedgerFileNumbers kChainFiles{4, 2};
inline constexpr int kCategoryFileNumber = 1;

class NominalLedger {
 public:
  NominalLedger(Context& context, LedgerFileNumbers numbers)
      : context_(context),
        numbers_(numbers),
        categories_(context),
        accounts_(context, numbers.account),
        postings_(context, numbers.posting) {}

  LedgerFileNumbers FileNumbers() const { return numbers_; }
  // Both files, as ReturnToMenu gives them up.
  std::vector<int> HeldFiles() const {
    return {numbers_.account, numbers_.posting};
  }

  // The account categories (nominal/account_categories.h), read through
  // kCategoryFileNumber.
  Outcome<void> LoadCategories() {
    return categories_.LoadCategories(kCategoryFileNumber);
  }
  CategoryRange FindCategory(const std::string& code) const {
    return categories_.FindCategory(code);
  }
  AccountCheck CheckAccountNumber(const std::string& text) const {
    return categories_.CheckAccountNumber(text);
  }
  const AccountCategories& Categories() const { return categories_; }

  // The start of a program that changes the ledger: first finishes an
  // update that a program left cut short (nominal/ledger_update.h), then
  // judges both files on disk without opening them for writing, then opens
  // them and checks what the open files hold. Not ok, with the message for
  // the refusal screen, when either is damaged; nothing has then been
  // created or written.
  Outcome<void> OpenCheckedFiles();

  // The account file (nominal/account_file.h).
  void OpenAccountFile() { accounts_.OpenAccountFile(); }
  void AttachAccountFile() { accounts_.AttachAccountFile(); }
  Account ReadAccount(int n) { return accounts_.ReadAccount(n); }
  void WriteAccount(int n, const Account& account) {
    accounts_.WriteAccount(n, account);
  }
  Outcome<void> CheckAccountFile() const {
    return accounts_.CheckAccountFile();
  }

  // The posting file (nominal/posting_file.h).
  void OpenPostingFile() { postings_.OpenPostingFile(); }
  void AttachPostingFile() { postings_.AttachPostingFile(); }
  Posting ReadPosting(int r) { return postings_.ReadPosting(r); }
  void WritePosting(int r, const Posting& posting) {
    postings_.WritePosting(r, posting);
  }
  void WriteControlRecord(std::int16_t last_record) {
    postings_.WriteControlRecord(last_record);
  }
  int LastRecord() const { return postings_.LastRecord(); }
  void RefreshControl() { postings_.RefreshControl(); }
  Outcome<void> CheckPostingFile() const {
    return postings_.CheckPostingFile();
  }
  bool HasRoomFor(long postings) const {
    return postings_.HasRoomFor(postings);
  }

  // Whether a posting may be linked to account n: its chain ends are both
  // 0 or both within 2..last_record. Refused, naming the account and the
  // problem, when they are not.
  Outcome<void> CheckPosting(int n);
  // Appends one posting to account n and returns the account as written.
  // Throws FileFault, before anything is read or written, when the file
  // has no record number left (last_record is kMaxPostingRecord), and
  // before anything is written when the account's chain ends lie outside
  // the records in use. A posting is several writes: the programs post only
  // inside an update (nominal/ledger_update.h), which makes them reach the
  // files whole.
  Account PostToAccount(int n, float date, const std::string& reference,
                        double amount);

  std::string ChartFilePath() const { return categories_.ChartFilePath(); }
  std::string AccountFilePath() const { return accounts_.AccountFilePath(); }
  std::string PostingFilePath() const { return postings_.PostingFilePath(); }
  std::string JournalPath() const { return accounts_.JournalPath(); }
  int AccountHandle() const { return numbers_.account; }

 private:
  // Whether account n's chain ends allow a new posting.
  Outcome<void> CheckChain(int n, const Account& account) const;

  Context& context_;
  LedgerFileNumbers numbers_;
  AccountCategories categories_;
  AccountFile accounts_;
  PostingFile postings_;
};

}  // namespace books
