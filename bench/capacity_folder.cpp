/*
 * Builds a capacity company in a fresh temporary folder and runs programs on it inside the
 * benchmark's own process. The constructor keeps the bytes of both ledger files; Restore writes
 * them back, and Counted runs a program on a new Platform whose storage counts syncs. Runs change
 * the files on disk, so a caller that wants the same start each time calls Restore first.
 */
#include "bench/capacity_folder.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/platform.h"
#include "platform/printer_factory.h"
#include "startup/all_programs.h"
#include "storage/text_file.h"

namespace books::bench {
namespace {

std::string MakeRoot() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "books-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern then holds the folder's real name.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

}  // namespace

CapacityFolder::CapacityFolder(long postings)
    : root_(MakeRoot()),
      company_(CreateCapacityCompany(root_ + "/company", postings)) {
  Outcome<SessionFile> file = ReadSessionFile(company_.session_file);
  if (!file.ok()) throw FileFault{file.reason()};
  session_ = file.value();
  accounts_ = ReadTextFile(company_.account_file).value();
  postings_ = ReadTextFile(company_.posting_file).value();
  RegisterAllPrograms(registry_);
}

CapacityFolder::~CapacityFolder() {
  // With an error code, remove_all reports a failed removal there instead of throwing
  // filesystem_error out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void CapacityFolder::Restore() const {
  WriteTextFile(company_.account_file, accounts_);
  WriteTextFile(company_.posting_file, postings_);
  DeleteFile(company_.printer_file);
}

RunCounts CapacityFolder::Counted(const std::string& program,
                                  const std::string& keys) const {
  // A copy for each run, so session_ stays as it was read.
  SessionContext session = session_.session;
  Platform platform;
  RunCounts counts;
  // Set before the printer is opened on the same disk.
  platform.disk.UseStorage(std::make_unique<FaultyStorage>(
      RealFiles(), [&counts](const StorageCall& call) {
        if (call.kind == StorageCall::Kind::kSync) ++counts.syncs;
        if (call.kind == StorageCall::Kind::kSyncFolder) ++counts.folder_syncs;
        return 0;
      }));
  std::unique_ptr<Printer> printer =
      OpenPrinter(session_.settings.printer, platform.disk);
  ScriptKeySource key_source(keys);
  platform.printer = printer.get();
  platform.keys = &key_source;
  const SessionResult result =
      RunSession(registry_, session, platform, program);
  counts.ok = result.status == kExitOk;
  counts.reads = platform.files.ReadCount();
  counts.writes = platform.files.WriteCount();
  return counts;
}

}  // namespace books::bench
