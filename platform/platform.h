// Everything a running program reaches of the machine: the screen model,
// the key source, the printer, the open record files and the event log.
#pragma once

#include <string>

#include "platform/event_log.h"
#include "platform/file_table.h"
#include "platform/key_source.h"
#include "platform/printer.h"
#include "platform/screen.h"

namespace books {

struct Platform {
  Screen screen;
  KeySource* keys = nullptr;
  Printer* printer = nullptr;
  EventLog log;
  FileTable files;
  // Folder that holds one file per installed program (NAME.EXE), looked for
  // by the stock menu's program-disk check. Empty: the current folder.
  std::string program_directory;
};

}  // namespace books
