/*
 * Gives the platform a callback that backs the company up into the session's backup folder, and
 * leaves the platform alone when no folder is set.
 */
#include "startup/run_backups.h"

#include <filesystem>

#include "backup/company_backup.h"

namespace books {

void InstallRunBackups(Platform& platform, const std::string& session_path,
                       const SessionFile& file) {
  if (file.settings.backup_folder.empty()) return;
  // The session's own door, so that the backup's writes are counted and
  // stopped like the run's.
  FileSystem& disk = platform.disk;
  const std::string path = disk.AbsolutePath(session_path);
  const std::string folder =
      std::filesystem::path(disk.AbsolutePath(file.settings.backup_folder))
          .lexically_normal()
          .string();
  // `disk` is held by reference, so the callback must not outlive the platform; the rest is
  // copied, so `file` may go. `said` receives the archive on success, otherwise the message.
  platform.back_up_before_run =
      [&disk, path, session = file.session, folder,
       keep = file.settings.backup_keep](std::string& said) {
        const BackupOutcome outcome =
            BackupIntoFolder(disk, path, session, folder, keep);
        said = outcome.status == 0 ? outcome.archive : outcome.message;
        return outcome.status == 0;
      };
}

}  // namespace books
