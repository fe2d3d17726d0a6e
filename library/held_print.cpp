/*
 * Holds printed text under a place begun on the session's print policy, then ends the place and
 * prints the text again. A place of 0 means nothing is held, which makes release and drop do
 * nothing.
 */
#include "library/held_print.h"

#include "library/report.h"

namespace books {

HeldPrint::HeldPrint(Context& context) : context_(context) {
  // Text printed before the update began is not the update's to hold.
  DeliverPrinted(context_);
  if (context_.platform.printer != nullptr)
    place_ = context_.print.Begin(PrintPolicy::kHeldUntilCommit,
                                  context_.platform.printer);
}

HeldPrint::~HeldPrint() {
  // The text End returns is discarded here.
  if (place_ != 0) context_.print.End(place_);
}

void HeldPrint::Release() {
  if (place_ == 0) return;
  const std::string text = context_.print.End(place_);
  // Cleared so that the destructor does not end the place a second time.
  place_ = 0;
  if (text.empty()) return;
  PrintText(context_, text);
  DeliverPrinted(context_);
}

void HoldRunPrint(Context& context) {
  SessionPrint& print = context.print;
  // A second call during a hold keeps the first one.
  if (context.platform.printer == nullptr || RunPrintHeld(print)) return;
  DeliverPrinted(context);
  print.run_place =
      print.Begin(PrintPolicy::kHeldUntilCommit, context.platform.printer);
}

bool RunPrintHeld(const SessionPrint& print) { return print.run_place != 0; }

void ReleaseRunPrint(Context& context) {
  SessionPrint& print = context.print;
  if (!RunPrintHeld(print)) return;
  std::vector<std::string> held_titles = std::move(print.run_titles);
  print.run_titles.clear();
  const std::string text = print.End(print.run_place);
  // The news of the print run this lands in names the held reports first.
  std::vector<std::string>& titles = context.reports_printed;
  // Held titles A and B before a present C give A, B, C, even when no text was held.
  titles.insert(titles.begin(), held_titles.begin(), held_titles.end());
  if (text.empty()) return;
  // Printed only after End, or the text would be held again.
  PrintText(context, text);
  DeliverPrinted(context);
}

void DropRunPrint(SessionPrint& print) {
  if (!RunPrintHeld(print)) return;
  print.End(print.run_place);
  print.run_titles.clear();
}

}  // namespace books
