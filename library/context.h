// What a running program works with: the session context it was handed,
// the platform, and the program values that ProgramStart sets for it. A new
// Context is made for every program start, so program values never leak
// from one program into the next.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/entry_checks.h"
#include "library/session_context.h"
#include "platform/platform.h"

namespace books {

struct FieldHelp;
class ProgramRegistry;

inline constexpr int kTrue = -1;
inline constexpr int kFalse = 0;

struct SignSuffixTable {
  std::string negative = " Cr";
  std::string zero = "   ";
  std::string positive = " Dr";
};

// Program values: each program holds its own, set at start-up.
struct ProgramValues {
  int enter_key = 13;
  std::string version_label;
  int print_width_factor = 1;
  MonthLengthTable month_lengths = StandardMonthLengths();
  SignSuffixTable sign_suffixes;
  double money_size_limit = 10000000.0;
  // Set by the program whose amounts show the free memory (option 23).
  bool show_free_memory = false;
};

// The field input's state, owned by the calling program.
struct FieldInputState {
  std::string previous_date;  // remembered by EnterDate, DD.MM.YY
  // What the next prompt takes, for its F1 help (library/field_help.h).
  std::shared_ptr<const FieldHelp> help;
};

struct Context;

// The one recovery of the company's updates left cut short
// (books/session_recovery.h), which the layers below it reach through the
// context: the updates it finished in every journal that may name
// `file_path` (every journal, for an empty path), or the words of a
// refusal.
using LeftUpdateRecovery = std::function<Outcome<std::vector<Recovery>>(
    Context& context, const std::string& file_path)>;

struct Context {
  Context(SessionContext& s, Platform& p, std::string name)
      : session(s),
        platform(p),
        print(s.print),
        program_name(std::move(name)) {}
  SessionContext& session;
  Platform& platform;
  // The session's print policy in force and the news of its print runs
  // (library/print_policy.h): what is printed goes through it to
  // platform.printer.
  SessionPrint& print;
  std::string program_name;
  ProgramValues values;
  FieldInputState input;
  // The titles of the reports printed in this program's print run, for the
  // news on the help line when the run ends.
  std::vector<std::string> reports_printed;
  // Set by the session run for every program it starts; a context made
  // outside one (a command, a tool) finishes no left update.
  LeftUpdateRecovery finish_left_updates;
  // The session's programs (library/runtime.h), for a menu whose help
  // says which of its rows are not installed; none outside a session.
  const ProgramRegistry* programs = nullptr;
};

}  // namespace books
