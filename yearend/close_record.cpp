/*
 * Turns the list of final closes into text and back, and reports a record that cannot be read.
 * Reading goes from the disk through ReadEndedLines to CloseOf, which accepts a line only when its
 * three dates and their order hold. The first bad line refuses the whole record, so callers never
 * get a partial list of closes.
 */
#include "yearend/close_record.h"

#include <charconv>
#include <optional>

#include "library/date_order.h"
#include "library/entry_checks.h"
#include "nominal/ledger_files.h"
#include "yearend/ended_lines.h"

namespace books {

namespace {

constexpr std::size_t kDateDigits = 6;

// A date number written as its six digits YYMMDD, with a real month and a
// day of 1 to 31.
std::optional<int> DateNumber(const std::string& text) {
  if (text.size() != kDateDigits) return std::nullopt;
  int value = 0;
  const auto read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up all the text, so "8604 1" is refused at its blank. A leading minus
  // passes here, but makes the month or day negative and fails the range test below.
  if (read.ec != std::errc() || read.ptr != text.data() + text.size())
    return std::nullopt;
  // 860401 / 100 is 8604, whose remainder by 100 is month 4; 860401 % 100 is day 1. The day is not
  // matched to the month, so 31 is accepted in each.
  const int month = value / 100 % 100;
  const int day = value % 100;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return value;
}

std::string DateDigits(int date_number) {
  std::string digits = std::to_string(date_number);
  // Early years lose their leading zeros as numbers: 10315 becomes "010315", which DateNumber can
  // read again. The min keeps the unsigned subtraction from wrapping if a number has more than six
  // digits.
  return std::string(kDateDigits - std::min(kDateDigits, digits.size()), '0') +
         digits;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    // At the last field find returns npos, which min turns into the end of the line. Repeated
    // blanks give no empty fields.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) fields.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return fields;
}

std::optional<FinalClose> CloseOf(const std::string& line) {
  const std::vector<std::string> fields = Fields(line);
  if (fields.size() != 3) return std::nullopt;
  const std::optional<int> start = DateNumber(fields[0]);
  const std::optional<int> end = DateNumber(fields[1]);
  const std::optional<int> closed = DateNumber(fields[2]);
  if (!start || !end || !closed || !DateBefore(*start, *end))
    return std::nullopt;
  return FinalClose{*start, *end, *closed};
}

}  // namespace

std::string EncodeCloseRecord(const std::vector<FinalClose>& closes) {
  std::string text;
  for (const FinalClose& close : closes)
    text += DateDigits(close.period_start) + " " +
            DateDigits(close.period_end) + " " + DateDigits(close.closed_on) +
            "\n";
  // An empty list still writes the end line, which tells it from a file cut to nothing.
  return text + kEndLine + "\n";
}

Outcome<std::vector<FinalClose>> DecodeCloseRecord(const std::string& content) {
  std::vector<FinalClose> closes;
  const Outcome<void> read = ReadEndedLines(
      content, "it ends before its last line (cut short)",
      [&closes](const std::string& line, int number) -> Outcome<void> {
        const std::optional<FinalClose> close = CloseOf(line);
        if (!close)
          return RefusedWith("line " + std::to_string(number) +
                             " is not a period start, end and date of a "
                             "close");
        closes.push_back(*close);
        return {};
      });
  if (!read.ok()) return RefusedWith(read.reason());
  return closes;
}

Outcome<std::vector<FinalClose>> ReadCloseRecord(
    FileSystem& disk, const SessionContext& session) {
  const std::string path = CloseRecordPath(session);
  // A missing record is tested for first because it means no closes so far, not a failure.
  if (!disk.Exists(path)) return std::vector<FinalClose>{};
  if (const std::string problem = FileProblem(disk, path); !problem.empty())
    return RefusedWith(problem);
  const std::optional<std::string> content = disk.ReadWhole(path);
  if (!content) return RefusedWith("it cannot be read");
  return DecodeCloseRecord(*content);
}

std::string CloseText(const FinalClose& close) {
  return DateToText(close.period_start) + " to " +
         DateToText(close.period_end) + ", closed on " +
         DateToText(close.closed_on);
}

std::vector<Finding> CheckCloseRecord(FileSystem& disk,
                                      const SessionContext& session) {
  const Outcome<std::vector<FinalClose>> read = ReadCloseRecord(disk, session);
  // A ledger that has no record yet also reads as ok and gives no finding.
  if (read.ok()) return {};
  return {
      Finding{Severity::kDamage, CloseRecordPath(session), "", read.reason()}};
}

}  // namespace books
