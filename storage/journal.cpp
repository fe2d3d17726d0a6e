#include "storage/journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "storage/file_lock.h"
#include "storage/file_table.h"

namespace books {
namespace {

constexpr char kMagic[] = "BOOKS JOURNAL 1\n";
constexpr std::size_t kMagicSize = sizeof(kMagic) - 1;
constexpr char kEndMark[] = "END.";
constexpr std::size_t kEndMarkSize = sizeof(kEndMark) - 1;

std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt; a journal is far below that limit, but
  // feed it in pieces all the same.
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t piece =
        std::min<std::size_t>(bytes.size() - at, 1u << 30);
    crc = crc32(crc, bytes.data() + at, static_cast<uInt>(piece));
    at += piece;
  }
  return static_cast<std::uint32_t>(crc);
}

class Writer {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), p, p + size);
  }
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) {
    for (int i = 0; i < 2; ++i)
      out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
      out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void Text16(const std::string& text) {
    U16(static_cast<std::uint16_t>(text.size()));
    Bytes(text.data(), text.size());
  }
  std::vector<std::uint8_t>& Out() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }
  std::optional<std::uint32_t> Uint(int width) {
    if (!Has(static_cast<std::size_t>(width))) return std::nullopt;
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i)
      v |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
    at_ += static_cast<std::size_t>(width);
    return v;
  }
  std::optional<std::span<const std::uint8_t>> Take(std::size_t n) {
    if (!Has(n)) return std::nullopt;
    auto piece = bytes_.subspan(at_, n);
    at_ += n;
    return piece;
  }
  std::size_t At() const { return at_; }
  std::size_t Left() const { return bytes_.size() - at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::string AsText(std::span<const std::uint8_t> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::optional<JournalEntry> ReadEntry(Reader& in) {
  JournalEntry entry;
  const auto kind = in.Uint(1);
  if (!kind || *kind < 1 || *kind > 3) return std::nullopt;
  entry.kind = static_cast<JournalEntry::Kind>(*kind);
  const auto path_size = in.Uint(2);
  if (!path_size || *path_size == 0) return std::nullopt;
  const auto path = in.Take(*path_size);
  if (!path) return std::nullopt;
  entry.path = AsText(*path);
  if (entry.path.find('\0') != std::string::npos) return std::nullopt;
  const auto record = in.Uint(4);
  const auto data_size = in.Uint(4);
  if (!record || !data_size) return std::nullopt;
  const bool is_record = entry.kind == JournalEntry::Kind::kRecord;
  // Record numbers are positive and records never empty; the other kinds
  // carry no record number, and a removal no data.
  if (is_record != (*record != 0)) return std::nullopt;
  if (is_record && (*data_size == 0 || *record > 0x7fffffffu))
    return std::nullopt;
  if (entry.kind == JournalEntry::Kind::kRemove && *data_size != 0)
    return std::nullopt;
  entry.record_number = static_cast<long>(*record);
  const auto data = in.Take(*data_size);
  if (!data) return std::nullopt;
  entry.data.assign(data->begin(), data->end());
  return entry;
}

// The folder part of a path ("." for a bare name), for syncing the
// directory entries of files created, renamed or removed in it.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path,
                       int error) {
  throw FileFault{what + " " + path + ": " + std::strerror(error)};
}

void SyncFolder(FileStorage& storage, const std::string& folder,
                const WritePoint& point) {
  point();
  int fd = storage.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) Fail("cannot open folder", folder, errno);
  const int synced = storage.Sync(fd, false);
  const int error = errno;
  storage.Close(fd);
  // Some file systems cannot sync a folder; the rename is still atomic.
  if (synced != 0 && error != EINVAL && error != EROFS)
    Fail("cannot sync folder", folder, error);
}

void WriteAllAt(FileStorage& storage, int fd, const std::uint8_t* data,
                std::size_t size, off_t offset, const std::string& path) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = storage.WriteAt(fd, data + done, size - done,
                                offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write", path, n < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(n);
  }
}

// Writes `bytes` as a new file at `path` (a planted link or an old file of
// that name is refused by O_EXCL | O_NOFOLLOW) and syncs it.
void WriteNewFile(FileStorage& storage, const std::string& path,
                  std::span<const std::uint8_t> bytes,
                  const WritePoint& point) {
  point();
  int fd = storage.Open(
      path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create", path, errno);
  HoldWhileWritten(storage, fd);
  try {
    WriteAllAt(storage, fd, bytes.data(), bytes.size(), 0, path);
    point();
    if (storage.Sync(fd, true) != 0) Fail("cannot sync", path, errno);
  } catch (...) {
    storage.Close(fd);
    storage.Unlink(path);
    throw;
  }
  if (storage.Close(fd) != 0) Fail("cannot write", path, errno);
}

bool Exists(FileStorage& storage, const std::string& path) {
  struct stat info;
  return storage.StatusOf(path, info, false) == 0;
}

void RemoveIfThere(FileStorage& storage, const std::string& path,
                   const WritePoint& point) {
  if (!Exists(storage, path)) return;
  point();
  if (storage.Unlink(path) != 0 && errno != ENOENT)
    Fail("cannot remove", path, errno);
}

void ReplaceText(FileStorage& storage, const std::string& path,
                 const std::vector<std::uint8_t>& data,
                 const WritePoint& point) {
  const std::string temporary = PendingJournalPath(path);
  RemoveIfThere(storage, temporary, point);
  WriteNewFile(storage, temporary, data, point);
  point();
  if (storage.Rename(temporary, path, true) != 0) {
    const int error = errno;
    storage.Unlink(temporary);
    Fail("cannot replace", path, error);
  }
}

// The records of one file lie next to each other when each follows the
// last by number and all are of one length. A journal made by a commit holds
// each file's records in record order, so a month end's 501 changed records
// are a few runs; one written in another order is still written whole, only
// in more pieces. At most IOV_MAX records go in one run, so that each run is
// exactly one system call (and one write point) unless the system writes
// only part of it.
std::size_t RunEnd(const std::vector<JournalEntry>& entries,
                   std::size_t first) {
  const JournalEntry& head = entries[first];
  const std::size_t most = static_cast<std::size_t>(IOV_MAX);
  std::size_t end = first + 1;
  while (end < entries.size() && end - first < most) {
    const JournalEntry& next = entries[end];
    if (next.kind != JournalEntry::Kind::kRecord || next.path != head.path ||
        next.data.size() != head.data.size() ||
        next.record_number != entries[end - 1].record_number + 1)
      break;
    ++end;
  }
  return end;
}

// Writes the records of a run with one pwritev from the offset of the
// first, going on after a part written until every byte is in.
void WriteRunAt(FileStorage& storage, int fd, std::span<const JournalEntry> run,
                off_t offset, const std::string& path) {
  std::vector<iovec> pieces;
  pieces.reserve(run.size());
  for (const JournalEntry& entry : run)
    pieces.push_back(
        iovec{const_cast<std::uint8_t*>(entry.data.data()), entry.data.size()});
  std::size_t first = 0;
  while (first < pieces.size()) {
    const ssize_t n =
        storage.WriteVectorAt(fd, pieces.data() + first,
                              static_cast<int>(pieces.size() - first), offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) Fail("cannot write", path, n < 0 ? errno : ENOSPC);
    offset += n;
    auto written = static_cast<std::size_t>(n);
    while (written > 0) {
      iovec& piece = pieces[first];
      const std::size_t taken = std::min(written, piece.iov_len);
      piece.iov_base = static_cast<std::uint8_t*>(piece.iov_base) + taken;
      piece.iov_len -= taken;
      written -= taken;
      if (piece.iov_len == 0) ++first;
    }
  }
}

// Writes every entry of the journal into its file, adjacent records of a
// file in one call, then syncs each file and each folder it touched once.
void ApplyJournal(FileStorage& storage, const Journal& journal,
                  const WritePoint& point) {
  std::map<std::string, int> open_files;
  std::set<std::string> folders;
  const std::vector<JournalEntry>& entries = journal.entries;
  try {
    for (std::size_t at = 0; at < entries.size();) {
      const JournalEntry& entry = entries[at];
      switch (entry.kind) {
        case JournalEntry::Kind::kRecord: {
          auto it = open_files.find(entry.path);
          if (it == open_files.end()) {
            // The file must be there: an update never creates a data file.
            int fd = storage.Open(entry.path, O_WRONLY | O_CLOEXEC, 0);
            if (fd < 0) Fail("cannot open", entry.path, errno);
            it = open_files.emplace(entry.path, fd).first;
          }
          const std::size_t end = RunEnd(entries, at);
          const off_t offset = static_cast<off_t>(entry.record_number - 1) *
                               static_cast<off_t>(entry.data.size());
          point();
          WriteRunAt(
              storage, it->second,
              std::span<const JournalEntry>(entries).subspan(at, end - at),
              offset, entry.path);
          at = end;
          continue;
        }
        case JournalEntry::Kind::kText:
          ReplaceText(storage, entry.path, entry.data, point);
          folders.insert(FolderOf(entry.path));
          break;
        case JournalEntry::Kind::kRemove:
          RemoveIfThere(storage, entry.path, point);
          folders.insert(FolderOf(entry.path));
          break;
      }
      ++at;
    }
    for (auto& [path, fd] : open_files) {
      point();
      if (storage.Sync(fd, true) != 0) Fail("cannot sync", path, errno);
    }
  } catch (...) {
    for (auto& [path, fd] : open_files) storage.Close(fd);
    throw;
  }
  for (auto& [path, fd] : open_files) storage.Close(fd);
  // A folder synced once holds every name changed in it before: texts
  // replaced and files removed in one folder need one sync, not one each.
  for (const std::string& folder : folders) SyncFolder(storage, folder, point);
}

}  // namespace

namespace {

// Each entry under the name `name_of` gives its path.
template <typename NameOf>
std::vector<std::uint8_t> Encode(const Journal& journal, NameOf name_of) {
  Writer out;
  out.Bytes(kMagic, kMagicSize);
  out.Text16(journal.label);
  out.U32(static_cast<std::uint32_t>(journal.entries.size()));
  for (const JournalEntry& entry : journal.entries) {
    out.U8(static_cast<std::uint8_t>(entry.kind));
    out.Text16(name_of(entry.path));
    out.U32(static_cast<std::uint32_t>(entry.record_number));
    out.U32(static_cast<std::uint32_t>(entry.data.size()));
    out.Bytes(entry.data.data(), entry.data.size());
  }
  const std::uint32_t crc = Checksum(out.Out());
  out.Bytes(kEndMark, kEndMarkSize);
  out.U32(crc);
  return std::move(out.Out());
}

std::filesystem::path Absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return (error ? std::filesystem::path(path) : absolute).lexically_normal();
}

// The journal names its files relative to the folder it lies in, so that a
// company folder copied or moved with a journal pending is finished where
// it now is, never in the folder it came from.
class JournalNames {
 public:
  explicit JournalNames(const std::string& journal_path)
      : folder_(Absolute(FolderOf(journal_path))) {}
  std::string Relative(const std::string& path) {
    auto [it, added] = names_.try_emplace(path);
    if (added) {
      const std::filesystem::path relative =
          Absolute(path).lexically_relative(folder_);
      it->second = relative.empty() ? path : relative.string();
    }
    return it->second;
  }
  // Where a name read from the journal lies; empty when it is a whole path
  // (from a journal written before names were relative) that does not lie
  // beside the journal.
  std::string Resolved(FileStorage& storage, const std::string& name) const {
    const std::filesystem::path path(name);
    if (path.is_relative()) return (folder_ / path).lexically_normal().string();
    const std::filesystem::path folder = path.lexically_normal().parent_path();
    if (folder == folder_ || SameFolder(storage, folder.string())) return name;
    return "";
  }

 private:
  bool SameFolder(FileStorage& storage, const std::string& other) const {
    struct stat mine;
    struct stat theirs;
    return storage.StatusOf(folder_.string(), mine, true) == 0 &&
           storage.StatusOf(other, theirs, true) == 0 &&
           mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
  }

  std::filesystem::path folder_;
  std::map<std::string, std::string> names_;
};

// Gives every entry of a journal read from `journal_path` the path of its
// file; the problem when an entry names a file that is not beside it.
std::string ResolveNames(FileStorage& storage, const std::string& journal_path,
                         Journal& journal) {
  const JournalNames names(journal_path);
  for (JournalEntry& entry : journal.entries) {
    std::string resolved = names.Resolved(storage, entry.path);
    if (resolved.empty())
      return "it names " + entry.path +
             ", which is not beside it (was the folder copied or moved?)";
    entry.path = std::move(resolved);
  }
  return "";
}

// The bytes of the file at the journal's name: never through a link, never
// waiting on a FIFO; nothing when it is not a regular file or cannot be
// read, with the reason.
std::optional<std::vector<std::uint8_t>> ReadJournalFile(
    FileStorage& storage, const std::string& path, std::string& problem) {
  const int fd = storage.Open(
      path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) {
    problem = errno == ELOOP
                  ? "it is a symbolic link"
                  : std::string("it cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  struct stat info;
  if (storage.Status(fd, info) != 0 || !S_ISREG(info.st_mode)) {
    storage.Close(fd);
    problem = "it is not a regular file";
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = storage.ReadAt(
        fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      problem = std::string("it cannot be read: ") + std::strerror(errno);
      storage.Close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  storage.Close(fd);
  return bytes;
}

}  // namespace

std::vector<std::uint8_t> EncodeJournal(const Journal& journal) {
  return Encode(journal, [](const std::string& path) { return path; });
}

Outcome<Journal> DecodeJournal(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMagicSize + kEndMarkSize + 4)
    return RefusedWith("it is too short to be a journal");
  Reader in(bytes);
  if (AsText(*in.Take(kMagicSize)) != kMagic)
    return RefusedWith("it does not start as a journal");
  Journal journal;
  const auto label_size = in.Uint(2);
  const auto label = label_size ? in.Take(*label_size) : std::nullopt;
  if (!label) return RefusedWith("its label is cut short");
  journal.label = AsText(*label);
  const auto count = in.Uint(4);
  if (!count) return RefusedWith("its entry count is cut short");
  for (std::uint32_t i = 0; i < *count; ++i) {
    // Every entry takes at least 12 bytes: a count beyond what is left is
    // refused before anything is allocated for it.
    if (in.Left() < 12) return RefusedWith("it ends inside its entries");
    std::optional<JournalEntry> entry = ReadEntry(in);
    if (!entry)
      return RefusedWith("entry " + std::to_string(i + 1) + " is not readable");
    journal.entries.push_back(std::move(*entry));
  }
  const std::size_t body = in.At();
  const auto mark = in.Take(kEndMarkSize);
  if (!mark || AsText(*mark) != kEndMark)
    return RefusedWith("its end mark is missing");
  const auto crc = in.Uint(4);
  if (!crc) return RefusedWith("its checksum is cut short");
  if (in.Left() != 0) return RefusedWith("bytes follow its end mark");
  if (*crc != Checksum(bytes.first(body)))
    return RefusedWith("its checksum does not match its content");
  return journal;
}

std::string PendingJournalPath(const std::string& journal_path) {
  return journal_path + ".new";
}

void CommitJournal(FileSystem& disk, const std::string& journal_path,
                   const Journal& journal, const WritePoint& point) {
  FileStorage& storage = disk.Storage();
  const std::string pending = PendingJournalPath(journal_path);
  if (Exists(storage, journal_path))
    throw FileFault{"an unfinished update is waiting in " + journal_path +
                    "; start the program again to finish it"};
  RemoveIfThere(storage, pending, point);
  JournalNames names(journal_path);
  WriteNewFile(
      storage, pending,
      Encode(journal,
             [&](const std::string& path) { return names.Relative(path); }),
      point);
  point();
  if (storage.Rename(pending, journal_path, true) != 0) {
    const int error = errno;
    storage.Unlink(pending);
    Fail("cannot write", journal_path, error);
  }
  const std::string folder = FolderOf(journal_path);
  SyncFolder(storage, folder, point);
  // From here on the update has happened; a failure below leaves the
  // journal for the next start to finish.
  ApplyJournal(storage, journal, point);
  RemoveIfThere(storage, journal_path, point);
  // Until the removal is durable a power cut would bring the journal back,
  // and the next start would tell of an update finished that had been
  // finished. The update is whole either way (the journal holds after-images
  // only), so this sync is no write point of the update and a folder that
  // cannot be synced does not make a finished update a failed one.
  const int fd = storage.Open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd >= 0) {
    storage.Sync(fd, false);
    storage.Close(fd);
  }
}

void CommitJournal(const std::string& journal_path, const Journal& journal,
                   const WritePoint& point) {
  FileSystem disk;
  CommitJournal(disk, journal_path, journal, point);
}

LeftJournal JudgeLeftJournal(FileSystem& disk,
                             const std::string& journal_path) {
  LeftJournal left;
  left.pending = disk.ProbeName(PendingJournalPath(journal_path)).kind !=
                 FileKind::kMissing;
  const FileKind kind = disk.ProbeName(journal_path).kind;
  if (kind == FileKind::kMissing) return left;
  left.state = LeftJournal::State::kDamaged;
  // The recovery never follows a link at the journal's name either.
  if (kind == FileKind::kLink) {
    left.problem = "it is a symbolic link";
    return left;
  }
  const Outcome<FileHead> head =
      disk.ReadHead(journal_path, std::numeric_limits<long>::max());
  if (!head.ok()) {
    left.problem = head.reason();
    return left;
  }
  const std::string& read = head.value().bytes;
  const std::span<const std::uint8_t> bytes(
      reinterpret_cast<const std::uint8_t*>(read.data()), read.size());
  Outcome<Journal> decoded = DecodeJournal(bytes);
  if (!decoded.ok()) {
    left.problem = decoded.reason();
    return left;
  }
  left.problem = ResolveNames(disk.Storage(), journal_path, decoded.value());
  if (!left.problem.empty()) return left;
  left.state = LeftJournal::State::kWhole;
  left.journal = std::move(decoded.value());
  return left;
}

void LayOverRecords(const Journal& committed, const std::string& path,
                    long limit, FileHead& file) {
  for (const JournalEntry& entry : committed.entries) {
    if (entry.kind != JournalEntry::Kind::kRecord || entry.path != path)
      continue;
    const long length = static_cast<long>(entry.data.size());
    const long at = (entry.record_number - 1) * length;
    file.probe.size = std::max(file.probe.size, at + length);
    if (at + length > limit) continue;
    if (file.bytes.size() < static_cast<std::size_t>(at + length))
      file.bytes.resize(static_cast<std::size_t>(at + length), '\0');
    std::copy(entry.data.begin(), entry.data.end(), file.bytes.begin() + at);
  }
}

const JournalEntry* LastTextChange(const Journal& committed,
                                   const std::string& path) {
  const JournalEntry* last = nullptr;
  for (const JournalEntry& entry : committed.entries)
    if (entry.kind != JournalEntry::Kind::kRecord && entry.path == path)
      last = &entry;
  return last;
}

bool NamesFile(const Journal& committed, const std::string& path) {
  for (const JournalEntry& entry : committed.entries)
    if (entry.path == path) return true;
  return false;
}

bool JournalLeft(FileSystem& disk, const std::string& journal_path) {
  FileStorage& storage = disk.Storage();
  return Exists(storage, journal_path) ||
         Exists(storage, PendingJournalPath(journal_path));
}

bool JournalLeft(const std::string& journal_path) {
  FileSystem disk;
  return JournalLeft(disk, journal_path);
}

Recovery FinishUnfinishedUpdate(FileSystem& disk,
                                const std::string& journal_path,
                                const WritePoint& point) {
  FileStorage& storage = disk.Storage();
  RemoveIfThere(storage, PendingJournalPath(journal_path), point);
  Recovery recovery;
  if (!Exists(storage, journal_path)) return recovery;
  recovery.outcome = Recovery::Outcome::kDamaged;
  const std::optional<std::vector<std::uint8_t>> bytes =
      ReadJournalFile(storage, journal_path, recovery.problem);
  if (!bytes) return recovery;
  Outcome<Journal> decoded = DecodeJournal(*bytes);
  if (!decoded.ok()) {
    recovery.problem = decoded.reason();
    return recovery;
  }
  recovery.problem = ResolveNames(storage, journal_path, decoded.value());
  if (!recovery.problem.empty()) return recovery;
  // The journal goes only once every file holds what it says: a start cut
  // short here finds it again and writes it again.
  ApplyJournal(storage, decoded.value(), point);
  RemoveIfThere(storage, journal_path, point);
  SyncFolder(storage, FolderOf(journal_path), point);
  recovery.outcome = Recovery::Outcome::kFinished;
  recovery.label = decoded.value().label;
  return recovery;
}

Recovery FinishUnfinishedUpdate(const std::string& journal_path,
                                const WritePoint& point) {
  FileSystem disk;
  return FinishUnfinishedUpdate(disk, journal_path, point);
}

}  // namespace books
