/*
 * Maps the account, control and posting records between stored bytes and structs, field by field
 * at the fixed offsets below. Decoders given a RecordBytes check its length once through Fields
 * and then read by bare pointer; those given a pointer check nothing, so their caller must vouch
 * for a whole record. Encoders write through a RecordView over the caller's buffer and blank the
 * spare bytes, which decoding ignores. Both directions use the same offsets, so changing one would
 * misread files already written.
 */
#include "nominal/record_codec.h"

#include <stdexcept>
#include <string>

#include "library/number_encoding.h"
#include "library/record_view.h"

namespace books {
namespace {

// Account record.
constexpr int kName = 0;
constexpr int kNameWidth = 30;
// Each offset is the one before plus its width, a double taking 8 bytes, an integer 2 and a single
// 4: 30 + 8 = 38, 38 + 8 = 46, and so on to 54 + 10 = 64, the record's end.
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
// The spare bytes lie before the links, not at the end: 26 + 2 = 28, and the last link ends at 30
// + 2 = 32.
constexpr int kPreviousPosting = 28;
constexpr int kNextPosting = 30;

}  // namespace

namespace {

// The record's bytes, once its length is known to hold `length`: records
// are decoded field by field from them without a copy, as every record
// read and the start check over a whole posting file decode here.
const std::uint8_t* Fields(const RecordBytes& record, int length) {
  // Only a record that is too short is refused; bytes beyond the length are left unread.
  if (record.size() < static_cast<std::size_t>(length))
    throw std::out_of_range("field outside the record buffer");
  return record.data();
}

// Takes the full width, padding included: a name comes back as 30 characters and a reference as 6.
std::string TextAt(const std::uint8_t* field, int width) {
  return std::string(reinterpret_cast<const char*>(field),
                     static_cast<std::size_t>(width));
}

}  // namespace

Account DecodeAccount(const RecordBytes& record) {
  // The rate is the last field decoded, so 50 + 4 = 54 bytes are enough and the spare tail is not
  // asked for.
  const std::uint8_t* at = Fields(record, kRate + 4);
  Account account;
  account.name = TextAt(at + kName, kNameWidth);
  account.brought_forward = DecodeDouble(at + kBroughtForward);
  account.balance = DecodeDouble(at + kBalance);
  account.first_posting = DecodeInt16(at + kFirstPosting);
  account.last_posting = DecodeInt16(at + kLastPosting);
  account.rate = DecodeSingle(at + kRate);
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

Posting DecodePosting(const RecordBytes& record) {
  return DecodePostingAt(Fields(record, kNextPosting + 2));
}

Posting DecodePostingAt(const std::uint8_t* at) {
  Posting posting;
  posting.date = DecodeSingle(at + kDate);
  posting.reference = TextAt(at + kReference, kReferenceWidth);
  posting.amount = DecodeDouble(at + kAmount);
  posting.running_balance = DecodeDouble(at + kRunningBalance);
  posting.previous_posting = DecodeInt16(at + kPreviousPosting);
  posting.next_posting = DecodeInt16(at + kNextPosting);
  return posting;
}

// Leaves the reference out, so that no string is built for a record in a walk over many.
PostingLinks DecodePostingLinks(const std::uint8_t* record) {
  PostingLinks links;
  links.date = DecodeSingle(record + kDate);
  links.amount = DecodeDouble(record + kAmount);
  links.running_balance = DecodeDouble(record + kRunningBalance);
  links.previous_posting = DecodeInt16(record + kPreviousPosting);
  links.next_posting = DecodeInt16(record + kNextPosting);
  return links;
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

ControlRecord DecodeControlRecord(const RecordBytes& record) {
  // 6 + 2 = 8 bytes are enough; the filler is not looked at.
  const std::uint8_t* at = Fields(record, kReserved6 + 2);
  ControlRecord control;
  control.reserved_0 = DecodeInt16(at + kReserved0);
  control.reserved_2 = DecodeInt16(at + kReserved2);
  control.last_record = DecodeInt16(at + kLastRecord);
  control.reserved_6 = DecodeInt16(at + kReserved6);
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
