/*
 * Replays the file traffic of the measured jobs as plain system calls, with no ledger logic, to
 * give times to compare a program against. Each floor opens the company's files through BareFile,
 * makes its reads and writes, and closes them on return; a failed open or write throws FileFault.
 * The floors overwrite ledger records in place and append to the printer file, so the fixture has
 * to be put back between runs. What they write is of the right size and place but need not be
 * meaningful ledger data.
 */
#include "bench/floor_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "storage/file_table.h"

namespace books::bench {
namespace {

constexpr int kAccountLength = 64;
constexpr int kPostingLength = 32;

// A file opened for bare reads and writes, closed with the object.
class BareFile {
 public:
  // The mode 0644 matters only when flags include O_CREAT. A failed open throws, so a BareFile
  // that exists holds an open descriptor and the destructor needs no check.
  BareFile(const std::string& path, int flags)
      : fd_(::open(path.c_str(), flags, 0644)) {
    if (fd_ < 0) throw FileFault{"cannot open " + path};
  }
  ~BareFile() { ::close(fd_); }
  // A copy would close the same descriptor a second time.
  BareFile(const BareFile&) = delete;
  BareFile& operator=(const BareFile&) = delete;
  void Read(void* to, std::size_t size, long offset) const {
    if (::pread(fd_, to, size, offset) < 0) throw FileFault{"pread"};
  }
  // A short write counts as a failure too, since the floor would then have moved fewer bytes than
  // it claims.
  void Write(const void* from, std::size_t size, long offset) const {
    if (::pwrite(fd_, from, size, offset) != static_cast<ssize_t>(size))
      throw FileFault{"pwrite"};
  }
  // Takes no offset: the printer files are opened with O_APPEND, so each write lands at the end of
  // the file.
  void Append(const std::string& bytes) const {
    if (::write(fd_, bytes.data(), bytes.size()) !=
        static_cast<ssize_t>(bytes.size()))
      throw FileFault{"write"};
  }
  // Seeking to the end moves the file position, which does not disturb Read and Write because
  // pread and pwrite take their own offsets.
  long Size() const { return ::lseek(fd_, 0, SEEK_END); }
  // The whole file in one read.
  std::vector<std::uint8_t> ReadWhole() const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(Size()));
    Read(bytes.data(), bytes.size(), 0);
    return bytes;
  }

 private:
  int fd_;
};

// Writes back every account record and the control record, and appends the
// sheets, as the month end does after its reads.
void RollOverAndPrint(const BareFile& accounts, const BareFile& postings,
                      const std::vector<std::uint8_t>& account_bytes,
                      const CapacityCompany& company,
                      const std::vector<std::string>& sheets) {
  // account_bytes must hold at least kCapacityAccounts records of 64 bytes, as the loop takes one
  // from it for each account. Sheets and account writes alternate, and once the sheets run out
  // only the accounts are written.
  const BareFile printer(company.printer_file,
                         O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
  for (int n = 0; n < kCapacityAccounts; ++n) {
    if (static_cast<std::size_t>(n) < sheets.size()) printer.Append(sheets[n]);
    accounts.Write(account_bytes.data() + n * kAccountLength, kAccountLength,
                   static_cast<long>(n) * kAccountLength);
  }
  // The control record is the first 32 bytes of the posting file; zeros stand in for its contents,
  // as only the write is being timed.
  std::uint8_t control[kPostingLength] = {};
  postings.Write(control, kPostingLength, 0);
}

}  // namespace

// Each part keeps its closing line, and text after the last one becomes a final part, so the parts
// joined together give printed again. Empty input gives no parts.
std::vector<std::string> SheetParts(const std::string& printed) {
  // A sheet ends with its line of "=".
  const std::string end = std::string(79, '=') + "\n";
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = printed.find(end); at != std::string::npos;
       at = printed.find(end, start)) {
    parts.push_back(printed.substr(start, at + end.size() - start));
    start = at + end.size();
  }
  if (start < printed.size()) parts.push_back(printed.substr(start));
  return parts;
}

void MonthEndFloor(const CapacityCompany& company,
                   const std::vector<std::string>& sheets) {
  const BareFile accounts(company.account_file, O_RDWR | O_CLOEXEC);
  const BareFile postings(company.posting_file, O_RDWR | O_CLOEXEC);
  const std::vector<std::uint8_t> account_bytes = accounts.ReadWhole();
  const std::vector<std::uint8_t> posting_bytes = postings.ReadWhole();
  RollOverAndPrint(accounts, postings, account_bytes, company, sheets);
}

// The account bytes are kept because they are written back afterwards; each posting read
// overwrites the one before. The division rounds down, so 100 bytes would make 3 reads.
void MonthEndRecordFloor(const CapacityCompany& company,
                         const std::vector<std::string>& sheets) {
  const BareFile accounts(company.account_file, O_RDWR | O_CLOEXEC);
  const BareFile postings(company.posting_file, O_RDWR | O_CLOEXEC);
  std::vector<std::uint8_t> account_bytes(kCapacityAccounts * kAccountLength);
  for (int n = 0; n < kCapacityAccounts; ++n)
    accounts.Read(account_bytes.data() + n * kAccountLength, kAccountLength,
                  static_cast<long>(n) * kAccountLength);
  std::uint8_t record[kPostingLength];
  const long records = postings.Size() / kPostingLength;
  for (long r = 0; r < records; ++r)
    postings.Read(record, kPostingLength, r * kPostingLength);
  RollOverAndPrint(accounts, postings, account_bytes, company, sheets);
}

void MonthEndTightFloor(const CapacityCompany& company,
                        const std::string& printed) {
  const BareFile accounts(company.account_file, O_RDWR | O_CLOEXEC);
  const BareFile postings(company.posting_file, O_RDWR | O_CLOEXEC);
  const std::vector<std::uint8_t> account_bytes = accounts.ReadWhole();
  const std::vector<std::uint8_t> posting_bytes = postings.ReadWhole();
  const BareFile printer(company.printer_file,
                         O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
  printer.Append(printed);
  // One write covers all the account records, so the account file must hold at least
  // kCapacityAccounts of them.
  accounts.Write(account_bytes.data(), kCapacityAccounts * kAccountLength, 0);
  postings.Write(posting_bytes.data(), kPostingLength, 0);
}

void DraftChainFloor(const CapacityCompany& company,
                     const std::string& printed) {
  const BareFile accounts(company.account_file, O_RDONLY | O_CLOEXEC);
  const BareFile postings(company.posting_file, O_RDONLY | O_CLOEXEC);
  const std::vector<std::uint8_t> account_bytes = accounts.ReadWhole();
  const std::vector<std::uint8_t> posting_bytes = postings.ReadWhole();
  const std::string work_file = company.folder + "/FLOOR.WRK";
  {
    // The block closes the work file before the printing starts. O_TRUNC clears a leftover one, so
    // its size is that of the account file.
    const BareFile work(work_file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC);
    work.Write(account_bytes.data(), account_bytes.size(), 0);
  }
  const BareFile printer(company.printer_file,
                         O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
  printer.Append(printed);
  ::unlink(work_file.c_str());
}

// Account and posting numbers start at 1, so record r lies at (r - 1) * 32. Posting record 1 is
// the control record, which leaves 0 free in last_posting to mean no posting yet.
void PostingFloor(const CapacityCompany& company, long postings) {
  const BareFile accounts(company.account_file, O_RDWR | O_CLOEXEC);
  const BareFile posting_file(company.posting_file, O_RDWR | O_CLOEXEC);
  std::vector<int> last_posting(kCapacityAccounts + 1, 0);
  std::uint8_t account[kAccountLength];
  std::uint8_t record[kPostingLength] = {};
  for (long i = 0; i < postings; ++i) {
    // With 500 accounts, i = 0 gives account 1 and record 2, and i = 500 comes back to account 1
    // with record 502, so record 2, at offset 32, is read and written back first.
    const int n = static_cast<int>(i % kCapacityAccounts) + 1;
    const long r = i + 2;
    accounts.Read(account, kAccountLength, (n - 1L) * kAccountLength);
    if (last_posting[n] != 0) {
      const long previous = (last_posting[n] - 1L) * kPostingLength;
      posting_file.Read(record, kPostingLength, previous);
      posting_file.Write(record, kPostingLength, previous);
    }
    posting_file.Write(record, kPostingLength, (r - 1) * kPostingLength);
    posting_file.Write(record, kPostingLength, 0);
    accounts.Write(account, kAccountLength, (n - 1L) * kAccountLength);
    last_posting[n] = static_cast<int>(r);
  }
}

// The offsets wrap after kCapacityAccounts records, so any count stays inside the account file:
// with 500 accounts, call 500 goes back to offset 0. The writes all reuse the record read last.
void CountedFloor(const CapacityCompany& company, long reads, long writes,
                  const std::string& printed) {
  const BareFile accounts(company.account_file, O_RDWR | O_CLOEXEC);
  std::uint8_t record[kAccountLength];
  for (long i = 0; i < reads; ++i)
    accounts.Read(record, kAccountLength,
                  (i % kCapacityAccounts) * kAccountLength);
  for (long i = 0; i < writes; ++i)
    accounts.Write(record, kAccountLength,
                   (i % kCapacityAccounts) * kAccountLength);
  const BareFile printer(company.printer_file,
                         O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC);
  printer.Append(printed);
}

}  // namespace books::bench
