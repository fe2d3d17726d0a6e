// The record of the final closes made on a ledger, FYECLOSE beside it: one
// line for each final run of the year-end chain that closed a year, written
// in that run's own update, so that a year once closed is not closed again.
// Its layout is in docs/year-end-files.md.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/finding.h"
#include "library/session_context.h"
#include "storage/file_system.h"

namespace books {

// One final close: the period it closed and the date it was made, each a
// date number YYMMDD.
struct FinalClose {
  int period_start = 0;
  int period_end = 0;  // the session date of the close
  int closed_on = 0;
  bool operator==(const FinalClose&) const = default;
};

// The closes in the order they were made, one line each, then "END".
std::string EncodeCloseRecord(const std::vector<FinalClose>& closes);
Outcome<std::vector<FinalClose>> DecodeCloseRecord(const std::string& content);

// The record as the folder holds it; a ledger without one has no closes.
Outcome<std::vector<FinalClose>> ReadCloseRecord(FileSystem& disk,
                                                 const SessionContext& session);

// "01.04.86 to 15.03.87, closed on 15.03.87".
std::string CloseText(const FinalClose& close);

// What `acct check` says of the record: nothing when it reads whole.
std::vector<Finding> CheckCloseRecord(FileSystem& disk,
                                      const SessionContext& session);

}  // namespace books
