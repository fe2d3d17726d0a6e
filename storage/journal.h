// The journal that makes an update of several records whole or nothing.
//
// An update (a posting run, a month end, a closing of the year, ...) is
// collected in memory. To commit it, the whole update is written as a
// journal of after-images to a temporary file, which is made durable and
// then renamed to the journal's name: that rename is the moment the update
// happens. Only then are the records written into the data files, the data
// files synced, and the journal removed. Whatever stops the program, the
// files hold either the old state (no journal under its name) or a journal
// that says exactly what the new state is; the next program that opens the
// files writes the journal out again (every entry is an after-image, so
// writing it twice does no harm) and so finishes the update.
//
// File format (integers little-endian):
//
//   16 bytes  "BOOKS JOURNAL 1\n"
//   u16 n, n bytes   label, what the update was ("posting run")
//   u32       number of entries
//   per entry:
//     u8      kind: 1 record image, 2 whole text file, 3 file removal
//     u16 n, n bytes   path of the file, relative to the journal's folder
//                      (journals written before held whole paths; such a
//                      path is finished only when it lies beside the
//                      journal)
//     u32     record number from 1 (kind 1), else 0
//     u32 n, n bytes   the record (kind 1) or the file's content (kind 2);
//                      n is 0 for kind 3
//   4 bytes   "END."
//   u32       CRC-32 of every byte before "END."
//
// Nothing may follow. A record of kind 1 lies at byte (record - 1) * n of
// its file.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "storage/file_system.h"

namespace books {

struct JournalEntry {
  enum class Kind : std::uint8_t { kRecord = 1, kText = 2, kRemove = 3 };
  Kind kind = Kind::kRecord;
  std::string path;
  long record_number = 0;          // kRecord only
  std::vector<std::uint8_t> data;  // the record, or the text file's bytes
  bool operator==(const JournalEntry&) const = default;
};

struct Journal {
  std::string label;
  std::vector<JournalEntry> entries;
  bool operator==(const Journal&) const = default;
};

std::vector<std::uint8_t> EncodeJournal(const Journal& journal);

// Reads a journal from its bytes; anything but a whole, well-formed journal
// with a matching checksum is refused with what is wrong with the bytes.
Outcome<Journal> DecodeJournal(std::span<const std::uint8_t> bytes);

// Where the update collected for `journal_path` is written before it is
// renamed into place. A file left under this name is an update that never
// happened.
std::string PendingJournalPath(const std::string& journal_path);

// What a stopped program left under a journal's names, judged without
// changing anything (for `acct check`): the next start finishes a whole
// journal, refuses a damaged one, and deletes a pending one.
struct LeftJournal {
  enum class State { kNone, kWhole, kDamaged };
  State state = State::kNone;  // of the file under the journal's name
  Journal journal;             // kWhole
  std::string problem;         // kDamaged
  // A pending journal: an update that stopped before its commit point.
  bool pending = false;
};
LeftJournal JudgeLeftJournal(FileSystem& disk, const std::string& journal_path);

// Writes the record images `committed` holds for `path` over the file's
// first bytes as read (up to `limit`), as its recovery will write them
// into the file; the size becomes the file's size after it. For a reader
// that judges files a committed update has not yet all reached.
void LayOverRecords(const Journal& committed, const std::string& path,
                    long limit, FileHead& file);
// The last text replacement or removal `committed` holds for `path`, or
// nullptr: what its recovery leaves there.
const JournalEntry* LastTextChange(const Journal& committed,
                                   const std::string& path);
// Whether any entry of `committed` names `path`.
bool NamesFile(const Journal& committed, const std::string& path);

// Called before every write, sync, rename and removal of a commit or a
// recovery, so that a test can fail or stop the program at each of them.
using WritePoint = std::function<void()>;

// Commits `journal` through `disk`'s storage: writes it durably under
// `journal_path`, writes every entry into its file, syncs each file once,
// and removes the journal (durably: its folder is synced after). Throws
// FileFault on any failure. A failure before the journal is in place
// leaves every file as it was; a failure after it leaves the journal for
// the next start to finish.
void CommitJournal(
    FileSystem& disk, const std::string& journal_path, const Journal& journal,
    const WritePoint& point = [] {});
// The same on the real files.
void CommitJournal(
    const std::string& journal_path, const Journal& journal,
    const WritePoint& point = [] {});

// Whether anything is left under the journal's name or its pending name.
bool JournalLeft(FileSystem& disk, const std::string& journal_path);
bool JournalLeft(const std::string& journal_path);

struct Recovery {
  enum class Outcome { kNothing, kFinished, kDamaged };
  Outcome outcome = Outcome::kNothing;
  std::string label;    // kFinished: the label of the update finished
  std::string problem;  // kDamaged: why the journal cannot be finished
};
// Finishes an update left by a program that stopped after its commit
// point, and throws away one that stopped before it. A damaged journal is
// left in place and reported; nothing is written then (so is one that names
// a file not beside it, or is not a regular file). Throws FileFault when a
// file cannot be written.
Recovery FinishUnfinishedUpdate(
    FileSystem& disk, const std::string& journal_path,
    const WritePoint& point = [] {});
// The same on the real files.
Recovery FinishUnfinishedUpdate(
    const std::string& journal_path, const WritePoint& point = [] {});

}  // namespace books
