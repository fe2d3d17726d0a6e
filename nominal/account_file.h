// The nominal account file: 64-byte records, record n holding account n,
// open under the file number its ledger gives it.
#pragma once

#include <string>

#include "library/context.h"
#include "base/outcome.h"
#include "nominal/ledger.h"

namespace books {

class AccountFile {
 public:
  AccountFile(Context& context, int handle)
      : context_(context), handle_(handle) {}

  // Opens the file (created empty when missing); the start of a program
  // that changes the ledger goes through NominalLedger::OpenCheckedFiles
  // instead.
  void OpenAccountFile();
  // On a file a program before this one left open under the number.
  void AttachAccountFile() {}
  Account ReadAccount(int n);
  // The spare field is written blank and the name cut or padded to 30.
  void WriteAccount(int n, const Account& account);
  // After Open/AttachAccountFile: the account count is in range and the
  // file holds a record for every account.
  Outcome<void> CheckAccountFile() const;

  std::string AccountFilePath() const;
  // Beside the account file: the journal through which every update of
  // the ledger's files is made whole.
  std::string JournalPath() const;
  int Handle() const { return handle_; }

 private:
  Context& context_;
  int handle_;
};

}  // namespace books
