// The nominal account file: 64-byte records, record n holding account n.
#include "library/file_request.h"
#include "library/numeric_text.h"
#include "nominal/ledger.h"
#include "nominal/record_codec.h"

namespace books {
namespace {

constexpr int kNameWidth = 30;

}  // namespace

std::string NominalLedger::AccountFilePath() const {
  return context_.session.nominal_path + context_.session.account_file_name;
}

std::string NominalLedger::JournalPath() const {
  return AccountFilePath() + ".JNL";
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
  account = DecodeAccount(FileBuffer(context_, account_handle_));
}

void NominalLedger::WriteAccount(int n) {
  EncodeAccount(account, FileBuffer(context_, account_handle_));
  FileRequest(context_, "W", account_handle_, "", 0, n);
}

}  // namespace books
