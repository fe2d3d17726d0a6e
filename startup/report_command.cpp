#include "startup/report_command.h"

#include <ostream>

#include "library/runtime.h"
#include "report/trial_balance_report.h"
#include "startup/session_file.h"

namespace books {

int RunReportCommand(const CommandArguments& arguments, std::ostream& out,
                     std::ostream& errors) {
  if (!arguments.Has("--trial-balance"))
    return arguments.Refuse(errors, "name the report: --trial-balance");
  const Outcome<SessionFile> file = ReadSessionFile(arguments.Positional(0));
  if (!file.ok()) {
    errors << "acct: " << file.reason() << "\n";
    return kExitUsage;
  }
  const ReportFormat format =
      arguments.Has("--csv") ? ReportFormat::kCsv : ReportFormat::kText;
  return ReportTrialBalance(file.value().session, format, out, errors);
}

}  // namespace books
