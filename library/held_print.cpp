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
  if (context_.platform.printer == &held_) context_.platform.printer = printer_;
}

void HeldPrint::Release() {
  GiveBackPrinter();
  if (printer_ == nullptr || held_.Output().empty()) return;
  const std::string text = held_.Output();
  held_ = MemoryPrinter();
  printer_->Send(text);
  DeliverPrinted(context_);
}

}  // namespace books
