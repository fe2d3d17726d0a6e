#include "backup/tar_archive.h"

#ifdef ACCT_WITH_ARCHIVES
#include <archive.h>
#include <archive_entry.h>
#endif

#include <memory>

namespace books {

const char kArchivesMissing[] =
    "this acct was built without libarchive and libcrypto, so it cannot "
    "make or read backups (on Debian install libarchive-dev and libssl-dev "
    "and build it again)";

#ifdef ACCT_WITH_ARCHIVES

namespace {

struct WriterGone {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct ReaderGone {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct EntryGone {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// libarchive's own account of what went wrong, or a plain one.
std::string Problem(archive* a, const char* otherwise) {
  const char* said = archive_error_string(a);
  return said != nullptr ? said : otherwise;
}

// Appends what libarchive writes to the archive's bytes.
la_ssize_t Collect(archive*, void* data, const void* buffer,
                   std::size_t length) {
  static_cast<std::string*>(data)->append(static_cast<const char*>(buffer),
                                          length);
  return static_cast<la_ssize_t>(length);
}

}  // namespace

bool ArchivesBuilt() { return true; }

Outcome<std::string> PackArchive(const std::vector<ArchiveEntry>& entries,
                                 long when) {
  std::unique_ptr<archive, WriterGone> writer(archive_write_new());
  std::string bytes;
  if (archive_write_set_format_pax_restricted(writer.get()) != ARCHIVE_OK ||
      archive_write_add_filter_gzip(writer.get()) != ARCHIVE_OK ||
      // The fastest level: the books' fixed records shrink nearly as well
      // with it, in a fraction of the time, and a backup is taken before
      // every month end.
      archive_write_set_filter_option(writer.get(), "gzip",
                                      "compression-level",
                                      "1") != ARCHIVE_OK ||
      archive_write_open(writer.get(), &bytes, nullptr, Collect, nullptr) !=
          ARCHIVE_OK)
    return RefusedWith(Problem(writer.get(), "the archive cannot be begun"));
  for (const ArchiveEntry& entry : entries) {
    std::unique_ptr<archive_entry, EntryGone> header(archive_entry_new());
    archive_entry_set_pathname(header.get(), entry.name.c_str());
    archive_entry_set_filetype(header.get(), AE_IFREG);
    archive_entry_set_perm(header.get(), 0644);
    archive_entry_set_size(header.get(),
                           static_cast<la_int64_t>(entry.bytes.size()));
    archive_entry_set_mtime(header.get(), when, 0);
    if (archive_write_header(writer.get(), header.get()) != ARCHIVE_OK)
      return RefusedWith(entry.name + ": " +
                         Problem(writer.get(), "cannot be stored"));
    if (!entry.bytes.empty() &&
        archive_write_data(writer.get(), entry.bytes.data(),
                           entry.bytes.size()) !=
            static_cast<la_ssize_t>(entry.bytes.size()))
      return RefusedWith(entry.name + ": " +
                         Problem(writer.get(), "cannot be stored"));
  }
  if (archive_write_close(writer.get()) != ARCHIVE_OK)
    return RefusedWith(Problem(writer.get(), "the archive cannot be ended"));
  return bytes;
}

Outcome<std::vector<ArchiveEntry>> UnpackArchive(const std::string& bytes) {
  std::unique_ptr<archive, ReaderGone> reader(archive_read_new());
  archive_read_support_filter_gzip(reader.get());
  archive_read_support_format_tar(reader.get());
  if (archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) !=
      ARCHIVE_OK)
    return RefusedWith(
        "it is not a .tar.gz backup, or it is damaged or cut short (" +
        Problem(reader.get(), "unreadable") + ")");
  std::vector<ArchiveEntry> entries;
  for (;;) {
    archive_entry* header = nullptr;
    const int status = archive_read_next_header(reader.get(), &header);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK)
      return RefusedWith("it is damaged or cut short (" +
                         Problem(reader.get(), "unreadable") + ")");
    const std::string name = archive_entry_pathname(header) != nullptr
                                 ? archive_entry_pathname(header)
                                 : "";
    const mode_t type = archive_entry_filetype(header);
    if (type == AE_IFDIR) continue;
    if (type != AE_IFREG)
      return RefusedWith("it holds " + name + ", which is not a file");
    ArchiveEntry entry{name, {}};
    char buffer[64 * 1024];
    for (;;) {
      const la_ssize_t got =
          archive_read_data(reader.get(), buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0)
        return RefusedWith("it is damaged or cut short at " + name + " (" +
                           Problem(reader.get(), "unreadable") + ")");
      entry.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

#else

bool ArchivesBuilt() { return false; }

Outcome<std::string> PackArchive(const std::vector<ArchiveEntry>&, long) {
  return RefusedWith(kArchivesMissing);
}

Outcome<std::vector<ArchiveEntry>> UnpackArchive(const std::string&) {
  return RefusedWith(kArchivesMissing);
}

#endif

}  // namespace books
