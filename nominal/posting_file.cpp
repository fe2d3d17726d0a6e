/*
 * Moves postings and the control record between the file and their decoded forms through the
 * buffer FileBuffer gives for the handle. A read request comes before decoding, and encoding comes
 * before a write request. The control record stays in control_ from opening or attaching on, and
 * CheckPostingFile and HasRoomFor judge by that copy.
 */
#include "nominal/posting_file.h"

#include "library/file_request.h"
#include "library/numeric_text.h"
#include "nominal/record_codec.h"

namespace books {

std::string PostingFile::PostingFilePath() const {
  return context_.session.nominal_path + context_.session.posting_file_name;
}

void PostingFile::OpenPostingFile() {
  FileRequest(context_, "O", handle_, PostingFilePath(), kPostingRecordLength);
  AttachPostingFile();
}

void PostingFile::AttachPostingFile() {
  if (context_.platform.files.RecordCount(handle_) == 0) {
    control_ = ControlRecord{};
    WriteControlRecord(control_.last_record);
    return;
  }
  FileRequest(context_, "R", handle_, "", 0, 1);
  control_ = DecodeControlRecord(FileBuffer(context_, handle_));
}

Outcome<void> PostingFile::CheckPostingFile() const {
  const long held = context_.platform.files.RecordCount(handle_);
  if (control_.last_record < 1 || control_.last_record > held)
    return RefusedWith("The nominal posting file\n" + PostingFilePath() +
                       "\nis damaged: its control record gives " +
                       std::to_string(control_.last_record) +
                       " as the last record in use, and the file holds " +
                       Counted(held, "record") + ".");
  return Outcome<void>{};
}

Posting PostingFile::ReadPosting(int r) {
  FileRequest(context_, "R", handle_, "", 0, r);
  return DecodePosting(FileBuffer(context_, handle_));
}

// Leaves last_record as it is: a caller that adds a record must call WriteControlRecord too, or
// the record stays outside those in use.
void PostingFile::WritePosting(int r, const Posting& posting) {
  EncodePosting(posting, FileBuffer(context_, handle_));
  FileRequest(context_, "W", handle_, "", 0, r);
}

void PostingFile::WriteControlRecord(std::int16_t last_record) {
  control_.last_record = last_record;
  EncodeControlRecord(control_, FileBuffer(context_, handle_));
  FileRequest(context_, "W", handle_, "", 0, 1);
}

bool PostingFile::HasRoomFor(long postings) const {
  // With last_record 10, 5 more postings would take records 11 to 15, so 15 is held against the
  // limit.
  return postings >= 0 && static_cast<long>(control_.last_record) + postings <=
                              kMaxPostingRecord;
}

}  // namespace books
