// The stock movement file STKMOVE: every receipt, issue and stock count
// adjustment a movement run saves, one fixed-length record each, appended
// in the order they were saved. It sits beside STOCK and is made by the
// first movement run that saves (a company made before it has none).
//
//   record 1          control: how many movements, the last run's number
//   records 2 on      one movement each (docs/stock-movements.md)
//
// Everything that reads or writes the file (the movement run, the
// valuation, the exports, the fuzz target) goes through the encoders and
// decoders here, so the layout is written down once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/context.h"

namespace books {

inline constexpr char kMovementFileName[] = "STKMOVE";
inline constexpr int kMovementRecordLength = 96;
inline constexpr int kMovementReferenceWidth = 6;
inline constexpr int kMovementReasonWidth = 20;

enum class MovementKind : char {
  kReceipt = 'R',     // goods in against a G.R.N.
  kIssue = 'I',       // goods out against an issue reference
  kAdjustment = 'A',  // a stock count: the difference found, with a reason
};

// "receipt", "issue" or "count", as the reports and exports name them.
std::string MovementKindName(MovementKind kind);

struct Movement {
  std::string category;  // the item's category code, one or two capitals
  int sequence = 0;      // the item's sequence number in its category
  MovementKind kind = MovementKind::kReceipt;
  std::string reference;  // up to 6 characters
  float date = 0;         // YYMMDD
  double quantity = 0;    // the change of stock: receipts up, issues down
  double unit_cost = 0;   // typed for a receipt; the method's for the rest
  double value = 0;       // the change of stock value, signed like quantity
  double stock_after = 0;
  int supplier = 0;    // a receipt's supplier code; 0 = none
  double run = 0;      // the movement run that saved it, from 1
  std::string reason;  // a count adjustment's, up to 20 characters
  // The item's unit value under the valuation method before the movement:
  // where a history read back starts from.
  double cost_before = 0;
};

struct MovementControl {
  double count = 0;     // movements in records 2 to count + 1
  double last_run = 0;  // the number of the last run saved
};

std::vector<std::uint8_t> EncodeMovement(const Movement& movement);
// Refuses a record that is not a movement: a kind other than R, I and A,
// a category code that is not one or two capitals, a sequence below 1, a
// date that is no YYMMDD, numbers that are not finite.
Outcome<Movement> DecodeMovement(const std::vector<std::uint8_t>& record);

std::vector<std::uint8_t> EncodeMovementControl(const MovementControl& control);
// Refuses a count or run number that is negative or not whole, and a count
// of more movements than the `record_count` records of the file hold.
Outcome<MovementControl> DecodeMovementControl(
    const std::vector<std::uint8_t>& record, long record_count);

// The whole file read through the door: every movement in saved order, or
// the reason it cannot be used ("STKMOVE record 7: ..."). A missing file
// holds no movements.
struct MovementHistory {
  MovementControl control;
  std::vector<Movement> movements;
};
Outcome<MovementHistory> ReadMovementFile(FileSystem& disk,
                                          const std::string& path);
// The same from the file's bytes (`path` only names it in the reason), for
// a reader that has them already, such as `acct check` laying a committed
// update over them.
Outcome<MovementHistory> DecodeMovementFile(const std::string& content,
                                            const std::string& path);

}  // namespace books
