// The nominal posting file: record 1 the control record, records 2 to
// last_record the postings, chained per account.
#include "library/file_request.h"
#include "library/numeric_text.h"
#include "nominal/ledger.h"
#include "nominal/record_codec.h"
#include "nominal/soundness.h"

namespace books {
std::string NominalLedger::PostingFilePath() const {
  return context_.session.nominal_path + context_.session.posting_file_name;
}

void NominalLedger::OpenPostingFile(int handle) {
  FileRequest(context_, "O", handle, PostingFilePath(), kPostingRecordLength);
  AttachPostingFile(handle);
}

void NominalLedger::AttachPostingFile(int handle) {
  posting_handle_ = handle;
  if (context_.platform.files.RecordCount(handle) == 0) {
    control = ControlRecord{};
    WriteControlRecord();
    return;
  }
  FileRequest(context_, "R", handle, "", 0, 1);
  control = DecodeControlRecord(FileBuffer(context_, handle));
}

LoadResult NominalLedger::CheckPostingFile() const {
  const long held = context_.platform.files.RecordCount(posting_handle_);
  if (control.last_record < 1 || control.last_record > held)
    return LoadResult{false,
                      "The nominal posting file\n" + PostingFilePath() +
                          "\nis damaged: its control record gives " +
                          std::to_string(control.last_record) +
                          " as the last record in use, and the file holds " +
                          Counted(held, "record") + "."};
  return LoadResult{};
}

void NominalLedger::ReadPosting(int r) {
  FileRequest(context_, "R", posting_handle_, "", 0, r);
  posting = DecodePosting(FileBuffer(context_, posting_handle_));
}

void NominalLedger::WritePosting(int r) {
  EncodePosting(posting, FileBuffer(context_, posting_handle_));
  FileRequest(context_, "W", posting_handle_, "", 0, r);
}

void NominalLedger::RefreshControl() { AttachPostingFile(posting_handle_); }

void NominalLedger::WriteControlRecord() {
  EncodeControlRecord(control, FileBuffer(context_, posting_handle_));
  FileRequest(context_, "W", posting_handle_, "", 0, 1);
}

std::string NominalLedger::PostingProblem(int n) {
  ReadAccount(n);
  const std::string problem = ChainEndProblem(account, control.last_record);
  return problem.empty() ? "" : "account " + std::to_string(n) + ": " + problem;
}

bool NominalLedger::HasRoomFor(long postings) const {
  return postings >= 0 &&
         static_cast<long>(control.last_record) + postings <= kMaxPostingRecord;
}

void NominalLedger::PostToAccount(int n, float date,
                                  const std::string& reference, double amount) {
  if (control.last_record >= kMaxPostingRecord)
    throw FileFault{"the nominal posting file is full (" +
                    std::to_string(kMaxPostingRecord) +
                    " records): run the month end before posting again"};
  if (const std::string problem = PostingProblem(n); !problem.empty())
    throw FileFault{"the nominal account file " + AccountFilePath() + ": " +
                    problem + "; nothing more has been posted"};
  const std::int16_t r = static_cast<std::int16_t>(control.last_record + 1);
  control.last_record = r;
  const std::int16_t previous = account.last_posting;
  if (account.first_posting == 0) {
    account.first_posting = r;
  } else {
    ReadPosting(previous);
    posting.next_posting = r;
    WritePosting(previous);
  }
  posting.date = date;
  posting.reference = reference;
  posting.amount = amount;
  posting.running_balance = account.balance + amount;
  posting.previous_posting = previous;
  posting.next_posting = 0;
  account.balance = posting.running_balance;
  account.last_posting = r;
  WritePosting(r);
  WriteControlRecord();
  WriteAccount(n);
}

}  // namespace books
