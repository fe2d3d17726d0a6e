// The floor of a stock import as a whole process: the same reads and
// writes as `acct stock-import` of the same file, done bare. The movements
// file and STOCK are read whole; the journal of the run (the movement
// records and the item records it changes) is written and synced; the
// movement file is written in one call, each changed item record in one
// call, both synced; the journal is removed and its folder synced; the
// report is appended to the printer file.
//
//   stock-import-floor CSV STOCK STKMOVE PRINTER MOVEMENTS ITEMS REPORT_BYTES
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string ReadWhole(const char* path) {
  std::string bytes;
  const int fd = open(path, O_RDONLY);
  if (fd < 0) std::exit(2);
  char chunk[65536];
  for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) > 0;)
    bytes.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  return bytes;
}

void WriteAll(int fd, const std::string& bytes, off_t at) {
  if (pwrite(fd, bytes.data(), bytes.size(), at) !=
      static_cast<ssize_t>(bytes.size()))
    std::exit(3);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) return 2;
  const std::string csv = ReadWhole(argv[1]);
  const std::string stock = ReadWhole(argv[2]);
  const long movements = std::atol(argv[5]);
  const long items = std::atol(argv[6]);
  const long report = std::atol(argv[7]);
  const std::string records(static_cast<std::size_t>((movements + 1) * 96),
                            'M');

  const std::string journal = std::string(argv[3]) + ".JNL";
  const int j = open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  WriteAll(j, records + stock.substr(0, static_cast<std::size_t>(items * 128)),
           0);
  fsync(j);
  close(j);

  const int moves = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  WriteAll(moves, records, 0);
  const int file = open(argv[2], O_WRONLY);
  for (long i = 0; i < items; ++i)
    WriteAll(file, stock.substr(static_cast<std::size_t>((4 + i) * 128), 128),
             (4 + i) * 128);
  fsync(moves);
  fsync(file);
  close(moves);
  close(file);
  unlink(journal.c_str());
  const std::string folder =
      std::string(argv[3]).substr(0, std::string(argv[3]).rfind('/') + 1);
  const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
  fsync(dir);
  close(dir);

  const int printer = open(argv[4], O_WRONLY | O_CREAT | O_APPEND, 0644);
  WriteAll(printer, std::string(static_cast<std::size_t>(report), ' '), 0);
  close(printer);
  return csv.empty() ? 1 : 0;
}
