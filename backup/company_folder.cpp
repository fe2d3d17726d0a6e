/*
 * Finds the folder a company lives in, tests whether paths lie inside it, and reads its files into
 * memory as archive entries. ReadCompanyFiles first takes shared locks through WriterHolds and
 * walks the folder with ReadTree only if they were all granted; the locks last until it returns,
 * so the files that updates write are read in one consistent state. A lock that cannot be had
 * comes back as text in `busy`, while an unreadable file is thrown as a FileFault.
 */
#include "backup/company_folder.h"

#include <filesystem>
#include <memory>

#include "library/file_locks.h"
#include "nominal/ledger.h"
#include "stock/stock_file.h"
#include "stock/unit_table.h"
#include "storage/file_lock.h"
#include "storage/file_table.h"

namespace books {

namespace {

// Deep enough for any folder a company keeps; a loop of folders ends here.
constexpr int kDeepestFolder = 8;

std::string Normal(const std::string& path) {
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

bool EndsWith(const std::string& name, const std::string& tail) {
  return name.size() >= tail.size() &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

// Files that say something about this moment only, never part of the books:
// lock notes and the temporary files of a write in hand.
bool LeftOutByName(const std::string& name) {
  // Matching files are skipped without an entry in left_out, so the user gets no warning about
  // them.
  return EndsWith(name, ".LCK") || EndsWith(name, ".new") ||
         name.find(".LCK.") != std::string::npos;  // a note being rewritten
}

// Fills `into` depth first. The company folder is depth 0 and a folder eight levels down is still
// read, at depth 8; a folder inside that one is not entered but listed in left_out, as is anything
// that is neither file nor folder.
void ReadTree(FileSystem& disk, const std::string& folder,
              const std::string& prefix, int depth, CompanyFiles& into) {
  for (const FolderEntry& entry : disk.ListFolder(folder)) {
    const std::string name = prefix + entry.name;
    const std::string path = folder + "/" + entry.name;
    if (entry.kind == FileKind::kDirectory && depth < kDeepestFolder) {
      ReadTree(disk, path, name + "/", depth + 1, into);
    } else if (entry.kind == FileKind::kRegular) {
      if (LeftOutByName(entry.name)) continue;
      std::optional<std::string> bytes = disk.ReadWhole(path);
      // A file that went between the listing and the read was nothing an
      // update writes (those are held still): a note or a temporary file.
      if (!bytes && disk.Probe(path).kind == FileKind::kMissing) continue;
      // A file that exists but cannot be read ends the whole walk, so that no backup is made with
      // a file silently absent.
      if (!bytes) throw FileFault{"cannot read " + path, 0};
      into.files.push_back(ArchiveEntry{name, std::move(*bytes)});
    } else {
      into.left_out.push_back(name + " (" + FileKindText(entry.kind) + ")");
    }
  }
}

// The files that updates write, each held against writers while it is
// open here.
class WriterHolds {
 public:
  // Takes the locks in turn and stops at the first that is refused, leaving the reason in `busy`.
  // The patience applies to each file, so the whole wait can be longer than one patience.
  WriterHolds(FileSystem& disk, const SessionContext& session,
              std::chrono::milliseconds patience)
      : files_(disk) {
    const struct {
      std::string path;
      int record_length;
    } held[] = {
        {session.nominal_path + session.account_file_name,
         kAccountRecordLength},
        {session.stock_path + kStockFileName, kStockRecordLength},
        {session.units_path + kUnitTableFileName, 1},
    };
    int number = 0;
    for (const auto& file : held) {
      ++number;
      if (!busy.empty()) return;
      if (disk.Probe(file.path).kind != FileKind::kRegular) continue;
      files_.OpenReadOnly(number, file.path, file.record_length);
      // A shared lock is enough for reading and lets several backups hold the same files at once.
      if (LockPatiently(files_, number, kWriteRange, LockKind::kShared,
                        patience))
        continue;
      const std::string holder = ReadLockNote(file.path);
      busy = file.path +
             " is being written by another program and could not "
             "be read whole within " +
             std::to_string(patience.count() / 1000) +
             " seconds; nothing has been backed up" +
             (holder.empty() ? std::string()
                             : " (the file is in use by " + holder + ")");
    }
  }

  // Empty when no lock was refused; the caller must check it before reading any file.
  std::string busy;

 private:
  FileTable files_;  // closing it gives the holds up
};

}  // namespace

std::string CompanyFolderOf(FileSystem& disk, const std::string& session_path) {
  return Normal(std::filesystem::path(disk.AbsolutePath(session_path))
                    .parent_path()
                    .string());
}

bool InsideFolder(FileSystem& disk, const std::string& path,
                  const std::string& folder) {
  std::filesystem::path at = Normal(disk.AbsolutePath(path));
  const std::string normal_folder = Normal(disk.AbsolutePath(folder));
  for (;;) {
    if (at.string() == normal_folder) return true;
    // Catches the same folder reached by another spelling, such as a symbolic link. The path may
    // name a file not yet written, so existence is tested first.
    if (disk.Exists(at.string()) && disk.SameFile(at.string(), normal_folder))
      return true;
    // The parent of "/" is "/" again, so without this test the loop would not end.
    if (!at.has_relative_path()) return false;
    at = at.parent_path();
  }
}

Outcome<void> DataPathsInside(FileSystem& disk, const SessionContext& session,
                              const std::string& folder) {
  const struct {
    const char* setting;
    const std::string& prefix;
  } paths[] = {{"nominal_path", session.nominal_path},
               {"stock_path", session.stock_path},
               {"ledger_path", session.ledger_path},
               {"units_path", session.units_path}};
  for (const auto& path : paths) {
    // These settings are put straight in front of file names, so an empty one means the current
    // folder, which is what "." stands for here.
    const std::string named = path.prefix.empty() ? "." : path.prefix;
    if (!InsideFolder(disk, named, folder))
      return RefusedWith(std::string(path.setting) + " (" + path.prefix +
                         ") lies outside the company folder " + folder +
                         "; a backup holds one folder");
  }
  return {};
}

CompanyFiles ReadCompanyFiles(FileSystem& disk, const SessionContext& session,
                              const std::string& folder,
                              std::chrono::milliseconds patience) {
  CompanyFiles company;
  // Must be declared before the walk and live through it, as its destruction releases the locks.
  WriterHolds holds(disk, session, patience);
  if (!holds.busy.empty()) {
    company.busy = holds.busy;
    return company;
  }
  ReadTree(disk, folder, "", 0, company);
  return company;
}

}  // namespace books
