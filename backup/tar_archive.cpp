#include "backup/tar_archive.h"

#include <memory>

#include "backup/archive_library.h"
#include "backup/gzip_members.h"

namespace books {

const char kArchivesMissing[] =
    "this acct was built without libarchive and libcrypto, so it cannot "
    "make or read backups (on Debian install libarchive-dev and libssl-dev "
    "and build it again)";

#ifdef ACCT_WITH_ARCHIVES

namespace {

struct WriterGone {
  const ArchiveLibrary* l;
  void operator()(archive* a) const { l->archive_write_free(a); }
};
struct ReaderGone {
  const ArchiveLibrary* l;
  void operator()(archive* a) const { l->archive_read_free(a); }
};
struct EntryGone {
  const ArchiveLibrary* l;
  void operator()(archive_entry* e) const { l->archive_entry_free(e); }
};

// libarchive's own account of what went wrong, or a plain one.
std::string Problem(const ArchiveLibrary& l, archive* a,
                    const char* otherwise) {
  const char* said = l.archive_error_string(a);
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

Outcome<void> ArchivesAvailable() {
  const Outcome<const ArchiveLibrary*> library = ArchiveLibraries();
  if (!library.ok()) return RefusedWith(library.reason());
  return {};
}

Outcome<std::string> PackArchive(const std::vector<ArchiveEntry>& entries,
                                 long when) {
  const Outcome<const ArchiveLibrary*> library = ArchiveLibraries();
  if (!library.ok()) return RefusedWith(library.reason());
  const ArchiveLibrary& l = *library.value();
  std::unique_ptr<archive, WriterGone> writer(l.archive_write_new(),
                                              WriterGone{&l});
  std::size_t size = 0;
  for (const ArchiveEntry& entry : entries) size += entry.bytes.size() + 1024;
  std::string bytes;
  bytes.reserve(size + 10240);
  // The tar alone: it is compressed afterwards in members side by side
  // (backup/gzip_members.h), which libarchive's one gzip stream cannot.
  if (l.archive_write_set_format_pax_restricted(writer.get()) != ARCHIVE_OK ||
      // The names are the company's own, stored as they are: no character
      // set conversion is set up for them (which loads the system's
      // conversion tables).
      l.archive_write_set_format_option(writer.get(), "pax", "hdrcharset",
                                        "BINARY") != ARCHIVE_OK ||
      l.archive_write_open(writer.get(), &bytes, nullptr, Collect, nullptr) !=
          ARCHIVE_OK)
    return RefusedWith(Problem(l, writer.get(), "the archive cannot be begun"));
  for (const ArchiveEntry& entry : entries) {
    std::unique_ptr<archive_entry, EntryGone> header(l.archive_entry_new(),
                                                     EntryGone{&l});
    l.archive_entry_set_pathname(header.get(), entry.name.c_str());
    l.archive_entry_set_filetype(header.get(), AE_IFREG);
    l.archive_entry_set_perm(header.get(), 0644);
    l.archive_entry_set_size(header.get(),
                             static_cast<la_int64_t>(entry.bytes.size()));
    l.archive_entry_set_mtime(header.get(), when, 0);
    if (l.archive_write_header(writer.get(), header.get()) != ARCHIVE_OK)
      return RefusedWith(entry.name + ": " +
                         Problem(l, writer.get(), "cannot be stored"));
    if (!entry.bytes.empty() &&
        l.archive_write_data(writer.get(), entry.bytes.data(),
                             entry.bytes.size()) !=
            static_cast<la_ssize_t>(entry.bytes.size()))
      return RefusedWith(entry.name + ": " +
                         Problem(l, writer.get(), "cannot be stored"));
  }
  if (l.archive_write_close(writer.get()) != ARCHIVE_OK)
    return RefusedWith(Problem(l, writer.get(), "the archive cannot be ended"));
  return GzipInMembers(bytes, GzipMembersHere());
}

Outcome<std::vector<ArchiveEntry>> UnpackArchive(const std::string& bytes) {
  const Outcome<const ArchiveLibrary*> library = ArchiveLibraries();
  if (!library.ok()) return RefusedWith(library.reason());
  const ArchiveLibrary& l = *library.value();
  std::unique_ptr<archive, ReaderGone> reader(l.archive_read_new(),
                                              ReaderGone{&l});
  l.archive_read_support_filter_gzip(reader.get());
  l.archive_read_support_format_tar(reader.get());
  if (l.archive_read_open_memory(reader.get(), bytes.data(), bytes.size()) !=
      ARCHIVE_OK)
    return RefusedWith(
        "it is not a .tar.gz backup, or it is damaged or cut short (" +
        Problem(l, reader.get(), "unreadable") + ")");
  std::vector<ArchiveEntry> entries;
  for (;;) {
    archive_entry* header = nullptr;
    const int status = l.archive_read_next_header(reader.get(), &header);
    if (status == ARCHIVE_EOF) break;
    if (status != ARCHIVE_OK)
      return RefusedWith("it is damaged or cut short (" +
                         Problem(l, reader.get(), "unreadable") + ")");
    const std::string name = l.archive_entry_pathname(header) != nullptr
                                 ? l.archive_entry_pathname(header)
                                 : "";
    const mode_t type = l.archive_entry_filetype(header);
    if (type == AE_IFDIR) continue;
    if (type != AE_IFREG)
      return RefusedWith("it holds " + name + ", which is not a file");
    ArchiveEntry entry{name, {}};
    char buffer[64 * 1024];
    for (;;) {
      const la_ssize_t got =
          l.archive_read_data(reader.get(), buffer, sizeof buffer);
      if (got == 0) break;
      if (got < 0)
        return RefusedWith("it is damaged or cut short at " + name + " (" +
                           Problem(l, reader.get(), "unreadable") + ")");
      entry.bytes.append(buffer, static_cast<std::size_t>(got));
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

#else

Outcome<void> ArchivesAvailable() { return RefusedWith(kArchivesMissing); }

Outcome<std::string> PackArchive(const std::vector<ArchiveEntry>&, long) {
  return RefusedWith(kArchivesMissing);
}

Outcome<std::vector<ArchiveEntry>> UnpackArchive(const std::string&) {
  return RefusedWith(kArchivesMissing);
}

#endif

}  // namespace books
