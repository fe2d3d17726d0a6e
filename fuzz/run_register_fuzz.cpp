// NOMRUNS lies beside the ledger between sessions and may be cut short or
// edited; its reader must refuse with a reason, never fault, and what it
// accepts must write back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "nominal/run_register.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::string content(reinterpret_cast<const char*>(data), size);
  const books::Outcome<books::RunRegister> read =
      books::DecodeRunRegister(content);
  if (!read.ok()) return 0;
  // What was accepted is stable: written and read again, it reads the same.
  const std::string text = books::EncodeRunRegister(read.value());
  const books::Outcome<books::RunRegister> again =
      books::DecodeRunRegister(text);
  if (!again.ok() || !(again.value() == read.value()) ||
      books::EncodeRunRegister(again.value()) != text)
    std::abort();
  return 0;
}
