// The page record beside a PDF printer file is read back by every later
// session, after an interrupted write may have cut it anywhere, and its
// pages are built from whatever a program prints. Any record must load or
// be refused without fault, and the pages a record is written with must
// load back as the same pages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "print/pdf_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  // The first byte splits the rest into a record and printed text.
  const std::size_t split = size == 1 ? 0 : data[0] % size;
  const std::string record(reinterpret_cast<const char*>(data + 1),
                           split > 0 ? split - 1 : 0);
  const std::string printed(
      reinterpret_cast<const char*>(data + 1) + record.size(),
      size - 1 - record.size());
  books::PrinterTexts texts;
  texts.wide_on =
      "\x1b"
      "W1";
  texts.wide_off =
      "\x1b"
      "W0";
  books::PageBuilder pages(texts);
  bool loaded = pages.Load(record);
  if (loaded && pages.ValidLength() > record.size()) std::abort();
  // A record that is not one is not added to: the printer starts anew.
  if (!loaded) pages = books::PageBuilder(texts);
  loaded = loaded && pages.ValidLength() > 0;
  const std::size_t half = printed.size() / 2;
  pages.Add(printed.substr(0, half));
  pages.EndRun();
  pages.Add(printed.substr(half));
  pages.EndRun();
  std::string written = loaded ? record.substr(0, pages.ValidLength())
                               : books::kPageRecordHeading;
  written += pages.TakeUnsaved();
  books::PageBuilder again(texts);
  if (!again.Load(written)) std::abort();
  if (again.ValidLength() != written.size()) std::abort();
  if (again.Pages() != pages.Pages()) std::abort();
  return 0;
}
