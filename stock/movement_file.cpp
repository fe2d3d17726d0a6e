/*
 * Converts between the fixed-length records of STKMOVE and the Movement and MovementControl
 * values, with the checks made on decoding. ReadMovementFile fetches the bytes and hands them to
 * DecodeMovementFile, which decodes the control record first because its count says how many of
 * the records after it are movements. One record that fails refuses the whole file, so a caller
 * never gets part of a history.
 */
#include "stock/movement_file.h"

#include <cmath>
#include <cstdio>

#include "library/record_view.h"
#include "stock/number_fields.h"

namespace books {

namespace {

// The control record.
constexpr int kCount = 0;
constexpr int kLastRun = 8;

// A movement record.
constexpr int kCategory = 0;  // 2 characters
// Each offset is the one before plus that field's width: sequence 2 bytes, kind 1, reference 6,
// date 4, four amounts of 8, supplier 2, run 8, reason 20 and cost before 8, ending at byte 84.
// Changing one shifts what is read from files already written.
constexpr int kSequence = 2;
constexpr int kKind = 4;  // 1 character
constexpr int kReference = 5;
constexpr int kDate = 11;
constexpr int kQuantity = 15;
constexpr int kUnitCost = 23;
constexpr int kValue = 31;
constexpr int kStockAfter = 39;
constexpr int kSupplier = 47;
constexpr int kRun = 49;
constexpr int kReason = 57;
constexpr int kCostBefore = 77;
// Bytes 85 to 95 are blank.

// The numbers of a movement record.
constexpr NumberField<Movement> kMovementNumbers[] = {
    {kSequence, &Movement::sequence},
    {kDate, &Movement::date},
    {kQuantity, &Movement::quantity},
    {kUnitCost, &Movement::unit_cost},
    {kValue, &Movement::value},
    {kStockAfter, &Movement::stock_after},
    {kSupplier, &Movement::supplier},
    {kRun, &Movement::run},
    {kCostBefore, &Movement::cost_before},
};

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

// The finite test is needed because infinity equals its own floor and would pass as whole.
bool IsWhole(double x) {
  return std::isfinite(x) && x >= 0 && x == std::floor(x);
}

// A whole number as text, however large: a damaged control record may hold
// a count far beyond any integer type.
std::string WholeText(double x) {
  // The largest double has 309 digits before the point, so 400 characters hold any value.
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", x);
  return text;
}

// A date number YYMMDD with a month from 1 to 12 and a day from 1 to 31.
bool IsDateNumber(float date) {
  // Tested before the cast, which is undefined for a float too large for long. Six-digit numbers
  // are exact in a float. For 870301 the month is 8703 % 100 = 3 and the day 1; a date of 0 fails
  // on its month.
  if (!IsWhole(date) || date > 991231) return false;
  const long number = static_cast<long>(date);
  const long month = number / 100 % 100;
  const long day = number % 100;
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Takes off the blanks that fill a field to its width; blanks at the front are kept.
std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

std::string MovementKindName(MovementKind kind) {
  switch (kind) {
    case MovementKind::kReceipt:
      return "receipt";
    case MovementKind::kIssue:
      return "issue";
    case MovementKind::kAdjustment:
      return "count";
  }
  return "";
}

std::vector<std::uint8_t> EncodeMovement(const Movement& movement) {
  // Starting from blanks gives the bytes that no field covers a fixed content.
  std::vector<std::uint8_t> record(kMovementRecordLength, ' ');
  RecordView view(record);
  view.PutText(kCategory, 2, movement.category);
  view.PutText(kKind, 1, std::string(1, static_cast<char>(movement.kind)));
  view.PutText(kReference, kMovementReferenceWidth, movement.reference);
  view.PutText(kReason, kMovementReasonWidth, movement.reason);
  EncodeNumbers<Movement>(view, movement, kMovementNumbers, Rewrite::kEvery);
  return record;
}

Outcome<Movement> DecodeMovement(const std::vector<std::uint8_t>& record) {
  // Comes first because the reads below use fixed offsets and count on a full record.
  if (record.size() != static_cast<std::size_t>(kMovementRecordLength))
    return RefusedWith("it is not " + std::to_string(kMovementRecordLength) +
                       " bytes long");
  std::vector<std::uint8_t> bytes = record;
  RecordView view(bytes);
  Movement movement;
  const std::string code = view.Text(kCategory, 2);
  // "A " and "BX" pass; " A" and "a " do not.
  if (!IsCapital(code[0]) || !(code[1] == ' ' || IsCapital(code[1])))
    return RefusedWith("its category code is not one or two capitals");
  movement.category = Trimmed(code);
  DecodeNumbers<Movement>(view, movement, kMovementNumbers);
  if (movement.sequence < 1)
    return RefusedWith("its item sequence number is below 1");
  const char kind = view.Text(kKind, 1)[0];
  // Checked before the cast, so that a decoded movement holds only kinds the enum names and a
  // switch over them meets no other value.
  if (kind != 'R' && kind != 'I' && kind != 'A')
    return RefusedWith("its kind is not R, I or A");
  movement.kind = static_cast<MovementKind>(kind);
  movement.reference = Trimmed(view.Text(kReference, kMovementReferenceWidth));
  if (!IsDateNumber(movement.date))
    return RefusedWith("its date is not a date YYMMDD");
  movement.reason = Trimmed(view.Text(kReason, kMovementReasonWidth));
  // The date and the run are left out because their own tests already refuse numbers that are not
  // finite.
  for (double number : {movement.quantity, movement.unit_cost, movement.value,
                        movement.stock_after, movement.cost_before})
    if (!std::isfinite(number)) return RefusedWith("a number is not finite");
  if (!IsWhole(movement.run))
    return RefusedWith("its run number is not a whole number");
  return movement;
}

std::vector<std::uint8_t> EncodeMovementControl(
    const MovementControl& control) {
  std::vector<std::uint8_t> record(kMovementRecordLength, ' ');
  RecordView view(record);
  view.PutDouble(kCount, control.count);
  view.PutDouble(kLastRun, control.last_run);
  return record;
}

Outcome<MovementControl> DecodeMovementControl(
    const std::vector<std::uint8_t>& record, long record_count) {
  if (record.size() != static_cast<std::size_t>(kMovementRecordLength))
    return RefusedWith("its control record is not " +
                       std::to_string(kMovementRecordLength) + " bytes long");
  std::vector<std::uint8_t> bytes = record;
  RecordView view(bytes);
  MovementControl control;
  control.count = view.Double(kCount);
  control.last_run = view.Double(kLastRun);
  // Must come before the comparison below: a NaN count compares false with everything and would
  // get past it.
  if (!IsWhole(control.count) || !IsWhole(control.last_run))
    return RefusedWith(
        "its control record does not hold whole numbers of movements and "
        "runs");
  // The control record is itself one of record_count: a file of 5 records allows a count of 4 and
  // refuses 5. A smaller count is accepted.
  if (control.count > static_cast<double>(record_count - 1))
    return RefusedWith(
        "its control record counts " + WholeText(control.count) +
        " movements, but the file holds " +
        std::to_string(record_count - 1 < 0 ? 0 : record_count - 1));
  return control;
}

Outcome<MovementHistory> DecodeMovementFile(const std::string& content,
                                            const std::string& path) {
  MovementHistory history;
  // Whole records only: 200 bytes give 2, and the 8 left over are not looked at. Fewer than 96
  // bytes give 0, which is read as no movements.
  const long records =
      static_cast<long>(content.size()) / kMovementRecordLength;
  auto record_at = [&](long n) {
    // Records are numbered from 1, so record 3 starts at byte 192. Nothing is checked here: n must
    // lie from 1 to records.
    const auto begin =
        content.begin() + static_cast<long>((n - 1) * kMovementRecordLength);
    return std::vector<std::uint8_t>(begin, begin + kMovementRecordLength);
  };
  auto refused = [&](const std::string& why) {
    return RefusedWith("The file " + std::string(kMovementFileName) +
                       " cannot be used: " + why + ".\n" + path);
  };
  if (records == 0) return history;
  const Outcome<MovementControl> control =
      DecodeMovementControl(record_at(1), records);
  if (!control.ok()) return refused(control.reason());
  history.control = control.value();
  // The control check has held the count to records - 1, so the cast fits and the loop stays
  // within the content.
  const long count = static_cast<long>(history.control.count);
  history.movements.reserve(static_cast<std::size_t>(count));
  // Record 1 is the control, so a count of 3 reads records 2, 3 and 4. Records beyond the count
  // are ignored.
  for (long n = 2; n <= count + 1; ++n) {
    Outcome<Movement> movement = DecodeMovement(record_at(n));
    if (!movement.ok())
      return refused("record " + std::to_string(n) + " is no movement (" +
                     movement.reason() + ")");
    history.movements.push_back(std::move(movement.value()));
  }
  return history;
}

Outcome<MovementHistory> ReadMovementFile(FileSystem& disk,
                                          const std::string& path) {
  // Asked first, so that a company with no movements yet gets an empty history and not a refusal.
  if (!disk.Exists(path)) return MovementHistory{};
  const std::string problem = FileProblem(disk, path);
  if (!problem.empty())
    return RefusedWith("The file " + std::string(kMovementFileName) +
                       " cannot be used: " + problem + ".\n" + path);
  // The read can still fail after the checks above, and then has a refusal of its own.
  const std::optional<std::string> content = disk.ReadWhole(path);
  if (!content)
    return RefusedWith("The file " + std::string(kMovementFileName) +
                       " cannot be read.\n" + path);
  return DecodeMovementFile(*content, path);
}

}  // namespace books
