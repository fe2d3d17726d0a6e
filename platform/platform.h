// Everything a running program reaches of the machine: the screen model,
// the key source, the printer, the event log, the file system door and the
// open record files on it.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "print/printer.h"
#include "screen/key_source.h"
#include "screen/screen.h"
#include "storage/event_log.h"
#include "storage/file_system.h"
#include "storage/file_table.h"

namespace books {

struct Platform {
  Screen screen;
  KeySource* keys = nullptr;
  // The session's printer. Nothing swaps it: what a program prints reaches
  // it through the print policy on its context (library/print_policy.h).
  Printer* printer = nullptr;
  EventLog log;
  // Backs the company up before a month end or a final accounts run, when
  // the session names a backup folder (library/run_backup.h): true with
  // the archive in `said` when made, false with the reason; unset when no
  // folder is named. Set by the session start.
  std::function<bool(std::string& said)> back_up_before_run;
  // Every file access of the session, record files and text files alike.
  FileSystem disk;
  FileTable files{disk};
  // Folder that holds one file per installed program (NAME.EXE), looked for
  // by the stock menu's program-disk check. Empty: the current folder.
  std::string program_directory;
  // How long a program waits for a lock another program holds before it
  // says who has it: the session file's `lock_patience`.
  std::chrono::milliseconds lock_patience = kLockPatience;
  // The operator's terminal ("pts/3"), as the run register names who posted
  // a run; empty when the session has none. Set by the session start.
  std::string terminal;
};

}  // namespace books
