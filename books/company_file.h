// A file of the company as an update asks for it: where it stands in the
// one lock order, the open file whose write byte stands for it, and where
// an update led by it keeps its journal. A new kind of file joins the
// updates of the company by a rank in CompanyLockOrder and a function that
// describes it (books/company_files.h); CompanyUpdate needs no change.
#pragma once

#include <string>

namespace books {

// The one order in which an update holds the files it changes for writing:
// lowest first. Two programs that hold files in the same order can never
// each wait for a file the other holds. A new file takes the next free
// rank: ranks are never reordered, since programs of an older build may
// share the company.
enum class CompanyLockOrder : int {
  kLedger = 10,     // the nominal account file (with the posting file)
  kStockFile = 20,  // STOCK
  kUnitTable = 30,  // UNITS
  kMovements = 40,  // STKMOVE, the stock movement file
};

struct CompanyFile {
  CompanyLockOrder rank = CompanyLockOrder::kLedger;
  // The open record file whose write byte is held while the update writes
  // this file (or these files: the ledger's two go with its account file).
  int lock_file = 0;
  // Where the journal of an update led by this file lies: beside the file,
  // so that a start that opens the file finds it.
  std::string journal_path;
  // A text file that is only ever replaced whole: an update of it alone
  // needs no journal, since its rename is already all or nothing.
  bool replaced_whole = false;
};

}  // namespace books
