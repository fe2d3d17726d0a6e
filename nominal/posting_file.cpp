// The nominal posting file: record 1 the control record, records 2 to
// last_record the postings, chained per account.
#include "library/file_request.h"
#include "library/numeric_text.h"
#include "library/record_view.h"
#include "nominal/ledger.h"

namespace books {
namespace {

// Control record.
constexpr int kReserved0 = 0;
constexpr int kReserved2 = 2;
constexpr int kLastRecord = 4;
constexpr int kReserved6 = 6;
constexpr int kFiller = 8;
constexpr int kFillerWidth = 24;
// Posting record.
constexpr int kDate = 0;
constexpr int kReference = 4;
constexpr int kReferenceWidth = 6;
constexpr int kAmount = 10;
constexpr int kRunningBalance = 18;
constexpr int kSpare = 26;
constexpr int kSpareWidth = 2;
constexpr int kPreviousPosting = 28;
constexpr int kNextPosting = 30;

}  // namespace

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
  RecordView view(FileBuffer(context_, handle));
  control.reserved_0 = view.Int16(kReserved0);
  control.reserved_2 = view.Int16(kReserved2);
  control.last_record = view.Int16(kLastRecord);
  control.reserved_6 = view.Int16(kReserved6);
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
  RecordView view(FileBuffer(context_, posting_handle_));
  posting.date = view.Single(kDate);
  posting.reference = view.Text(kReference, kReferenceWidth);
  posting.amount = view.Double(kAmount);
  posting.running_balance = view.Double(kRunningBalance);
  posting.previous_posting = view.Int16(kPreviousPosting);
  posting.next_posting = view.Int16(kNextPosting);
}

void NominalLedger::WritePosting(int r) {
  RecordView view(FileBuffer(context_, posting_handle_));
  view.PutSingle(kDate, posting.date);
  view.PutText(kReference, kReferenceWidth, posting.reference);
  view.PutDouble(kAmount, posting.amount);
  view.PutDouble(kRunningBalance, posting.running_balance);
  view.PutText(kSpare, kSpareWidth, "");
  view.PutInt16(kPreviousPosting, posting.previous_posting);
  view.PutInt16(kNextPosting, posting.next_posting);
  FileRequest(context_, "W", posting_handle_, "", 0, r);
}

void NominalLedger::WriteControlRecord() {
  RecordView view(FileBuffer(context_, posting_handle_));
  view.PutInt16(kReserved0, control.reserved_0);
  view.PutInt16(kReserved2, control.reserved_2);
  view.PutInt16(kLastRecord, control.last_record);
  view.PutInt16(kReserved6, control.reserved_6);
  view.PutText(kFiller, kFillerWidth, "");
  FileRequest(context_, "W", posting_handle_, "", 0, 1);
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
  ReadAccount(n);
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
