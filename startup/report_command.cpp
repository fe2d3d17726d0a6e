/*
 * Checks that the flags name exactly one report and fit it, reads the session file, then writes
 * the trial balance or goes on to the reconciliation. The trial balance needs only the session and
 * a format, while the reconciliation gets a Platform with the session's settings and scripted
 * keys. Either way the status of the report becomes the exit status.
 */
#include "startup/report_command.h"

#include <memory>
#include <ostream>

#include "library/runtime.h"
#include "platform/platform.h"
#include "reconcile/reconcile_command.h"
#include "reconcile/statement_reconciliation.h"
#include "report/trial_balance_report.h"
#include "screen/key_source.h"
#include "startup/session_file.h"
#include "startup/stop_at_write.h"

namespace books {
namespace {

// The caller must have seen that --reconcile has a value, as it is dereferenced here without a
// test.
int RunReconcile(const CommandArguments& arguments, const SessionFile& file,
                 std::ostream& out, std::ostream& errors) {
  ReconcileRequest request;
  request.statement = *arguments.Value("--reconcile");
  const std::optional<std::string> rules = arguments.Value("--rules");
  if (!rules) return arguments.Refuse(errors, "--reconcile needs --rules");
  request.rules = *rules;
  if (const std::optional<std::string> given =
          arguments.Value("--closing-balance")) {
    // Parsed before the platform is made, so a bad amount is refused before the data paths are
    // looked at; without the flag closing_pence stays as the request made it.
    const Outcome<std::int64_t> pence = ParseClosingBalance(*given);
    if (!pence.ok())
      return arguments.Refuse(errors, "--closing-balance: " + pence.reason());
    request.closing_pence = pence.value();
  }
  auto platform = std::make_unique<Platform>();
  const Outcome<void> paths =
      CheckDataPaths(platform->disk, file, arguments.Positional(0));
  if (!paths.ok()) {
    errors << "acct: " << paths.reason() << "\n";
    return kExitUsage;
  }
  platform->program_directory = file.settings.program_directory;
  platform->lock_patience = file.settings.lock_patience;
  InstallStopAtWrite(*platform);
  // No one is at a keyboard: what the recovery of a stopped update would
  // show waits for no key.
  ScriptKeySource keys(std::string(16, '\r'));
  platform->keys = &keys;
  // `file` is const, so the command gets a copy; what it changes there ends with this function.
  SessionContext session = file.session;
  const int status = ReconcileStatementCommand(
      *platform, session, request, arguments.Has("--mark"), out, errors);
  for (const std::string& event : platform->log.Events())
    if (event.rfind("recovered ", 0) == 0)
      errors << "acct: finished the " << event.substr(10)
             << " a stopped program left\n";
  return status;
}

}  // namespace

int RunReportCommand(const CommandArguments& arguments, std::ostream& out,
                     std::ostream& errors) {
  const bool reconcile = arguments.Value("--reconcile").has_value();
  // Equal means both or neither: no report named gives false == false, two named give true ==
  // true, and both cases are refused.
  if (reconcile == arguments.Has("--trial-balance"))
    return arguments.Refuse(
        errors,
        "name the report: --trial-balance or --reconcile STATEMENT.csv");
  if (!reconcile) {
    // The list mixes flags that take a value with the switch --mark, so each is asked for in both
    // ways.
    for (const char* flag : {"--rules", "--closing-balance", "--mark"})
      if (arguments.Has(flag) || arguments.Value(flag))
        return arguments.Refuse(errors,
                                std::string(flag) + " goes with --reconcile");
  } else if (arguments.Has("--csv")) {
    return arguments.Refuse(errors, "--csv goes with --trial-balance");
  }
  const Outcome<SessionFile> file = ReadSessionFile(arguments.Positional(0));
  if (!file.ok()) {
    errors << "acct: " << file.reason() << "\n";
    return kExitUsage;
  }
  if (reconcile) return RunReconcile(arguments, file.value(), out, errors);
  const ReportFormat format =
      arguments.Has("--csv") ? ReportFormat::kCsv : ReportFormat::kText;
  return ReportTrialBalance(file.value().session, format, out, errors);
}

}  // namespace books
