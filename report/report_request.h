// The command line of `acct report`: which report, in which form, of which
// session.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "report/trial_balance_report.h"

namespace books {

inline constexpr char kReportUsage[] =
    "usage: acct report SESSIONFILE --trial-balance [--csv]\n";

struct ReportRequest {
  std::string session_file;
  ReportFormat format = ReportFormat::kText;
};

// The request the arguments after "report" make, or what is wrong with
// them in words.
Outcome<ReportRequest> ParseReportRequest(const std::vector<std::string>& args);

}  // namespace books
