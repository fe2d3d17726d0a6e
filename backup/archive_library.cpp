#include "backup/archive_library.h"

#ifdef ACCT_WITH_ARCHIVES
#include <dlfcn.h>
#endif

#include <string>

#include "backup/tar_archive.h"

namespace books {

ArchiveLibraryNames DefaultArchiveLibraryNames() {
#ifdef ACCT_WITH_ARCHIVES
  return {ACCT_LIBARCHIVE_SONAME, ACCT_LIBARCHIVE_PACKAGE,
          ACCT_LIBCRYPTO_SONAME, ACCT_LIBCRYPTO_PACKAGE};
#else
  return {"", "", "", ""};
#endif
}

#ifdef ACCT_WITH_ARCHIVES

namespace {

// The library of `soname`, loaded for the rest of the process: a second
// dlopen hands back the same one, and nothing is ever unloaded, as both
// keep tables for later calls.
Outcome<void*> Open(const char* soname, const char* package) {
  void* library = ::dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr)
    return RefusedWith(std::string("backups need ") + soname +
                       ", which cannot be loaded (install " + package + ")");
  return library;
}

template <typename Function>
Outcome<void> Bind(void* library, const char* soname, const char* name,
                   Function*& function) {
  function = reinterpret_cast<Function*>(::dlsym(library, name));
  if (function == nullptr)
    return RefusedWith(std::string("backups need ") + name + ", which " +
                       soname + " does not have");
  return {};
}

Outcome<ArchiveLibrary> Load(const ArchiveLibraryNames& names) {
  const Outcome<void*> archive = Open(names.archive, names.archive_package);
  if (!archive.ok()) return RefusedWith(archive.reason());
  const Outcome<void*> crypto = Open(names.crypto, names.crypto_package);
  if (!crypto.ok()) return RefusedWith(crypto.reason());
  ArchiveLibrary l{};
  void* a = archive.value();
  void* c = crypto.value();
  const char* as = names.archive;
  const char* cs = names.crypto;
  for (const Outcome<void>& bound : {
           Bind(a, as, "archive_error_string", l.archive_error_string),
           Bind(a, as, "archive_write_new", l.archive_write_new),
           Bind(a, as, "archive_write_free", l.archive_write_free),
           Bind(a, as, "archive_write_set_format_pax_restricted",
                l.archive_write_set_format_pax_restricted),
           Bind(a, as, "archive_write_set_format_option",
                l.archive_write_set_format_option),
           Bind(a, as, "archive_write_open", l.archive_write_open),
           Bind(a, as, "archive_write_header", l.archive_write_header),
           Bind(a, as, "archive_write_data", l.archive_write_data),
           Bind(a, as, "archive_write_close", l.archive_write_close),
           Bind(a, as, "archive_entry_new", l.archive_entry_new),
           Bind(a, as, "archive_entry_free", l.archive_entry_free),
           Bind(a, as, "archive_entry_set_pathname",
                l.archive_entry_set_pathname),
           Bind(a, as, "archive_entry_set_filetype",
                l.archive_entry_set_filetype),
           Bind(a, as, "archive_entry_set_perm", l.archive_entry_set_perm),
           Bind(a, as, "archive_entry_set_size", l.archive_entry_set_size),
           Bind(a, as, "archive_entry_set_mtime", l.archive_entry_set_mtime),
           Bind(a, as, "archive_entry_pathname", l.archive_entry_pathname),
           Bind(a, as, "archive_entry_filetype", l.archive_entry_filetype),
           Bind(a, as, "archive_read_new", l.archive_read_new),
           Bind(a, as, "archive_read_free", l.archive_read_free),
           Bind(a, as, "archive_read_support_filter_gzip",
                l.archive_read_support_filter_gzip),
           Bind(a, as, "archive_read_support_format_tar",
                l.archive_read_support_format_tar),
           Bind(a, as, "archive_read_open_memory", l.archive_read_open_memory),
           Bind(a, as, "archive_read_next_header", l.archive_read_next_header),
           Bind(a, as, "archive_read_data", l.archive_read_data),
           Bind(c, cs, "OPENSSL_init_crypto", l.OPENSSL_init_crypto),
           Bind(c, cs, "EVP_Digest", l.EVP_Digest),
           Bind(c, cs, "EVP_sha256", l.EVP_sha256),
       })
    if (!bound.ok()) return RefusedWith(bound.reason());
  // A digest needs nothing of the system's OpenSSL configuration, whose
  // reading would otherwise cost every backup a millisecond.
  l.OPENSSL_init_crypto(OPENSSL_INIT_NO_LOAD_CONFIG, nullptr);
  return l;
}

}  // namespace

Outcome<const ArchiveLibrary*> ArchiveLibraries() {
  // Loaded once, by whichever thread asks first; read only after.
  static const Outcome<ArchiveLibrary> loaded =
      Load(DefaultArchiveLibraryNames());
  if (!loaded.ok()) return RefusedWith(loaded.reason());
  return &loaded.value();
}

Outcome<void> CheckArchiveLibraries(const ArchiveLibraryNames& names) {
  const Outcome<ArchiveLibrary> loaded = Load(names);
  if (!loaded.ok()) return RefusedWith(loaded.reason());
  return {};
}

#else

Outcome<const ArchiveLibrary*> ArchiveLibraries() {
  return RefusedWith(kArchivesMissing);
}

Outcome<void> CheckArchiveLibraries(const ArchiveLibraryNames&) {
  return RefusedWith(kArchivesMissing);
}

#endif

}  // namespace books
