/*
 * Turns the date of the last month end into one line of text and back, and reads it from beside
 * the ledger. A missing file gives 0, while a file that is there but cannot be read or parsed is
 * refused, so a caller can tell the two apart. The parser's words are wrapped with the file's name
 * and path.
 */
#include "nominal/month_end_record.h"

#include <cstdio>

#include "library/entry_checks.h"

namespace books {

std::string MonthEndRecordPath(const SessionContext& session) {
  return session.nominal_path + kMonthEndRecordName;
}

std::string MonthEndRecordText(float date_number) {
  char text[16];
  // Leading zeros are kept: 50131 is written 050131, which the parser's six-digit check needs.
  std::snprintf(text, sizeof text, "%06ld\n", static_cast<long>(date_number));
  return text;
}

Outcome<float> ParseMonthEndRecord(const std::string& text) {
  std::string digits = text;
  // One newline at most is dropped; a second one makes the length check fail.
  if (!digits.empty() && digits.back() == '\n') digits.pop_back();
  if (digits.size() != 6 || !CheckDigits(digits))
    return RefusedWith("it should hold one date number YYMMDD");
  // DDMMYY as the date checks take it.
  const std::string typed =
      digits.substr(4, 2) + digits.substr(2, 2) + digits.substr(0, 2);
  // By here 870315 has become 150387.
  MonthLengthTable months = StandardMonthLengths();
  const DateCheck check = ValidateDate(typed, months);
  if (!check.ok) return RefusedWith("its date " + digits + " is no date");
  return check.date_number;
}

Outcome<float> ReadLastMonthEnd(FileSystem& disk,
                                const SessionContext& session) {
  const std::string path = MonthEndRecordPath(session);
  if (!disk.Exists(path)) return 0.0f;
  const std::optional<std::string> text = disk.ReadWhole(path);
  if (!text)
    return RefusedWith("The file " + std::string(kMonthEndRecordName) +
                       " cannot be read.\n" + path);
  const Outcome<float> date = ParseMonthEndRecord(*text);
  if (!date.ok())
    return RefusedWith("The file " + std::string(kMonthEndRecordName) +
                       " cannot be used: " + date.reason() + ".\n" + path);
  return date;
}

}  // namespace books
