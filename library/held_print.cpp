/*
 * Holds printing back by pointing the platform's printer at a memory printer and keeping the real
 * one aside. HeldPrint does this for one scope, the run functions until they are released or
 * dropped. A HeldPrint made during a held run saves the run's memory printer as its target, so its
 * Release passes the text on to the run.
 */
#include "library/held_print.h"

#include "library/report.h"

namespace books {

HeldPrint::HeldPrint(Context& context)
    : context_(context), printer_(context.platform.printer) {
  // Text printed before the update began is not the update's to hold.
  DeliverPrinted(context_);
  if (printer_ != nullptr) context_.platform.printer = &held_;
}

HeldPrint::~HeldPrint() { GiveBackPrinter(); }

void HeldPrint::GiveBackPrinter() {
  // Acts only while this object's printer is the one installed, so the destructor changes nothing
  // after Release.
  if (context_.platform.printer == &held_) context_.platform.printer = printer_;
}

void HeldPrint::Release() {
  GiveBackPrinter();
  if (printer_ == nullptr || held_.Output().empty()) return;
  const std::string text = held_.Output();
  // Emptied before sending, so a second Release finds nothing to send twice.
  held_ = MemoryPrinter();
  printer_->Send(text);
  DeliverPrinted(context_);
}

void HoldRunPrint(Context& context) {
  Platform& platform = context.platform;
  // A second hold would save the memory printer as the real one and lose the way back.
  if (platform.printer == nullptr || RunPrintHeld(platform)) return;
  DeliverPrinted(context);
  platform.held_print.printer = platform.printer;
  platform.printer = &platform.held_print.text;
}

bool RunPrintHeld(const Platform& platform) {
  return platform.held_print.printer != nullptr;
}

void ReleaseRunPrint(Context& context) {
  Platform& platform = context.platform;
  if (!RunPrintHeld(platform)) return;
  // The slot is cleared before anything is sent, so the run no longer counts as held while its
  // text goes out.
  HeldRunPrint held = std::move(platform.held_print);
  platform.held_print = HeldRunPrint{};
  platform.printer = held.printer;
  // The news of the print run this lands in names the held reports first.
  std::vector<std::string>& titles = context.reports_printed;
  titles.insert(titles.begin(), held.titles.begin(), held.titles.end());
  if (held.text.Output().empty()) return;
  platform.printer->Send(held.text.Output());
  DeliverPrinted(context);
}

void DropRunPrint(Platform& platform) {
  if (!RunPrintHeld(platform)) return;
  // The printer is restored first, because the reset wipes the saved pointer along with the text.
  platform.printer = platform.held_print.printer;
  platform.held_print = HeldRunPrint{};
}

}  // namespace books
