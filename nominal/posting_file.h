// The nominal posting file: record 1 the control record, records 2 to
// last_record the postings, chained per account. The control record is
// read when the file is opened or attached and held for the program's run.
#pragma once

#include <cstdint>
#include <string>

#include "library/context.h"
#include "base/outcome.h"
#include "nominal/ledger.h"

namespace books {

class PostingFile {
 public:
  PostingFile(Context& context, int handle)
      : context_(context), handle_(handle) {}

  // Opens the file and reads its control record. An empty file is a new
  // posting file: it is given its control record at once, with
  // last_record 1 and the reserved integers 0.
  void OpenPostingFile();
  // The same on a file a program before this one left open.
  void AttachPostingFile();
  Posting ReadPosting(int r);
  // The spare field is written blank and the reference cut or padded to 6.
  void WritePosting(int r, const Posting& posting);
  // Writes the control record with `last_record`, its reserved integers as
  // they were read.
  void WriteControlRecord(std::int16_t last_record);
  int LastRecord() const { return control_.last_record; }
  // Reads the control record again: another program may have posted since
  // it was read.
  void RefreshControl() { AttachPostingFile(); }
  // After Open/AttachPostingFile: the control record's last_record is at
  // least 1 and not beyond the records the file holds.
  Outcome<void> CheckPostingFile() const;
  // Whether `postings` more postings fit below the record number limit.
  bool HasRoomFor(long postings) const;

  std::string PostingFilePath() const;
  int Handle() const { return handle_; }

 private:
  Context& context_;
  int handle_;
  ControlRecord control_;
};

}  // namespace books
