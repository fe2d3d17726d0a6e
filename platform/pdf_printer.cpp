#include "platform/pdf_printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/pdf_render.h"
#include "platform/print_target.h"

namespace books {

namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

[[noreturn]] void Fail(const std::string& what, const std::string& path) {
  throw PrinterFault{what + " " + path + ": " + std::strerror(errno)};
}

void WriteAll(int fd, const std::string& bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      Fail("cannot write printer file", path);
    }
    done += static_cast<std::size_t>(n);
  }
}

// Reads the whole page record, or "" when there is none.
std::string ReadRecord(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno == ENOENT) return "";
    Fail("cannot read the page record", path);
  }
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      Fail("cannot read the page record", path);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return bytes;
}

// Replaces `path` by `bytes` whole: written to a new file beside it, made
// durable, then renamed over it.
void ReplaceFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".new";
  // A new file left by an interrupted rewrite is only ever ours to remove
  // (unlink removes a planted link, never what it points to).
  if (unlink(temporary.c_str()) != 0 && errno != ENOENT)
    Fail("cannot replace printer file", temporary);
  const int fd =
      open(temporary.c_str(),
           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot create printer file", temporary);
  try {
    WriteAll(fd, bytes, temporary);
  } catch (...) {
    close(fd);
    unlink(temporary.c_str());
    throw;
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    unlink(temporary.c_str());
    Fail("cannot write printer file", temporary);
  }
  if (rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    Fail("cannot replace printer file", path);
  }
  const int folder =
      open(Folder(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    fsync(folder);
    close(folder);
  }
}

}  // namespace

std::string PdfPrinter::PageRecordPath(const std::string& path) {
  return path + ".pages";
}

PdfPrinter::PdfPrinter(const std::string& path, const PrinterTexts& texts)
    : path_(path), record_path_(PageRecordPath(path)), pages_(texts) {
  CheckPrintFile(path);
  if (!PdfRenderingBuilt()) RenderPdf({});  // says why
  // A PDF made elsewhere cannot be added to: rewriting it from a page
  // record it has not got would throw its pages away.
  if (Exists(path) && !Exists(record_path_))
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

void PdfPrinter::Load() {
  const std::string record = ReadRecord(record_path_);
  if (!pages_.Load(record))
    throw PrinterFault{"cannot print to " + path_ + ": its page record " +
                       record_path_ + " is damaged"};
  if (pages_.ValidLength() < record.size()) {
    // The end of a record cut short by an interrupted write goes, so that
    // what is added next starts on a line of its own.
    if (truncate(record_path_.c_str(),
                 static_cast<off_t>(pages_.ValidLength())) != 0)
      Fail("cannot repair the page record", record_path_);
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
  const int fd =
      open(record_path_.c_str(),
           O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) Fail("cannot write the page record", record_path_);
  try {
    WriteAll(fd, records, record_path_);
  } catch (...) {
    close(fd);
    throw;
  }
  record_started_ = true;
  if ((durable && fsync(fd) != 0) || close(fd) != 0)
    Fail("cannot write the page record", record_path_);
}

std::optional<PrintRunSummary> PdfPrinter::EndRun() {
  if (!loaded_ || !pages_.RunPrinted()) return std::nullopt;
  const int pages = pages_.EndRun();
  SaveRecords(true);
  ReplaceFile(path_, RenderPdf(pages_.Pages()));
  return PrintRunSummary{PrintFileName(path_), pages};
}

}  // namespace books
