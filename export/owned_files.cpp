/*
 * Decides whether an output path would land on a file that belongs to the company.
 * OwnedOutputProblem goes through the list from OwnedFiles and compares the output in two ways: as
 * the same file on disk, and as a name beside an owned file in the same folder. The second way
 * catches lock notes and temporaries that need not exist yet. The first match gives the refusal,
 * and a link that leads nowhere is refused last.
 */
#include "export/owned_files.h"

#include <cctype>

#include "nominal/ledger_files.h"
#include "nominal/run_register.h"
#include "stock/stock_file.h"
#include "stock/supplier_files.h"
#include "stock/unit_table.h"

namespace books {
namespace {

// "/books/NOMPOST" gives "/books", "/NOMPOST" gives "/" and a bare "NOMPOST" gives ".", so the
// result can always be compared as a folder.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the whole path is the name. A
  // path that ends in a slash has an empty name.
  return path.substr(path.rfind('/') + 1);
}

bool Digits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// Removes the prefix when it is there and leaves `text` as it was when it is not, so BesideOwned
// can take a name apart step by step.
bool TakePrefix(std::string& text, const std::string& prefix) {
  if (text.compare(0, prefix.size(), prefix) != 0) return false;
  text.erase(0, prefix.size());
  return true;
}

// Whether `name` is `owned` or a file the system keeps beside it: its lock
// note (OWNED.LCK) with the note's temporary (OWNED.LCK.<process>), a
// record's note (OWNED.<record>.LCK and its temporary), the temporary of a
// whole-file save (OWNED.new), the report note of a posting run
// (OWNED.UNPRINTED.<process>).
bool BesideOwned(const std::string& name, const std::string& owned) {
  // "NOMPOST.12.LCK.345" loses "NOMPOST", then ".", then the record part "12.", and the remaining
  // "LCK.345" matches. "NOMPOST2" fails at the dot, so a longer name that merely starts alike is
  // not taken for a companion.
  std::string rest = name;
  if (!TakePrefix(rest, owned)) return false;
  if (rest.empty() || rest == ".new") return true;
  if (!TakePrefix(rest, ".")) return false;
  const std::size_t dot = rest.find('.');
  if (dot != std::string::npos && Digits(rest.substr(0, dot)))
    rest.erase(0, dot + 1);  // a record's note
  return rest == "LCK" ||
         (rest.compare(0, 4, "LCK.") == 0 && Digits(rest.substr(4))) ||
         rest.compare(0, 10, "UNPRINTED.") == 0;  // a posting run's report
}

bool SameFolder(FileSystem& disk, const std::string& a, const std::string& b) {
  try {
    return disk.SameFile(FolderOf(a), FolderOf(b));
  } catch (const FileFault&) {
    return false;
  }
}

bool Same(FileSystem& disk, const std::string& a, const std::string& b) {
  try {
    return disk.SameFile(a, b);
  } catch (const FileFault&) {
    return false;
  }
}

}  // namespace

std::vector<std::string> OwnedFiles(const SessionContext& session,
                                    const std::string& session_file) {
  const std::string stock = session.stock_path + kStockFileName;
  return {session_file,
          session.nominal_path + session.account_file_name,
          LedgerJournalPath(session),
          session.nominal_path + session.posting_file_name,
          session.nominal_path + session.chart_file_name,
          YearEndFilePath(session),
          CloseRecordPath(session),
          RunRegisterPath(session),
          stock,
          stock + ".JNL",
          UnitTablePath(session),
          session.ledger_path + session.ledger_name_file,
          session.ledger_path + session.ledger_control_file,
          session.ledger_path + session.ledger_transaction_file,
          session.ledger_path + kSupplierNameFileName,
          session.ledger_path + kSupplierTransactionFileName};
}

std::string OwnedOutputProblem(FileSystem& disk, const SessionContext& session,
                               const std::string& session_file,
                               const std::string& output,
                               const std::string& what) {
  for (const std::string& owned : OwnedFiles(session, session_file)) {
    // An empty name would match as a prefix of any output name, so an output called ".new" or
    // ".LCK" in that folder would be refused for no reason.
    if (NameOf(owned).empty()) continue;  // a file name the session leaves out
    // Finds an existing file under another path or through a link, where comparing names would
    // not.
    const bool same = Same(disk, output, owned);
    if (same || (SameFolder(disk, output, owned) &&
                 BesideOwned(NameOf(output), NameOf(owned))))
      return "will not write " + what + " over the company's file " +
             (same || NameOf(output) == NameOf(owned)
                  ? owned
                  : FolderOf(owned) + "/" + NameOf(output));
  }
  // ProbeName looks at the link itself and Probe at what it leads to. Such a link could create a
  // lock note or temporary under its target's name, which the name tests above never see.
  if (disk.ProbeName(output).kind == FileKind::kLink &&
      disk.Probe(output).kind == FileKind::kMissing)
    return "will not write " + what + " through " + output +
           ", a link to a file that is not there";
  return "";
}

}  // namespace books
