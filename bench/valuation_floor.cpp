// The floor of a stock valuation as a whole process: the same reads and
// writes as INVALUE valuing the whole file, done bare. STOCK and the
// movement file are read whole, and the report is appended to the printer
// file.
//
//   valuation-floor STOCK STKMOVE PRINTER REPORT_BYTES
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  const std::string stock = ReadWhole(argv[1]);
  const std::string movements = ReadWhole(argv[2]);
  const std::string report(static_cast<std::size_t>(std::atol(argv[4])), ' ');
  const int printer = open(argv[3], O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (printer < 0 || write(printer, report.data(), report.size()) !=
                         static_cast<ssize_t>(report.size()))
    return 3;
  close(printer);
  return stock.empty() || movements.empty() ? 1 : 0;
}
