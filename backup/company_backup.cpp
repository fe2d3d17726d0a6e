/*
 * Packs a company's folder into one archive, checks such an archive, and puts one back on disk.
 * MakeBackup reads the files under locks, describes them in a manifest and writes manifest and
 * files out as one packed string; ReadAndCheck undoes that for both VerifyBackup and
 * RestoreBackup. A restore goes through a staging folder beside the target, and RestoreOver first
 * locks and backs up a company already standing there. Results travel as BackupOutcome, where
 * status 0 means done. Names built by BackupFileName and UnusedBackupPath are read back by
 * BackupNameOrderOf when BackupIntoFolder clears old backups.
 */
#include "backup/company_backup.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "backup/backup_manifest.h"
#include "backup/company_folder.h"
#include "backup/gzip_members.h"
#include "backup/tar_archive.h"
#include "library/file_locks.h"
#include "nominal/ledger.h"
#include "stock/stock_file.h"
#include "stock/unit_table.h"
#include "storage/file_table.h"

namespace books {

namespace {

constexpr int kRefused = 2;
constexpr int kFault = 5;

BackupOutcome Refused(int status, std::string message) {
  BackupOutcome outcome;
  outcome.status = status;
  outcome.message = std::move(message);
  return outcome;
}

// Formats in local time. The longest result asked for here, from "%Y-%m-%d %H:%M:%S", is 19
// characters and a null, well within 32. strftime leaves the buffer unspecified when a result does
// not fit, so a longer format needs a larger buffer.
std::string Stamp(std::time_t when, const char* format) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, format, &local);
  return text;
}

// Trailing slashes must go because Leaf takes the last path component: "/books/acme/" would give
// an empty leaf, "/books/acme" gives "acme". A lone "/" is kept.
std::string Normal(const std::string& path) {
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

std::string Leaf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

std::string Parent(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

std::string Plural(std::size_t count, const char* one) {
  return std::to_string(count) + " " + one + (count == 1 ? "" : "s");
}

// Whether the archive libraries load, found out on a thread of its own
// meanwhile (or at once when no thread can be had).
class LoadInBackground {
 public:
  LoadInBackground() {
    try {
      // The thread writes loaded_ through this object's address, so the object must not be copied,
      // and loaded_ may be read only after a join.
      thread_ = std::thread([this] { loaded_ = ArchivesAvailable(); });
    } catch (const std::system_error&) {
      loaded_ = ArchivesAvailable();
    }
  }
  ~LoadInBackground() {
    // MakeBackup can return before it calls Wait, and destroying a std::thread that is still
    // joinable ends the program. After Wait this does nothing.
    if (thread_.joinable()) thread_.join();
  }
  LoadInBackground(const LoadInBackground&) = delete;
  LoadInBackground& operator=(const LoadInBackground&) = delete;

  Outcome<void> Wait() {
    if (thread_.joinable()) thread_.join();
    return loaded_;
  }

 private:
  Outcome<void> loaded_;
  std::thread thread_;
};

// The archive read whole and checked against its manifest.
struct ReadArchive {
  BackupOutcome refusal;  // status 0 when sound
  CheckedArchive checked;
};

// The status tells the failures apart: 2 when FileProblem objects to the path, 5 when the file
// cannot be read or the libraries do not load, 1 when the content fails to unpack or to match its
// manifest. `checked` is filled only when refusal.status is 0.
ReadArchive ReadAndCheck(FileSystem& disk, const std::string& archive) {
  ReadArchive read;
  const std::string problem = FileProblem(disk, archive);
  if (!problem.empty()) {
    read.refusal = Refused(kRefused, "cannot read " + archive + ": " + problem);
    return read;
  }
  const std::optional<std::string> bytes = disk.ReadWhole(archive);
  if (!bytes) {
    read.refusal = Refused(kFault, "cannot read " + archive);
    return read;
  }
  // Asked before unpacking, so that libraries that do not load are reported as a fault (5) and not
  // as a damaged archive (1).
  const Outcome<void> available = ArchivesAvailable();
  if (!available.ok()) {
    read.refusal = Refused(kFault, available.reason());
    return read;
  }
  Outcome<std::vector<ArchiveEntry>> entries = UnpackArchive(*bytes);
  if (!entries.ok()) {
    read.refusal =
        Refused(kBackupDamaged, archive + " is refused: " + entries.reason());
    return read;
  }
  Outcome<CheckedArchive> checked = CheckArchive(std::move(entries.value()));
  if (!checked.ok()) {
    read.refusal =
        Refused(kBackupDamaged, archive + " is refused: " + checked.reason());
    return read;
  }
  read.checked = std::move(checked.value());
  return read;
}

// Writes the files into a folder made beside `target`, and returns it.
std::string Stage(FileSystem& disk, const std::vector<ArchiveEntry>& files,
                  const std::string& target) {
  // Staging shares the target's parent so that it can be put in place by a rename instead of a
  // copy. For /books/acme the pattern is /books/.acme.restoring-XXXXXX.
  const std::string staging = disk.MakeUniqueFolder(
      Parent(target) + "/." + Leaf(target) + ".restoring-XXXXXX", true);
  try {
    for (const ArchiveEntry& file : files) {
      const std::string path = staging + "/" + file.name;
      const std::string folder = Parent(path);
      // An entry such as programs/INITEM.EXE needs its programs folder first; a file at the top
      // has staging itself as its parent, which already exists.
      if (folder != staging) disk.MakeFolders(folder);
      disk.ReplaceWhole(path, file.bytes);
    }
  } catch (const FileFault&) {
    // The partly filled folder is removed here because the caller never learns its name; the fault
    // then goes on to RestoreBackup, which turns it into a status.
    disk.RemoveTree(staging);
    throw;
  }
  return staging;
}

// The company folder at `target` held alone for the replace: no program may
// have its ledger, STOCK or UNITS in use. Closing the table lets them go.
std::string HoldAlone(FileTable& files, const SessionContext& session) {
  // Returns an empty string when every one of these files that exists is held, else the reason to
  // refuse. The locks belong to the caller's `files`, which must therefore stay open until the
  // folders have been swapped.
  const struct {
    std::string path;
    int record_length;
  } held[] = {
      {session.nominal_path + session.account_file_name, kAccountRecordLength},
      {session.stock_path + kStockFileName, kStockRecordLength},
      {session.units_path + kUnitTableFileName, 1},
  };
  int number = 0;
  for (const auto& file : held) {
    // Counted before a missing file is skipped, so a number stays tied to its row: without a
    // ledger, STOCK is still 2 and UNITS still 3.
    ++number;
    if (files.Disk().Probe(file.path).kind != FileKind::kRegular) continue;
    // A lock taken alone needs the file open for writing; nothing is
    // written through it.
    files.Open(number, file.path, file.record_length);
    if (LockPatiently(files, number, kUseRange, LockKind::kAlone,
                      kLockPatience))
      continue;
    const std::string holder = ReadLockNote(file.path);
    return file.path + " is in use" +
           (holder.empty() ? std::string() : " by " + holder) +
           "; nothing has been restored";
  }
  return "";
}

// What stands at `target`, judged before anything is written.
enum class TargetState { kNew, kEmptyFolder, kCompany };

// The order is hold, back up, stage, swap. The old company's folder stays in place until the first
// Rename, so a refusal before that leaves it as it was. RestoreBackup calls this inside its try
// block, which is where a FileFault from here is caught.
BackupOutcome RestoreOver(FileSystem& disk, const ReadArchive& read,
                          const std::string& archive, const std::string& target,
                          const SessionReader& read_session) {
  // The session file is looked for under the name in the archive's manifest, so a folder without a
  // readable session file of that name is refused, not replaced. The files to lock are then taken
  // from the standing company's own session, not from the restored one.
  const std::string session_path =
      target + "/" + read.checked.manifest.session_name;
  const std::optional<std::string> text = disk.ReadWhole(session_path);
  Outcome<SessionContext> session =
      text ? read_session(disk, *text, session_path)
           : Outcome<SessionContext>(RefusedWith("it cannot be read"));
  if (!session.ok())
    return Refused(kRefused, "cannot replace the company in " + target +
                                 ": its session file " + session_path + ": " +
                                 session.reason());
  // Lives to the end of the function, so the locks last through the backup and both renames.
  // HoldAlone locks kUseRange, while the reading inside MakeBackup locks kWriteRange.
  FileTable holds(disk);
  const std::string in_use = HoldAlone(holds, session.value());
  if (!in_use.empty()) return Refused(kBackupBusy, in_use);
  // /books/acme gives /books/acme-replaced-20270103-064012.tar.gz. BackupNameOrderOf does not
  // accept that as a backup of acme, since it meets the "r" of "replaced" where the first digit
  // belongs, so BackupIntoFolder never clears it away.
  const std::string kept = UnusedBackupPath(
      disk, Parent(target) + "/" + Leaf(target) + "-replaced-" +
                Stamp(std::time(nullptr), "%Y%m%d-%H%M%S") + ".tar.gz");
  BackupOutcome saved =
      MakeBackup(disk, session_path, session.value(), kept, kLockPatience);
  if (saved.status != 0)
    return Refused(saved.status,
                   "the company in " + target +
                       " could not be backed up before it is "
                       "replaced, so nothing has been restored: " +
                       saved.message);
  const std::string staging = Stage(disk, read.checked.files, target);
  // An empty folder that reserves a unique name beside the target for the old company to be
  // renamed onto.
  const std::string old = disk.MakeUniqueFolder(
      Parent(target) + "/." + Leaf(target) + ".replaced-XXXXXX");
  disk.Rename(target, old);
  disk.Rename(staging, target);
  // The old files are deleted last, once the restored folder stands under the target's name.
  disk.RemoveTree(old);
  BackupOutcome done;
  done.message = "restored " + Plural(read.checked.files.size(), "file") +
                 " of " + read.checked.manifest.company + " from " + archive +
                 " in place of the company in " + target +
                 "; the replaced files are kept in " + kept;
  return done;
}

}  // namespace

// For company ACME, "ACME-20270103-064012-2.tar.gz" has 29 characters: the name takes 4, the stamp
// 16 with its dash, "-2" takes 2 and the ending 7. That puts count_at at 20 and count_end at 22,
// and gives the stamp "20270103-064012" with count 2.
std::optional<BackupNameOrder> BackupNameOrderOf(const std::string& name,
                                                 const std::string& company) {
  // COMPANY-YYYYMMDD-HHMMSS.tar.gz, or COMPANY-YYYYMMDD-HHMMSS-N.tar.gz for
  // the Nth backup of one second.
  const std::string stamp = "-YYYYMMDD-HHMMSS";
  const std::string end = ".tar.gz";
  // The length test comes first because the indexing below relies on it: for ACME nothing shorter
  // than 4 + 16 + 7 = 27 characters gets through.
  if (name.size() < company.size() + stamp.size() + end.size() ||
      name.compare(0, company.size(), company) != 0 ||
      name.compare(name.size() - end.size(), end.size(), end) != 0)
    return std::nullopt;
  for (std::size_t i = 0; i < stamp.size(); ++i) {
    const char c = name[company.size() + i];
    // The pattern is matched by position, a dash for a dash and a digit for any letter. It checks
    // form only, so month 13 would pass. It also keeps companies apart:
    // "ACME-2-20270103-064012.tar.gz" is no backup of ACME, as its second dash falls where a digit
    // is due.
    if (stamp[i] == '-' ? c != '-' : (c < '0' || c > '9')) return std::nullopt;
  }
  // The stamp has a fixed width with the year first, so comparing it as text orders it by the time
  // written in it.
  BackupNameOrder order{name.substr(company.size() + 1, stamp.size() - 1), 1};
  const std::size_t count_at = company.size() + stamp.size();
  const std::size_t count_end = name.size() - end.size();
  if (count_at == count_end) return order;
  // "-N": one to nine digits, not starting with 0.
  if (name[count_at] != '-' || count_end - count_at < 2 ||
      count_end - count_at > 10 || name[count_at + 1] == '0')
    return std::nullopt;
  order.count = 0;
  for (std::size_t i = count_at + 1; i < count_end; ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    // With at most nine digits the count cannot pass 999999999, which fits even a 32-bit long.
    order.count = order.count * 10 + (name[i] - '0');
  }
  return order;
}

bool IsBackupName(const std::string& name, const std::string& company) {
  return BackupNameOrderOf(name, company).has_value();
}

// If NAME.tar.gz and NAME-2.tar.gz both exist, the result is NAME-3.tar.gz. The number goes before
// the ending so that BackupNameOrderOf can still read the name. A path without that ending keeps
// its whole text as the stem and gains ".tar.gz" once a number is needed.
std::string UnusedBackupPath(FileSystem& disk, const std::string& path) {
  const std::string end = ".tar.gz";
  const std::string stem =
      path.size() > end.size() &&
              path.compare(path.size() - end.size(), end.size(), end) == 0
          ? path.substr(0, path.size() - end.size())
          : path;
  std::string free = path;
  for (int count = 2; disk.Exists(free); ++count)
    free = stem + "-" + std::to_string(count) + end;
  return free;
}

std::string BackupFileName(const std::string& company_folder,
                           std::time_t when) {
  std::string name = Leaf(Normal(company_folder));
  // The root folder has no last component, so a fixed name stands in for it.
  if (name.empty() || name == "/") name = "company";
  return name + "-" + Stamp(when, "%Y%m%d-%H%M%S") + ".tar.gz";
}

BackupOutcome MakeBackup(FileSystem& disk, const std::string& session_path,
                         const SessionContext& session,
                         const std::string& output,
                         std::chrono::milliseconds patience) {
  // The libraries load (a few milliseconds of the dynamic loader's work)
  // while the files are read; nothing is written before both are done.
  LoadInBackground loading;
  const std::string folder = CompanyFolderOf(disk, session_path);
  // Checked before anything is read or written. Apart from the reason in the message, an archive
  // inside the folder would be picked up by the next backup as one of the company's files.
  if (InsideFolder(disk, output, folder))
    return Refused(
        kRefused, "the backup " + output + " would lie in the company folder " +
                      folder +
                      "; write it somewhere else (--output FILE), so "
                      "that a damaged folder cannot take its "
                      "backup with it");
  const Outcome<void> inside = DataPathsInside(disk, session, folder);
  if (!inside.ok())
    return Refused(kRefused, "cannot back up: " + inside.reason());
  const std::time_t now = std::time(nullptr);
  CompanyFiles company;
  try {
    // The holds on the files end when ReadCompanyFiles returns, so digesting, packing and writing
    // work from memory and keep no writer waiting.
    company = ReadCompanyFiles(disk, session, folder, patience);
  } catch (const FileFault& fault) {
    return Refused(kFault, fault.message + "; nothing has been backed up");
  }
  if (const Outcome<void> available = loading.Wait(); !available.ok())
    return Refused(kFault, available.reason());
  if (!company.busy.empty()) return Refused(kBackupBusy, company.busy);
  // Names are relative to the company folder, so this concerns the top level only:
  // "old/acct-backup.manifest" is a different name and is let through.
  for (const ArchiveEntry& file : company.files)
    if (file.name == kManifestName)
      return Refused(kRefused, "the company folder holds a file named " +
                                   std::string(kManifestName) +
                                   ", the name a backup keeps its manifest "
                                   "under; move it away first");
  // The digests must be taken before the loop below moves the files into `entries`. The manifest's
  // own entry is not among the files it lists.
  Manifest manifest = DescribeFiles(company.files, GzipMembersHere());
  manifest.company = session.company_name;
  manifest.taken = Stamp(now, "%Y-%m-%d %H:%M:%S");
  manifest.session_name = Leaf(session_path);
  std::vector<ArchiveEntry> entries;
  entries.reserve(company.files.size() + 1);
  // The manifest has to be the first entry, because CheckArchive looks for it there.
  entries.push_back(ArchiveEntry{kManifestName, ManifestText(manifest)});
  for (ArchiveEntry& file : company.files) entries.push_back(std::move(file));
  const Outcome<std::string> packed = PackArchive(entries, now);
  if (!packed.ok())
    return Refused(kFault, "cannot back up: " + packed.reason());
  try {
    disk.ReplaceWhole(output, packed.value());
  } catch (const FileFault& fault) {
    return Refused(kFault, fault.message + "; no backup has been made");
  }
  BackupOutcome done;
  done.archive = output;
  done.message = "backed up " + Plural(manifest.files.size(), "file") + " of " +
                 session.company_name + " into " + output;
  for (const std::string& left : company.left_out)
    done.warnings.push_back("left out " + folder + "/" + left +
                            ": only regular files are backed up");
  return done;
}

BackupOutcome BackupIntoFolder(FileSystem& disk,
                               const std::string& session_path,
                               const SessionContext& session,
                               const std::string& folder, int keep,
                               std::time_t when) {
  try {
    disk.MakeFolders(folder);
  } catch (const FileFault& fault) {
    return Refused(kFault, fault.message);
  }
  const std::string company = CompanyFolderOf(disk, session_path);
  // A backup made in the same second as the one before it (runs in a
  // script) is numbered after it, never written over it: that one holds
  // the books as they were before the earlier run.
  BackupOutcome made = MakeBackup(
      disk, session_path, session,
      UnusedBackupPath(disk, folder + "/" + BackupFileName(company, when)));
  // Clearing starts only after the new backup has succeeded, so a failed run never costs an older
  // one.
  if (made.status != 0) return made;
  try {
    std::vector<std::pair<BackupNameOrder, std::string>> kept;
    for (const FolderEntry& entry : disk.ListFolder(folder))
      if (entry.kind == FileKind::kRegular)
        if (const auto order = BackupNameOrderOf(entry.name, Leaf(company)))
          kept.emplace_back(*order, entry.name);
    // Pairs compare by stamp, then count, then name. The count compares as a number, so "-10"
    // comes after "-9", where sorting by name would put it before "-2".
    std::sort(kept.begin(), kept.end());  // oldest first
    // With 5 backups and keep 3, i takes 0 and 1 and the two oldest go. Adding keep to i, rather
    // than subtracting it from the size, avoids unsigned wrap-around when there are fewer backups
    // than keep.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < kept.size();
         ++i)
      disk.Remove(folder + "/" + kept[i].second);
  } catch (const FileFault& fault) {
    // The new backup is already written, so a failure to clear is a warning and the status stays
    // 0.
    made.warnings.push_back("older backups were not cleared: " + fault.message);
  }
  return made;
}

BackupOutcome VerifyBackup(FileSystem& disk, const std::string& archive) {
  const ReadArchive read = ReadAndCheck(disk, archive);
  if (read.refusal.status != 0) return read.refusal;
  BackupOutcome sound;
  sound.message = archive +
                  " is sound: " + Plural(read.checked.files.size(), "file") +
                  " of " + read.checked.manifest.company + ", taken " +
                  read.checked.manifest.taken;
  return sound;
}

BackupOutcome RestoreBackup(FileSystem& disk, const std::string& archive,
                            const std::string& target_name, bool replace,
                            const SessionReader& read_session) {
  // Asked first, so that a restore that could not unpack anything stops before the target or the
  // archive is looked at.
  if (const Outcome<void> available = ArchivesAvailable(); !available.ok())
    return Refused(kFault, available.reason());
  const std::string target = Normal(disk.AbsolutePath(target_name));
  const ReadArchive read = ReadAndCheck(disk, archive);
  if (read.refusal.status != 0) {
    BackupOutcome refused = read.refusal;
    refused.message += "; nothing has been restored";
    return refused;
  }
  // The restored session must use the restored files, not another
  // company's: every data path it names must lead into the target.
  const std::string session_path =
      target + "/" + read.checked.manifest.session_name;
  for (const ArchiveEntry& file : read.checked.files) {
    if (file.name != read.checked.manifest.session_name) continue;
    // Nothing is on disk yet, so the session is parsed from the archive's bytes together with the
    // path it will have in the target; that lets DataPathsInside judge where the paths will lead.
    Outcome<SessionContext> restored =
        read_session(disk, file.bytes, session_path);
    if (!restored.ok())
      return Refused(kBackupDamaged,
                     archive + " is refused: its session file " +
                         restored.reason() + "; nothing has been restored");
    const Outcome<void> inside =
        DataPathsInside(disk, restored.value(), target);
    if (!inside.ok())
      return Refused(kRefused, "cannot restore into " + target + ": " +
                                   inside.reason() +
                                   "; nothing has been restored");
  }
  TargetState state = TargetState::kNew;
  try {
    const FileProbe probe = disk.ProbeName(target);
    if (probe.kind == FileKind::kDirectory)
      state = disk.ListFolder(target).empty() ? TargetState::kEmptyFolder
                                              : TargetState::kCompany;
    else if (probe.kind != FileKind::kMissing)
      return Refused(kRefused, "cannot restore into " + target + ": it is " +
                                   FileKindText(probe.kind) + ", not a folder");
    if (state == TargetState::kCompany && !replace)
      return Refused(kRefused,
                     "cannot restore into " + target +
                         ": it is not empty; restore into a new folder, or "
                         "give --replace to put the backup in place of the "
                         "company there (its files are backed up first)");
    if (state == TargetState::kCompany)
      return RestoreOver(disk, read, archive, target, read_session);
    // Stage makes its folder in the target's parent, so the parent must exist first.
    disk.MakeFolders(Parent(target));
    const std::string staging = Stage(disk, read.checked.files, target);
    try {
      // For a new target, the move must not replace anything that has appeared under that name
      // since the probe. An empty folder is already there in the other case, so that one needs a
      // rename that may replace it.
      if (state == TargetState::kNew)
        disk.MoveWithoutReplacing(staging, target);
      else
        disk.Rename(staging, target);
    } catch (const FileFault&) {
      // Stage tidies up after its own faults; this covers a fault in the final move. Rethrowing
      // leaves it to the outer handler to make the status.
      disk.RemoveTree(staging);
      throw;
    }
  } catch (const FileFault& fault) {
    return Refused(kFault, fault.message + "; nothing has been restored");
  }
  BackupOutcome done;
  done.message = "restored " + Plural(read.checked.files.size(), "file") +
                 " of " + read.checked.manifest.company + " into " + target +
                 "; start it with: acct start " + session_path;
  return done;
}

}  // namespace books
