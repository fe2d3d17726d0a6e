// How what the programs print reaches the session's printer: the one print
// policy in force on the context (context.print), and the news of the
// print runs for the help line. The printer itself (Platform::printer) is
// never swapped: a policy stands in front of it.
//
// Policies stack: a run whose printing is held until its one commit (the
// year-end chain) may hold an update's reports within it, each released
// into the run's hold or forgotten on its own.
#pragma once

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "print/printer.h"

namespace books {

enum class PrintPolicy {
  kAtOnce,           // every delivery asked for reaches the printer
  kInPieces,         // deliveries are handed on only in large pieces
  kHeldUntilCommit,  // kept in memory until the update has landed
};

// What the print runs ended since the operator's last key printed: the
// help line's news gathers them, so that the reports of a chain of
// programs are named together.
struct PrintNews {
  std::vector<std::string> titles;
  std::string destination;
  int pages = 0;
};

class SessionPrint {
 public:
  SessionPrint() = default;
  // A copy of the session context that holds it prints on its own: the
  // policies in force are the running session's, and stay with it.
  SessionPrint(const SessionPrint&) {}
  SessionPrint& operator=(const SessionPrint&) { return *this; }

  // Puts `policy` in force in front of the one in force now (`device`
  // when none), until End; returns its place.
  int Begin(PrintPolicy policy, Printer* device, std::size_t piece = 0);
  // Ends the policy begun at `place`, and any begun after it. Text held by
  // it is returned (for the caller to send on, or to forget); what pieces
  // have not handed on stays with the printer, for its next delivery.
  std::string End(int place);
  bool InForce(int place) const;
  // Hands on what the pieces begun at `place` have not yet delivered.
  void DeliverPieces(int place);
  // The policy in force, and the printer that text printed now goes to:
  // null when the session has no printer.
  PrintPolicy Policy() const;
  Printer* Target(Printer* device);

  PrintNews news;
  // The place of a run's hold (0: none), and the reports it holds, for the
  // news of the print run it lands in.
  int run_place = 0;
  std::vector<std::string> run_titles;

 private:
  struct Layer {
    int place = 0;
    PrintPolicy policy = PrintPolicy::kAtOnce;
    MemoryPrinter held;                   // kHeldUntilCommit
    std::optional<PrintInPieces> pieces;  // kInPieces, with a printer
  };
  std::list<Layer> layers_;  // innermost last; their addresses stay put
  int next_place_ = 1;
};

}  // namespace books
