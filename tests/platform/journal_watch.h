// What a commit puts in its journal, looked at through the door's hook as
// soon as the journal is in place: the record numbers of its entries.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "storage/file_system.h"
#include "storage/journal.h"
#include "storage/text_file.h"
#include "tests/kit/file_bytes.h"

namespace books::testing {

class JournalWatch {
 public:
  // Installs itself as the hook of `disk` (replacing any other).
  JournalWatch(FileSystem& disk, std::string journal)
      : journal_(std::move(journal)) {
    disk.SetAccessHook([this](const FileAccess&) {
      if (!seen_ && FileExists(journal_)) Look();
      return false;
    });
  }
  JournalWatch(const JournalWatch&) = delete;
  JournalWatch& operator=(const JournalWatch&) = delete;

  // Empty when no journal was seen.
  const std::vector<long>& Records() const { return records_; }

 private:
  void Look() {
    seen_ = true;
    const std::string bytes = ReadBytes(journal_);
    const Outcome<Journal> decoded =
        DecodeJournal(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!decoded.ok()) return;
    for (const JournalEntry& entry : decoded.value().entries)
      records_.push_back(entry.record_number);
  }

  std::string journal_;
  bool seen_ = false;
  std::vector<long> records_;
};

}  // namespace books::testing
