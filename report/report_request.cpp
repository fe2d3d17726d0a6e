/*
 * Turns the arguments after "report" into a request for the trial balance, or a refusal in words.
 */
#include "report/report_request.h"

namespace books {

Outcome<ReportRequest> ParseReportRequest(
    const std::vector<std::string>& args) {
  ReportRequest request;
  bool trial_balance = false;
  std::vector<std::string> positional;
  // Options and the session file may come in any order. A lone "-" counts as a file name, and an
  // unknown option is refused before the missing or surplus arguments are looked at.
  for (const std::string& arg : args) {
    if (arg == "--trial-balance") {
      trial_balance = true;
    } else if (arg == "--csv") {
      request.format = ReportFormat::kCsv;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return RefusedWith("unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty()) return RefusedWith("the session file is missing");
  if (positional.size() > 1) return RefusedWith("too many arguments");
  if (!trial_balance) return RefusedWith("name the report: --trial-balance");
  request.session_file = positional[0];
  return request;
}

}  // namespace books
