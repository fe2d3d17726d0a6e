// A printer command is named in the session file and split at blanks into
// its program and arguments; what it says, any bytes in any pieces, is cut
// into the lines the log and the fault message take. Every command line
// must be split or refused without fault, and what is kept of any output
// must be a bounded tail of harmless, non-blank lines, the same however
// the output arrived.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "print/printer_command.h"

namespace {

void CheckLines(const books::CommandSaid& said) {
  const auto lines = said.Lines();
  if (lines.size() > books::CommandSaid::kMostLines) std::abort();
  for (const std::string& line : lines) {
    if (line.size() > books::CommandSaid::kLongestLine + 3) std::abort();
    if (line.find_first_not_of(' ') == std::string::npos) std::abort();
    for (const char c : line)
      if (static_cast<unsigned char>(c) < 32 || c == 127) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  // The splitter: nothing is started until a text is sent.
  try {
    books::PrinterCommand command(bytes.substr(0, 256),
                                  books::PrinterOptions{});
  } catch (const books::PrinterFault& fault) {
    if (fault.message.empty()) std::abort();
  }
  books::CommandSaid whole;
  whole.Add(bytes.data(), bytes.size());
  CheckLines(whole);
  // The same bytes in pieces of the first byte's size.
  const std::size_t piece = 1 + data[0] % 16;
  books::CommandSaid pieces;
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    pieces.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
  if (pieces.Lines() != whole.Lines()) std::abort();
  // Repeated, it keeps a tail of the same bounds.
  for (int i = 0; i < 3; ++i) whole.Add(bytes.data(), bytes.size());
  CheckLines(whole);
  return 0;
}
