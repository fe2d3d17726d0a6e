#include "books/unprinted_report.h"

#include <unistd.h>

#include <ctime>

#include "storage/file_lock.h"

namespace books {
namespace {

const std::string kNoteMark = ".UNPRINTED.";

std::string AccountPath(const SessionContext& session) {
  return session.nominal_path + session.account_file_name;
}

std::string NotePrefix(const SessionContext& session) {
  return session.account_file_name + kNoteMark;
}

// The process that wrote the note `name` (PREFIX<process> or
// PREFIX<process>-<n>), or 0 when `name` is no note.
long NoteProcess(const std::string& name, const std::string& prefix) {
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  std::string digits = name.substr(prefix.size());
  const std::size_t dash = digits.find('-');
  if (dash != std::string::npos) digits.resize(dash);
  if (digits.empty() || digits.size() > 9 ||
      digits.find_first_not_of("0123456789") != std::string::npos)
    return 0;
  return std::stol(digits);
}

// Whether the process is still at work on the ledger: a posting program
// holds the ledger in use from before its commit until after its report,
// and the lock note beside the account file names every live holder. The
// session start of this very process runs no program yet.
bool StillPosting(Context& context, long process) {
  if (process == static_cast<long>(::getpid())) return false;
  const std::string holders = ReadLockNote(context.platform.disk.Storage(),
                                           AccountPath(context.session));
  const std::string mark = ", process " + std::to_string(process);
  for (std::size_t at = holders.find(mark); at != std::string::npos;
       at = holders.find(mark, at + 1)) {
    const std::size_t end = at + mark.size();
    if (end == holders.size() || holders.compare(end, 5, " and ") == 0)
      return true;
  }
  return false;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string PendingReportPath(Context& context) {
  const std::string base = context.session.nominal_path +
                           NotePrefix(context.session) +
                           std::to_string(::getpid());
  std::string path = base;
  for (int n = 2; context.platform.disk.Probe(path).kind != FileKind::kMissing;
       ++n)
    path = base + "-" + std::to_string(n);
  return path;
}

void DropPendingReport(Context& context, const std::string& note) {
  context.platform.disk.Remove(note);
  context.platform.disk.SyncFolderOf(note);
}

std::string UnprintedReportPath(Context& context) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%y%m%d-%H%M%S", &local);
  const std::string base =
      context.session.nominal_path + "unprinted-posting-run-" + stamp;
  std::string path = base + ".txt";
  for (int n = 2; context.platform.disk.Probe(path).kind != FileKind::kMissing;
       ++n)
    path = base + "-" + std::to_string(n) + ".txt";
  return path;
}

std::string KeepPendingReport(Context& context, const std::string& note) {
  const std::string kept = UnprintedReportPath(context);
  context.platform.disk.MoveWithoutReplacing(note, kept);
  context.platform.disk.SyncFolderOf(kept);
  return kept;
}

std::string RunNotPrintedWords(const std::string& why,
                               const std::string& where) {
  return "The run is posted: it is in the books. Do not post it again.\n"
         "Its report did not print: " +
         why + ".\n" + where;
}

std::vector<std::string> KeepReportsLeftUnprinted(Context& context) {
  const SessionContext& session = context.session;
  if (session.account_file_name.empty()) return {};
  const std::string prefix = NotePrefix(session);
  std::vector<FolderEntry> names;
  try {
    names = context.platform.disk.ListFolder(FolderOf(AccountPath(session)));
  } catch (const FileFault&) {
    return {};  // the program that opens the ledger says what is wrong
  }
  std::vector<std::string> told;
  for (const FolderEntry& entry : names) {
    const long process = NoteProcess(entry.name, prefix);
    if (process == 0 || StillPosting(context, process)) continue;
    const std::string note = session.nominal_path + entry.name;
    if (context.platform.disk.Probe(note).kind != FileKind::kRegular) continue;
    std::string where;
    try {
      const std::string kept = KeepPendingReport(context, note);
      context.platform.log.Add("unprinted report kept in " + kept);
      where = "The report is kept in " + kept + ".";
    } catch (const FileFault& fault) {
      // Another start may have kept it a moment ago: then it tells.
      if (context.platform.disk.Probe(note).kind == FileKind::kMissing)
        continue;
      where = "It is in " + note + " and could not be moved: " + fault.message +
              ".";
    }
    told.push_back(
        RunNotPrintedWords("the program stopped before it was printed", where));
  }
  return told;
}

}  // namespace books
