#include "library/runtime.h"

#include "library/file_locks.h"
#include "library/file_request.h"
#include "library/held_print.h"
#include "library/help_line.h"
#include "library/left_update.h"

namespace books {

namespace {

// Ends the print run of `program`. A printer that fails then is a printer
// fault of the session; false when it failed.
// `context`, when the program's context is still there (at a transfer),
// gets the news of what the run printed on its help line.
bool EndPrintRunOf(Platform& platform, SessionPrint& print, Context* context,
                   const std::string& program, SessionResult& result) {
  if (platform.printer == nullptr) return true;
  if (RunPrintHeld(print)) {
    // The run's printing waits for its commit, and with it the news.
    if (context != nullptr) {
      std::vector<std::string>& held = print.run_titles;
      held.insert(held.end(), context->reports_printed.begin(),
                  context->reports_printed.end());
      context->reports_printed.clear();
    }
    return true;
  }
  try {
    const std::optional<PrintRunSummary> summary =
        print.Target(platform.printer)->EndRun();
    if (summary && context != nullptr)
      ShowPrintNews(*context, summary->destination, summary->pages);
    return true;
  } catch (const PrinterFault& fault) {
    platform.log.Add("printer fault");
    if (result.message.empty()) result.message = program + ": " + fault.message;
    if (result.status == kExitOk) result.status = kExitFault;
    return false;
  }
}

}  // namespace

DuplicateProgram::DuplicateProgram(ProgramName name)
    : std::logic_error("the program " + name.str() + " is registered twice") {}

void ProgramRegistry::Register(ProgramName name, ProgramMain main) {
  if (!programs_.emplace(name.str(), std::move(main)).second)
    throw DuplicateProgram(name);
}

void ProgramRegistry::RegisterStandIn(ProgramName name, ProgramMain main) {
  Register(name, std::move(main));
  stand_ins_.insert(name.str());
}

void ProgramRegistry::Replace(ProgramName name, ProgramMain main) {
  programs_[name.str()] = std::move(main);
  stand_ins_.erase(name.str());
}

std::vector<std::string> ProgramRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(programs_.size());
  for (const auto& [name, main] : programs_) names.push_back(name);
  return names;
}

bool ProgramRegistry::Knows(const std::string& name) const {
  return programs_.count(name) != 0;
}

bool ProgramRegistry::Installed(const std::string& name) const {
  return Knows(name) && stand_ins_.count(name) == 0;
}

void ProgramRegistry::Run(const std::string& name, Context& context) const {
  programs_.at(name)(context);
  // A program that returns has ended without naming a successor.
  throw SessionEndSignal{kExitOk, ""};
}

void TransferTo(Context&, ProgramName program) {
  throw TransferSignal{program.str()};
}

void ReturnToMenu(Context& context, ProgramName menu,
                  const std::vector<int>& held_files) {
  // A run lands what it held before it leaves; anything still held here
  // was never meant to reach the books.
  AbandonHeldUpdates(context.platform, context.print);
  for (int number : held_files) FileRequest(context, "UF", number);
  context.platform.files.CloseAll();
  TransferTo(context, menu);
}

void EndSession(Context&, int status, const std::string& message) {
  throw SessionEndSignal{status, message};
}

SessionResult RunSession(const ProgramRegistry& registry,
                         SessionContext& session, Platform& platform,
                         const std::string& first_program) {
  SessionResult result;
  // The print policy and the news live across the programs of the session.
  SessionPrint& print = session.print;
  std::string next = first_program;
  bool started = false;
  for (;;) {
    if (!registry.Knows(next)) {
      result.status = kExitFault;
      result.message = "no program named " + next;
      break;
    }
    platform.log.Add("transfer " + next);
    Context context(session, platform, next);
    context.finish_left_updates = registry.LeftUpdates();
    context.programs = &registry;
    try {
      if (!started) {
        started = true;
        registry.StartSession(context);
      }
      registry.Run(next, context);
    } catch (const SessionEndSignal& end) {
      result.status = end.status;
      result.message = end.message;
    } catch (const TransferSignal& transfer) {
      // What the program printed is one print run, ended before the next
      // program starts.
      if (!EndPrintRunOf(platform, print, &context, next, result)) break;
      next = transfer.program;
      continue;
    } catch (const KeysExhausted&) {
      platform.log.Add("keys exhausted");
      result.status = kExitKeysExhausted;
      result.message = "no more keys while " + next + " was waiting for one";
    } catch (const FileFault& fault) {
      platform.log.Add("file fault");
      result.status = kExitFault;
      result.message = next + ": " + fault.message;
    } catch (const FileInUse& in_use) {
      platform.log.Add("file in use");
      result.status = kExitFault;
      result.message = next + ": " + in_use.message;
    } catch (const PrinterFault& fault) {
      platform.log.Add("printer fault");
      result.status = kExitFault;
      result.message = next + ": " + fault.message;
    }
    break;
  }
  // A run stopped with its updates held leaves neither them nor its
  // printing.
  AbandonHeldUpdates(platform, print);
  EndPrintRunOf(platform, print, nullptr, next, result);
  platform.log.Add("end");
  return result;
}

}  // namespace books
