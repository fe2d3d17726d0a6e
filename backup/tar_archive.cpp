#include "backup/tar_archive.h"

#include <memory>

#include "backup/archive_library.h"
#include "backup/gzip_members.h"

namespace books {

const char kArchivesMissing[] =
    "this acct was built without libarchive, libcrypto and libdeflate, so it "
    "cannot make or read backups (on Debian install libarchive-dev, "
    "libssl-dev and libdeflate-dev and build it again)";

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

// The tar as libarchive hands it out, kept as pieces: a file's bytes that
// it hands straight on (it writes unblocked) are kept where they lie, in
// the entry; what it makes itself (headers, padding) is copied, being in
// buffers it reuses. Nothing of the books is copied into one whole tar
// only to be read once by the compression.
struct TarPieces {
  std::string_view current;  // the bytes of the entry being written
  std::string made;          // libarchive's own bytes, one after another
  struct Piece {
    const char* borrowed;  // in `current`, or null: in `made`
    std::size_t start;     // in `made`
    std::size_t size;
  };
  std::vector<Piece> pieces;

  std::vector<std::string_view> Views() const {
    std::vector<std::string_view> views;
    views.reserve(pieces.size());
    for (const Piece& piece : pieces)
      views.emplace_back(piece.borrowed != nullptr ? piece.borrowed
                                                   : made.data() + piece.start,
                         piece.size);
    return views;
  }
};

la_ssize_t Collect(archive*, void* data, const void* buffer,
                   std::size_t length) {
  TarPieces& tar = *static_cast<TarPieces*>(data);
  const char* bytes = static_cast<const char*>(buffer);
  const char* begin = tar.current.data();
  if (begin != nullptr && bytes >= begin &&
      bytes + length <= begin + tar.current.size()) {
    tar.pieces.push_back({bytes, 0, length});
  } else if (!tar.pieces.empty() && tar.pieces.back().borrowed == nullptr) {
    tar.made.append(bytes, length);
    tar.pieces.back().size += length;
  } else {
    tar.pieces.push_back({nullptr, tar.made.size(), length});
    tar.made.append(bytes, length);
  }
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
  TarPieces tar;
  // The tar alone: it is compressed afterwards in members side by side
  // (backup/gzip_members.h), which libarchive's one gzip stream cannot.
  if (l.archive_write_set_format_gnutar(writer.get()) != ARCHIVE_OK ||
      // Each piece straight to Collect, not copied first into blocks of
      // 10 KB: the tar is in memory, where blocks mean nothing.
      l.archive_write_set_bytes_per_block(writer.get(), 0) != ARCHIVE_OK ||
      l.archive_write_open(writer.get(), &tar, nullptr, Collect, nullptr) !=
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
    tar.current = entry.bytes;
    if (!entry.bytes.empty() &&
        l.archive_write_data(writer.get(), entry.bytes.data(),
                             entry.bytes.size()) !=
            static_cast<la_ssize_t>(entry.bytes.size()))
      return RefusedWith(entry.name + ": " +
                         Problem(l, writer.get(), "cannot be stored"));
    tar.current = {};
  }
  if (l.archive_write_close(writer.get()) != ARCHIVE_OK)
    return RefusedWith(Problem(l, writer.get(), "the archive cannot be ended"));
  return GzipInMembers(tar.Views(), GzipMembersHere());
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
