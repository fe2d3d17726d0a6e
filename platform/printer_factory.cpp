/*
 * Picks the kind of printer from the setting's text alone.
 */
#include "platform/printer_factory.h"

#include "print/file_printer.h"
#include "print/pdf_printer.h"
#include "print/printer_command.h"

namespace books {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  // The length is compared first because the unsigned subtraction would wrap round for a shorter
  // text.
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::unique_ptr<Printer> OpenPrinter(const std::string& setting,
                                     FileSystem& disk,
                                     const PrinterOptions& options) {
  if (setting.empty()) throw PrinterFault{"no printer is set"};
  if (setting[0] == '|')
    return std::make_unique<PrinterCommand>(setting.substr(1), options);
  // The bar was tested first, so "|lp a.pdf" is a command. A mixed-case ending such as ".Pdf" gets
  // a FilePrinter.
  if (EndsWith(setting, ".pdf") || EndsWith(setting, ".PDF"))
    return std::make_unique<PdfPrinter>(disk, setting, options.texts);
  return std::make_unique<FilePrinter>(disk, setting, options.texts);
}

}  // namespace books
