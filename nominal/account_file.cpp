// The nominal account file: 64-byte records, record n holding account n.
#include "library/file_request.h"
#include "library/numeric_text.h"
#include "library/record_view.h"
#include "nominal/ledger.h"

namespace books {
namespace {

// Byte offsets of the account record.
constexpr int kName = 0;
constexpr int kNameWidth = 30;
constexpr int kBroughtForward = 30;
constexpr int kBalance = 38;
constexpr int kFirstPosting = 46;
constexpr int kLastPosting = 48;
constexpr int kRate = 50;
constexpr int kSpare = 54;
constexpr int kSpareWidth = 10;

}  // namespace

std::string NominalLedger::AccountFilePath() const {
  return context_.session.nominal_path + context_.session.account_file_name;
}

void NominalLedger::OpenAccountFile(int handle) {
  FileRequest(context_, "O", handle, AccountFilePath(), kAccountRecordLength);
  AttachAccountFile(handle);
}

void NominalLedger::AttachAccountFile(int handle) {
  account_handle_ = handle;
  account.name = std::string(kNameWidth, ' ');
}

LoadResult NominalLedger::CheckAccountFile() const {
  LoadResult count_check = CheckAccountCount();
  if (!count_check.ok) return count_check;
  const long held = context_.platform.files.RecordCount(account_handle_);
  const int n = context_.session.account_count;
  if (held < n)
    return LoadResult{false, "The nominal account file\n" + AccountFilePath() +
                                 "\nholds " + Counted(held, "account") + "; " +
                                 std::to_string(n) + " are expected."};
  return LoadResult{};
}

void NominalLedger::ReadAccount(int n) {
  FileRequest(context_, "R", account_handle_, "", 0, n);
  RecordView view(FileBuffer(context_, account_handle_));
  account.name = view.Text(kName, kNameWidth);
  account.brought_forward = view.Double(kBroughtForward);
  account.balance = view.Double(kBalance);
  account.first_posting = view.Int16(kFirstPosting);
  account.last_posting = view.Int16(kLastPosting);
  account.rate = view.Single(kRate);
}

void NominalLedger::WriteAccount(int n) {
  RecordView view(FileBuffer(context_, account_handle_));
  view.PutText(kName, kNameWidth, account.name);
  view.PutDouble(kBroughtForward, account.brought_forward);
  view.PutDouble(kBalance, account.balance);
  view.PutInt16(kFirstPosting, account.first_posting);
  view.PutInt16(kLastPosting, account.last_posting);
  view.PutSingle(kRate, account.rate);
  view.PutText(kSpare, kSpareWidth, "");
  FileRequest(context_, "W", account_handle_, "", 0, n);
}

}  // namespace books
