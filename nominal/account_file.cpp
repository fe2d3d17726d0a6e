/*
 * Reads and writes single accounts through the buffer of the file number given to the object. The
 * file must be open under that number before CheckAccountFile, ReadAccount or WriteAccount is
 * called.
 */
#include "nominal/account_file.h"

#include "library/file_request.h"
#include "library/numeric_text.h"
#include "nominal/account_categories.h"
#include "nominal/record_codec.h"

namespace books {

std::string AccountFile::AccountFilePath() const {
  return context_.session.nominal_path + context_.session.account_file_name;
}

std::string AccountFile::JournalPath() const {
  return AccountFilePath() + ".JNL";
}

void AccountFile::OpenAccountFile() {
  FileRequest(context_, "O", handle_, AccountFilePath(), kAccountRecordLength);
}

Outcome<void> AccountFile::CheckAccountFile() const {
  Outcome<void> count_check = CheckAccountCount(context_.session);
  if (!count_check.ok()) return count_check;
  const long held = context_.platform.files.RecordCount(handle_);
  const int n = context_.session.account_count;
  // Only a shortage is refused: with 120 accounts expected, 119 records fail and 121 pass.
  if (held < n)
    return RefusedWith("The nominal account file\n" + AccountFilePath() +
                       "\nholds " + Counted(held, "account") + "; " +
                       std::to_string(n) + " are expected.");
  return Outcome<void>{};
}

Account AccountFile::ReadAccount(int n) {
  FileRequest(context_, "R", handle_, "", 0, n);
  // The record is decoded after the request, which brings it into the buffer.
  return DecodeAccount(FileBuffer(context_, handle_));
}

void AccountFile::WriteAccount(int n, const Account& account) {
  // The buffer must be filled before the "W" request, which carries no account data itself.
  EncodeAccount(account, FileBuffer(context_, handle_));
  FileRequest(context_, "W", handle_, "", 0, n);
}

}  // namespace books
