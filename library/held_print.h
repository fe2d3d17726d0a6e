// What a program prints while it builds an update of the books is held
// back and reaches the printer only once the update has landed, so that a
// report never shows postings that are not in the books: a commit that
// fails, or a program stopped before it, leaves nothing on paper.
#pragma once

#include "library/context.h"
#include "print/printer.h"

namespace books {

// From construction on, printed text is kept in memory instead of going to
// the session's printer: the print policy held until the commit
// (library/print_policy.h). Page counts and report state go on as usual,
// so the bytes are the same as printed directly. Release sends it all on,
// in order, and delivers it; an object destroyed without Release drops it.
class HeldPrint {
 public:
  explicit HeldPrint(Context& context);
  ~HeldPrint();
  HeldPrint(const HeldPrint&) = delete;
  HeldPrint& operator=(const HeldPrint&) = delete;

  // Called once the update has been committed.
  void Release();

 private:
  Context& context_;
  int place_ = 0;  // of the policy on the context; 0 without a printer
};

// A run whose updates are held together (FileTable::HoldUpdates) holds
// its printing with them, across its programs: from HoldRunPrint on,
// everything printed waits in memory (HeldPrint's within it included);
// ReleaseRunPrint, made once the whole has landed, sends it on in order;
// DropRunPrint, for a whole that never lands, forgets it.
void HoldRunPrint(Context& context);
bool RunPrintHeld(const SessionPrint& print);
void ReleaseRunPrint(Context& context);
void DropRunPrint(SessionPrint& print);

}  // namespace books
