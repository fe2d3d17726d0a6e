#include "nominal/record_codec.h"

#include "library/record_view.h"

namespace books {
namespace {

// Account record.
constexpr int kName = 0;
constexpr int kNameWidth = 30;
constexpr int kBroughtForward = 30;
constexpr int kBalance = 38;
constexpr int kFirstPosting = 46;
constexpr int kLastPosting = 48;
constexpr int kRate = 50;
constexpr int kAccountSpare = 54;
constexpr int kAccountSpareWidth = 10;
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
constexpr int kPostingSpare = 26;
constexpr int kPostingSpareWidth = 2;
constexpr int kPreviousPosting = 28;
constexpr int kNextPosting = 30;

}  // namespace

Account DecodeAccount(RecordBytes record) {
  const RecordView view(record);
  Account account;
  account.name = view.Text(kName, kNameWidth);
  account.brought_forward = view.Double(kBroughtForward);
  account.balance = view.Double(kBalance);
  account.first_posting = view.Int16(kFirstPosting);
  account.last_posting = view.Int16(kLastPosting);
  account.rate = view.Single(kRate);
  return account;
}

void EncodeAccount(const Account& account, RecordBytes& record) {
  RecordView view(record);
  view.PutText(kName, kNameWidth, account.name);
  view.PutDouble(kBroughtForward, account.brought_forward);
  view.PutDouble(kBalance, account.balance);
  view.PutInt16(kFirstPosting, account.first_posting);
  view.PutInt16(kLastPosting, account.last_posting);
  view.PutSingle(kRate, account.rate);
  view.PutText(kAccountSpare, kAccountSpareWidth, "");
}

Posting DecodePosting(RecordBytes record) {
  const RecordView view(record);
  Posting posting;
  posting.date = view.Single(kDate);
  posting.reference = view.Text(kReference, kReferenceWidth);
  posting.amount = view.Double(kAmount);
  posting.running_balance = view.Double(kRunningBalance);
  posting.previous_posting = view.Int16(kPreviousPosting);
  posting.next_posting = view.Int16(kNextPosting);
  return posting;
}

void EncodePosting(const Posting& posting, RecordBytes& record) {
  RecordView view(record);
  view.PutSingle(kDate, posting.date);
  view.PutText(kReference, kReferenceWidth, posting.reference);
  view.PutDouble(kAmount, posting.amount);
  view.PutDouble(kRunningBalance, posting.running_balance);
  view.PutText(kPostingSpare, kPostingSpareWidth, "");
  view.PutInt16(kPreviousPosting, posting.previous_posting);
  view.PutInt16(kNextPosting, posting.next_posting);
}

ControlRecord DecodeControlRecord(RecordBytes record) {
  const RecordView view(record);
  ControlRecord control;
  control.reserved_0 = view.Int16(kReserved0);
  control.reserved_2 = view.Int16(kReserved2);
  control.last_record = view.Int16(kLastRecord);
  control.reserved_6 = view.Int16(kReserved6);
  return control;
}

void EncodeControlRecord(const ControlRecord& control, RecordBytes& record) {
  RecordView view(record);
  view.PutInt16(kReserved0, control.reserved_0);
  view.PutInt16(kReserved2, control.reserved_2);
  view.PutInt16(kLastRecord, control.last_record);
  view.PutInt16(kReserved6, control.reserved_6);
  view.PutText(kFiller, kFillerWidth, "");
}

}  // namespace books
