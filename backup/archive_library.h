// libarchive, libcrypto and libdeflate, loaded when a backup is made,
// checked or restored, not at every start: linked in, they (with libxml2,
// ICU and the shared C++ runtime libarchive pulls) would be mapped and
// relocated by every session before its first screen, which most sessions
// never repay.
#pragma once

#ifdef ACCT_WITH_ARCHIVES
#include <archive.h>
#include <archive_entry.h>
#include <libdeflate.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#endif

#include "base/outcome.h"

namespace books {

#ifdef ACCT_WITH_ARCHIVES

// The functions the backup uses, each library's in one list, so that a
// function is named once: for its place in ArchiveLibrary and for its
// look-up by that name.
#define ACCT_LIBARCHIVE_FUNCTIONS(F)   \
  F(archive_error_string)              \
  F(archive_write_new)                 \
  F(archive_write_free)                \
  F(archive_write_set_format_gnutar)   \
  F(archive_write_set_bytes_per_block) \
  F(archive_write_open)                \
  F(archive_write_header)              \
  F(archive_write_data)                \
  F(archive_write_close)               \
  F(archive_entry_new)                 \
  F(archive_entry_free)                \
  F(archive_entry_set_pathname)        \
  F(archive_entry_set_filetype)        \
  F(archive_entry_set_perm)            \
  F(archive_entry_set_size)            \
  F(archive_entry_set_mtime)           \
  F(archive_entry_pathname)            \
  F(archive_entry_filetype)            \
  F(archive_read_new)                  \
  F(archive_read_free)                 \
  F(archive_read_support_filter_gzip)  \
  F(archive_read_support_format_tar)   \
  F(archive_read_open_memory)          \
  F(archive_read_next_header)          \
  F(archive_read_data)
#define ACCT_LIBCRYPTO_FUNCTIONS(F) \
  F(OPENSSL_init_crypto)            \
  F(EVP_Digest)                     \
  F(EVP_sha256)
#define ACCT_LIBDEFLATE_FUNCTIONS(F) \
  F(libdeflate_alloc_compressor)     \
  F(libdeflate_gzip_compress_bound)  \
  F(libdeflate_gzip_compress)        \
  F(libdeflate_free_compressor)

// The functions of the three libraries, by their own names.
struct ArchiveLibrary {
#define ACCT_FUNCTION_POINTER(name) decltype(&::name) name;
  ACCT_LIBARCHIVE_FUNCTIONS(ACCT_FUNCTION_POINTER)
  ACCT_LIBCRYPTO_FUNCTIONS(ACCT_FUNCTION_POINTER)
  ACCT_LIBDEFLATE_FUNCTIONS(ACCT_FUNCTION_POINTER)
#undef ACCT_FUNCTION_POINTER
};

#else

struct ArchiveLibrary;

#endif

// A library looked for: its soname, and the Debian package that holds it,
// for the words of a refusal.
struct LoadedLibraryName {
  const char* soname;
  const char* package;
};

struct ArchiveLibraryNames {
  LoadedLibraryName archive;
  LoadedLibraryName crypto;
  LoadedLibraryName deflate;
};
ArchiveLibraryNames DefaultArchiveLibraryNames();

// The libraries, loaded at the first call and kept for the process. The
// refusal says which library cannot be loaded and what to install, or that
// this build was made without them.
Outcome<const ArchiveLibrary*> ArchiveLibraries();

// Whether the libraries of `names` load and hold every function, with the
// same refusal: for a test of the words.
Outcome<void> CheckArchiveLibraries(const ArchiveLibraryNames& names);

}  // namespace books
