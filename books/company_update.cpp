/*
 * Makes one change to several company files under one journal, or to a single text file by
 * replacing it whole. The constructor settles the lock order and opens the journal, changes are
 * then handed in, and Commit takes the write holds and carries them out. Holds taken earlier
 * through Hold are counted, and ending the update lets go of them all. An update destroyed before
 * Commit succeeds is abandoned.
 */
#include "books/company_update.h"

#include <algorithm>

#include "library/file_locks.h"

namespace books {

CompanyUpdate::CompanyUpdate(Context& context, std::string label,
                             std::vector<CompanyFile> files, PrintPolicy print)
    : context_(context), files_(std::move(files)) {
  if (files_.empty()) throw FileFault{"an update of no file"};
  // The lowest rank leads and lends its journal path: given STKMOVE (40) and STOCK (20), STOCK
  // comes first and the journal lies beside it.
  std::stable_sort(files_.begin(), files_.end(),
                   [](const CompanyFile& a, const CompanyFile& b) {
                     return a.rank < b.rank;
                   });
  direct_ = files_.size() == 1 && files_.front().replaced_whole;
  if (!direct_)
    context_.platform.files.BeginUpdate(files_.front().journal_path, label);
  if (print == PrintPolicy::kHeldUntilCommit) held_print_.emplace(context_);
  if (print == PrintPolicy::kInPieces) pieces_.emplace(context_);
}

CompanyUpdate::~CompanyUpdate() { End(); }

void CompanyUpdate::End() {
  if (open_ && !direct_) context_.platform.files.AbandonUpdate();
  open_ = false;
  // A copy read while the files were held may be out of date once others
  // can write them.
  for (int number : read_ahead_)
    context_.platform.files.ForgetReadAhead(number);
  read_ahead_.clear();
  EndHolds();
}

bool CompanyUpdate::HoldAll(std::string& refused) {
  // All or none: if the third file is refused, taken is 2, so files 1 and 0 are let go and holds_
  // stays as it was.
  for (std::size_t taken = 0; taken < files_.size(); ++taken) {
    const Outcome<void> hold =
        HoldForWriting(context_, files_[taken].lock_file);
    if (hold.ok()) continue;
    refused = hold.reason();
    while (taken-- > 0) EndWriting(context_, files_[taken].lock_file);
    return false;
  }
  ++holds_;
  return true;
}

void CompanyUpdate::EndHolds() {
  // Each count stands for one hold on every file: after one Hold and the hold Commit takes, two
  // rounds are let go, last file first.
  for (; holds_ > 0; --holds_)
    for (auto file = files_.rbegin(); file != files_.rend(); ++file)
      EndWriting(context_, file->lock_file);
}

void CompanyUpdate::Hold() {
  std::string refused;
  if (!HoldAll(refused)) throw FileInUse{refused};
}

void CompanyUpdate::Join(CompanyFile file) {
  if (!open_) throw FileFault{"a file joined to an update that has ended"};
  if (direct_ || file.replaced_whole)
    throw FileFault{"a file joined to an update without a journal"};
  // An equal rank is refused too: after ranks 20 and 30 only something above 30 may join.
  if (file.rank <= files_.back().rank)
    throw FileFault{"a file joined out of the lock order"};
  // Taken once for each hold of the others, so that it is let go with them.
  for (std::size_t hold = 0; hold < holds_; ++hold)
    if (const Outcome<void> hold = HoldForWriting(context_, file.lock_file);
        !hold.ok()) {
      EndWriting(context_, file.lock_file);
      throw FileInUse{hold.reason()};
    }
  files_.push_back(std::move(file));
}

void CompanyUpdate::ReadAhead(int file_number) {
  context_.platform.files.ReadAhead(file_number);
  read_ahead_.push_back(file_number);
}

void CompanyUpdate::ReplaceText(const std::string& path,
                                const std::string& content) {
  if (!direct_) {
    context_.platform.files.UpdateText(path, content);
    return;
  }
  if (direct_text_)
    throw FileFault{"a file replaced whole twice in one update"};
  // Kept in memory until Commit, so an update dropped before then leaves the file as it was.
  direct_text_.emplace(path, content);
}

void CompanyUpdate::Remove(const std::string& path) {
  if (direct_) throw FileFault{"a removal in an update without a journal"};
  context_.platform.files.UpdateRemoval(path);
}

void CompanyUpdate::WriteChanges() {
  if (!direct_) {
    context_.platform.files.CommitUpdate();
  } else if (direct_text_) {
    context_.platform.disk.ReplaceWhole(direct_text_->first,
                                        direct_text_->second);
  }
}

void CompanyUpdate::Commit() {
  if (!open_) throw FileFault{"an update committed twice"};
  // The last pieces reach the printer before the books change: a printer
  // that fails leaves the update undone.
  if (pieces_) pieces_->Deliver();
  std::string refused;
  if (!HoldAll(refused)) {
    End();
    throw FileInUse{refused};
  }
  // What was printed reaches the printer file before the books change, as
  // at every record write.
  DeliverPrinted(context_);
  WriteChanges();
  // Cleared before End, which would otherwise abandon the update just committed; if WriteChanges
  // throws, it stays set and the destructor abandons the update.
  open_ = false;
  End();
  if (held_print_) held_print_->Release();
}

}  // namespace books
