#include "print/pdf_printer.h"

#include <utility>

#include "print/pdf_render.h"
#include "print/print_target.h"

namespace books {

namespace {

// A file the printer cannot read or write stops the print run as a printer
// fault, with the door's own account of what went wrong.
template <typename Work>
auto PrinterFile(Work&& work) {
  try {
    return std::forward<Work>(work)();
  } catch (const FileFault& fault) {
    throw PrinterFault{fault.message};
  }
}

}  // namespace

std::string PdfPrinter::PageRecordPath(const std::string& path) {
  return path + ".pages";
}

PdfPrinter::PdfPrinter(FileSystem& disk, const std::string& path,
                       const PrinterTexts& texts)
    : disk_(disk),
      path_(path),
      record_path_(PageRecordPath(path)),
      pages_(texts) {
  CheckPrintFile(disk_, path);
  if (!PdfRenderingBuilt()) RenderPdf({});  // says why
  // A PDF made elsewhere cannot be added to: rewriting it from a page
  // record it has not got would throw its pages away.
  const bool unrecorded = PrinterFile(
      [&] { return disk_.Exists(path) && !disk_.Exists(record_path_); });
  if (unrecorded)
    throw PrinterFault{"cannot print to " + path + ": it has no page record " +
                       PrintFileName(record_path_) +
                       " beside it (it was not made by acct); move it away "
                       "or name another PDF file"};
}

PdfPrinter::~PdfPrinter() {
  // A run not ended keeps its lines in the page record; the next run puts
  // them into the PDF.
  try {
    if (loaded_) SaveRecords(false);
  } catch (const PrinterFault&) {
  }
}

std::string PdfPrinter::ReadPageRecord() {
  return PrinterFile([&]() -> std::string {
    if (!disk_.Exists(record_path_)) return "";
    // Never read through a link: the record is rewritten in place.
    const FileKind kind = disk_.ProbeName(record_path_).kind;
    if (kind != FileKind::kRegular)
      throw PrinterFault{"cannot read the page record " + record_path_ +
                         ": it is " + FileKindText(kind) + ", not a file"};
    std::optional<std::string> record = disk_.ReadWhole(record_path_);
    if (!record)
      throw PrinterFault{"cannot read the page record " + record_path_};
    return *record;
  });
}

void PdfPrinter::Load() {
  const std::string record = ReadPageRecord();
  if (!pages_.Load(record))
    throw PrinterFault{"cannot print to " + path_ + ": its page record " +
                       record_path_ + " is damaged"};
  if (pages_.ValidLength() < record.size()) {
    // The end of a record cut short by an interrupted write goes, so that
    // what is added next starts on a line of its own.
    PrinterFile([&] {
      disk_.ReplaceWhole(record_path_, record.substr(0, pages_.ValidLength()));
    });
  }
  record_started_ = pages_.ValidLength() > 0;
  loaded_ = true;
}

void PdfPrinter::Send(const std::string& text) {
  if (!loaded_) Load();
  pages_.Add(text);
}

void PdfPrinter::Flush() {
  if (loaded_) SaveRecords(false);
}

void PdfPrinter::SaveRecords(bool durable) {
  std::string records = pages_.TakeUnsaved();
  if (records.empty() && !durable) return;
  if (!record_started_) records = kPageRecordHeading + records;
  PrinterFile([&] { disk_.Append(record_path_, records, durable); });
  record_started_ = true;
}

void PdfPrinter::WritePdf() {
  const std::string pdf = RenderPdf(pages_.Pages());
  PrinterFile([&] {
    // A new file left by an interrupted rewrite is only ever ours to
    // remove (the removal takes a planted link, never what it points to).
    disk_.Remove(path_ + ".new");
    disk_.ReplaceWhole(path_, pdf);
  });
}

std::optional<PrintRunSummary> PdfPrinter::EndRun() {
  if (!loaded_ || !pages_.RunPrinted()) return std::nullopt;
  const int pages = pages_.EndRun();
  SaveRecords(true);
  WritePdf();
  return PrintRunSummary{PrintFileName(path_), pages};
}

}  // namespace books
