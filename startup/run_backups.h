// The backups the month end and a final accounts run make first, wired into
// a session from its `backup` and `backup_keep` settings.
#pragma once

#include <string>

#include "platform/platform.h"
#include "startup/session_file.h"

namespace books {

// Sets `platform.back_up_before_run` when the session names a backup
// folder; leaves it unset otherwise.
void InstallRunBackups(Platform& platform, const std::string& session_path,
                       const SessionFile& file);

}  // namespace books
