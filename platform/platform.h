// Everything a running program reaches of the machine: the screen model,
// the key source, the printer, the event log, the file system door and the
// open record files on it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "platform/event_log.h"
#include "platform/file_system.h"
#include "platform/file_table.h"
#include "platform/key_source.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace books {

// What the print runs ended since the operator's last key printed: the
// help line's news gathers them, so that the reports of a chain of
// programs are named together.
struct PrintNews {
  std::vector<std::string> titles;
  std::string destination;
  int pages = 0;
};

// Text printed by a run whose updates are held together, and the printer
// it goes to once they are in (null when nothing is held).
struct HeldRunPrint {
  MemoryPrinter text;
  Printer* printer = nullptr;
  // The reports it holds, for the news of the print run it lands in.
  std::vector<std::string> titles;
};

struct Platform {
  Screen screen;
  KeySource* keys = nullptr;
  Printer* printer = nullptr;
  EventLog log;
  // Every file access of the session, record files and text files alike.
  FileSystem disk;
  FileTable files{disk};
  // Folder that holds one file per installed program (NAME.EXE), looked for
  // by the stock menu's program-disk check. Empty: the current folder.
  std::string program_directory;
  // How long a program waits for a lock another program holds before it
  // says who has it: the session file's `lock_patience`.
  std::chrono::milliseconds lock_patience = kLockPatience;
  PrintNews news;
  // What a run prints while its updates are held together waits here for
  // their one commit (library/held_print.h).
  HeldRunPrint held_print;
};

}  // namespace books
