// The movement file is read whole by the valuation, the exports and the
// movement run: a damaged record or control record must be refused or
// read, never fault, and a movement read back must be written as the same
// movement again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "stock/movement_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::size_t length = books::kMovementRecordLength;
  const long records = static_cast<long>(size / length);
  if (records > 0) {
    const std::vector<std::uint8_t> first(data, data + length);
    const books::Outcome<books::MovementControl> control =
        books::DecodeMovementControl(first, records);
    if (control.ok() && control.value().count > records - 1) std::abort();
  }
  for (long n = 0; n < records; ++n) {
    const std::vector<std::uint8_t> record(data + n * length,
                                           data + (n + 1) * length);
    const books::Outcome<books::Movement> movement =
        books::DecodeMovement(record);
    if (!movement.ok()) continue;
    const std::vector<std::uint8_t> again =
        books::EncodeMovement(movement.value());
    const books::Outcome<books::Movement> back = books::DecodeMovement(again);
    if (!back.ok() || books::EncodeMovement(back.value()) != again)
      std::abort();
  }
  // The whole file as `acct check` decodes it: what it accepts holds as
  // many movements as its control record counts.
  const books::Outcome<books::MovementHistory> file = books::DecodeMovementFile(
      std::string(reinterpret_cast<const char*>(data), size), "STKMOVE");
  if (file.ok() && file.value().movements.size() !=
                       static_cast<std::size_t>(file.value().control.count))
    std::abort();
  return 0;
}
