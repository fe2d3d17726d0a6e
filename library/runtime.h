// Programs as modules registered by name, and the passing of control
// between them inside one process. A transfer ends the current program and
// starts the named one at its beginning with the same session context and
// the same open files.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "library/context.h"
#include "library/program_names.h"

namespace books {

using ProgramMain = std::function<void(Context&)>;

// Exit statuses of a session.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;  // bad command line or session file
inline constexpr int kExitKeysExhausted = 3;  // scripted keys ran out
inline constexpr int kExitStartRefused = 4;   // start status not "O.K."
inline constexpr int kExitFault = 5;          // file, printer or program fault

// Thrown by TransferTo; caught by RunSession, which starts the program.
struct TransferSignal {
  std::string program;
};
// Thrown to end the session without a further program.
struct SessionEndSignal {
  int status = kExitOk;
  std::string message;  // for standard error, when the end is a failure
};

// Thrown by Register for a name that already has a program: two folders
// claiming one name is a fault of the build, found at start-up, never
// settled by which of them happened to register last.
class DuplicateProgram : public std::logic_error {
 public:
  explicit DuplicateProgram(ProgramName name);
};

class ProgramRegistry {
 public:
  // Adds `name`; throws DuplicateProgram when it is there already.
  void Register(ProgramName name, ProgramMain main);
  // Adds `name` as a stand-in for a program that is not built: the menus
  // still offer it, and say so in their help.
  void RegisterStandIn(ProgramName name, ProgramMain main);
  bool Knows(const std::string& name) const;
  // Known, and a program of its own rather than a stand-in.
  bool Installed(const std::string& name) const;
  bool Knows(ProgramName name) const { return Knows(name.str()); }
  // Every registered name, in alphabetical order.
  std::vector<std::string> Names() const;
  // Starts `name` in `context`; it returns only by throwing a signal.
  void Run(const std::string& name, Context& context) const;
  // What a session does before its first program reads anything (the
  // books' left updates finished), in that program's context.
  void SetSessionStart(ProgramMain start) { session_start_ = std::move(start); }
  void StartSession(Context& context) const {
    if (session_start_) session_start_(context);
  }
  // The one recovery of left updates, given to every program's context so
  // that a journal another terminal leaves after the session start is
  // finished by the same code.
  void SetLeftUpdateRecovery(LeftUpdateRecovery recovery) {
    recovery_ = std::move(recovery);
  }
  const LeftUpdateRecovery& LeftUpdates() const { return recovery_; }

 protected:
  // Puts `main` in the place of whatever `name` ran: for test kits that
  // stop a session at a chosen program. The system itself never replaces.
  void Replace(ProgramName name, ProgramMain main);

 private:
  std::map<std::string, ProgramMain> programs_;
  std::set<std::string> stand_ins_;
  ProgramMain session_start_;
  LeftUpdateRecovery recovery_;
};

// Ends the current program and starts `program`; open files stay open
// under their numbers.
[[noreturn]] void TransferTo(Context& context, ProgramName program);

// The normal end of a working program: "UF" for each of `held_files`, then
// every file is closed and control passes to `menu`.
[[noreturn]] void ReturnToMenu(Context& context, ProgramName menu,
                               const std::vector<int>& held_files = {});

// Ends the session: no further program starts. A message is said on
// standard error once the terminal is restored.
[[noreturn]] void EndSession(Context& context, int status = kExitOk,
                             const std::string& message = "");

struct SessionResult {
  int status = kExitOk;
  std::string message;  // for standard error; empty when all went well
};

// Runs programs from `first_program` until one ends the session. Logs
// "transfer NAME" for every program started and "end" at the end.
SessionResult RunSession(const ProgramRegistry& registry,
                         SessionContext& session, Platform& platform,
                         const std::string& first_program);

}  // namespace books
