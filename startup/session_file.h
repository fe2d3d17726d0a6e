// The session file read by the session start-up program: lines of
// `name = value`, whose names are the session context's field names plus
// the start-up program's own settings.
//
//   # a comment               blank lines and lines starting with # are skipped
//   company_name = "  A & B Trading "   quotes keep blanks at either end
//   bell = \a                 C escapes: \a \b \e \f \n \r \t \\ \" \xHH
//   account_count = 120
//   printer = printer.txt     append printer output to a file, or
//   printer = |lp -d office   pipe it to a command (started without a shell)
//   program_directory = bin   where the program files NAME.EXE are looked for
//   lock_patience = 3         seconds a program waits for a file another
//                             program holds before it says who has it
//
// Relative paths (the data prefixes, the printer file and the program
// directory) are taken from the folder of the session file, so a session
// works from wherever it is started.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

#include "base/outcome.h"
#include "library/session_context.h"
#include "storage/file_lock.h"
#include "storage/file_system.h"

namespace books {

struct StartupSettings {
  // The data paths as the file writes them, by setting name, for a refusal
  // that names what was written beside what it resolved to.
  std::map<std::string, std::string> written_paths;
  std::string printer;
  std::string program_directory;
  std::chrono::milliseconds lock_patience = kLockPatience;
  // Where the month end and a final accounts run back the company up
  // first (`backup = FOLDER`); empty for no backup. It keeps the newest
  // `backup_keep` backups of the company there.
  std::string backup_folder;
  int backup_keep = 10;
};

struct SessionFile {
  SessionContext session;
  StartupSettings settings;
};

// Reads the session file at `path`. Fields it does not set keep their
// defaults; `session_date_number` follows `session_date` when only the
// text is given. Refused with "FILE:LINE: what is wrong" or "FILE: ...".
Outcome<SessionFile> ReadSessionFile(FileSystem& disk, const std::string& path);
// The same through a door of its own, for tools and tests that keep none.
Outcome<SessionFile> ReadSessionFile(const std::string& path);

// Parses the content of a session file; `path` names it in messages and
// gives the folder for relative paths. A path prefix naming a folder gets
// its "/" (looked at through `disk`).
Outcome<SessionFile> ParseSessionFile(FileSystem& disk,
                                      const std::string& content,
                                      const std::string& path);

// Whether each data path of `file` leads somewhere: a path that names a
// folder needs the folder, and a file-name prefix (a path not ending in a
// folder) needs its folder and at least one of the files named after it.
// Refused with "SESSIONFILE: nominal_path = nosuchdir (/books/nosuchdir):
// there is no such folder", before any program looks for its files there.
Outcome<void> CheckDataPaths(FileSystem& disk, const SessionFile& file,
                             const std::string& path);

// Today's date as DD.MM.YY and as YYMMDD.
std::string TodayText();
float TodayNumber();

}  // namespace books
