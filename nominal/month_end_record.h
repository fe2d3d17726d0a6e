// MONTHEND beside the ledger: the date of the last month end, which
// LGMONTH writes in the month end's own update, so that the record names a
// month end exactly when the books hold it. A ledger without the file has
// never had a month end run by a build that keeps it. Stock movements
// dated before it are refused: they would fall into a closed month.
//
// One line: the session date of the month end as the date number YYMMDD,
// six digits ("870315").
#pragma once

#include <string>

#include "base/outcome.h"
#include "library/session_context.h"
#include "storage/file_system.h"

namespace books {

inline constexpr char kMonthEndRecordName[] = "MONTHEND";

// nominal_path + "MONTHEND".
std::string MonthEndRecordPath(const SessionContext& session);

std::string MonthEndRecordText(float date_number);
// The date number the text holds, or the words for what is wrong with it.
Outcome<float> ParseMonthEndRecord(const std::string& text);

// The date of the last month end; 0 when the ledger has no record. A
// record that cannot be read or holds no date is refused in words naming
// the file.
Outcome<float> ReadLastMonthEnd(FileSystem& disk,
                                const SessionContext& session);

}  // namespace books
