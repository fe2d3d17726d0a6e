// The floor of a bank statement import as a whole process: the same reads
// and writes as `acct import` of the same statement, done bare, with the
// same syncs. The statement, the rules and the ledger's files are read
// whole; the journal of the update (every byte the import writes to the
// books: the new posting records, the account file, the run register and
// the fingerprint file) is written, synced and put in place, and its
// folder synced; the posting and account files are written in one call
// each, the register and the fingerprint file replaced (written, synced,
// renamed), the ledger's files synced, the journal removed and the folder
// synced; the report is appended to the printer file. What is written is
// taken from AFTER, a copy of the company as the import leaves it.
//
//   bank-import-floor COMPANY AFTER STATEMENT RULES
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char chunk[65536];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  return bytes;
}

int OpenOrStop(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0) std::exit(3);
  return fd;
}

void WriteAll(int fd, const std::string& bytes, off_t at) {
  if (pwrite(fd, bytes.data(), bytes.size(), at) !=
      static_cast<ssize_t>(bytes.size()))
    std::exit(4);
}

void SyncFolder(const std::string& folder) {
  const int fd = OpenOrStop(folder, O_RDONLY | O_DIRECTORY);
  fsync(fd);
  close(fd);
}

// Written beside `path`, synced and renamed over it.
void Replace(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  const int fd = OpenOrStop(temporary, O_WRONLY | O_CREAT | O_EXCL);
  WriteAll(fd, bytes, 0);
  fdatasync(fd);
  close(fd);
  if (rename(temporary.c_str(), path.c_str()) != 0) std::exit(5);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string company = argv[1];
  const std::string after = argv[2];
  // The reads.
  const std::string statement = ReadWhole(argv[3]);
  const std::string rules = ReadWhole(argv[4]);
  const std::string chart = ReadWhole(company + "/NOMCAT");
  const std::string accounts = ReadWhole(company + "/NOMACC");
  const std::string postings = ReadWhole(company + "/NOMPOST");
  const std::string seen = ReadWhole(company + "/BANKSEEN");
  const std::string register_text = ReadWhole(company + "/NOMRUNS");
  if (statement.empty() || rules.empty() || accounts.empty()) return 6;
  // What the update writes, as the import leaves the files.
  const std::string new_accounts = ReadWhole(after + "/NOMACC");
  const std::string new_postings = ReadWhole(after + "/NOMPOST");
  const std::string new_register = ReadWhole(after + "/NOMRUNS");
  const std::string new_seen = ReadWhole(after + "/BANKSEEN");
  const std::string report = ReadWhole(after + "/printer.txt");
  const std::size_t old_end = postings.size();
  const std::string added =
      new_postings.substr(std::min(old_end, new_postings.size()));
  const std::string control = new_postings.substr(0, 32);

  const std::string journal = company + "/NOMACC.JNL";
  Replace(journal, added + control + new_accounts + new_register + new_seen);
  SyncFolder(company);
  const int account_fd = OpenOrStop(company + "/NOMACC", O_WRONLY);
  const int posting_fd = OpenOrStop(company + "/NOMPOST", O_WRONLY);
  WriteAll(account_fd, new_accounts, 0);
  WriteAll(posting_fd, added, static_cast<off_t>(old_end));
  WriteAll(posting_fd, control, 0);
  Replace(company + "/NOMRUNS", new_register);
  Replace(company + "/BANKSEEN", new_seen);
  fdatasync(account_fd);
  fdatasync(posting_fd);
  close(account_fd);
  close(posting_fd);
  SyncFolder(company);
  unlink(journal.c_str());
  SyncFolder(company);
  const int printer =
      OpenOrStop(company + "/printer.txt", O_WRONLY | O_CREAT | O_APPEND);
  if (write(printer, report.data(), report.size()) !=
      static_cast<ssize_t>(report.size()))
    return 7;
  close(printer);
  return 0;
}
