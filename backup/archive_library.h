// libarchive and libcrypto, loaded when a backup is made, checked or
// restored, not at every start: linked in, they (with libxml2, ICU and the
// shared C++ runtime they pull) would be mapped and relocated by every
// session before its first screen, which most sessions never repay.
#pragma once

#ifdef ACCT_WITH_ARCHIVES
#include <archive.h>
#include <archive_entry.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#endif

#include "base/outcome.h"

namespace books {

#ifdef ACCT_WITH_ARCHIVES

// The functions of the two libraries the backup uses, by their own names.
struct ArchiveLibrary {
  decltype(&::archive_error_string) archive_error_string;
  decltype(&::archive_write_new) archive_write_new;
  decltype(&::archive_write_free) archive_write_free;
  decltype(&::archive_write_set_format_pax_restricted)
      archive_write_set_format_pax_restricted;
  decltype(&::archive_write_set_format_option) archive_write_set_format_option;
  decltype(&::archive_write_open) archive_write_open;
  decltype(&::archive_write_header) archive_write_header;
  decltype(&::archive_write_data) archive_write_data;
  decltype(&::archive_write_close) archive_write_close;
  decltype(&::archive_entry_new) archive_entry_new;
  decltype(&::archive_entry_free) archive_entry_free;
  decltype(&::archive_entry_set_pathname) archive_entry_set_pathname;
  decltype(&::archive_entry_set_filetype) archive_entry_set_filetype;
  decltype(&::archive_entry_set_perm) archive_entry_set_perm;
  decltype(&::archive_entry_set_size) archive_entry_set_size;
  decltype(&::archive_entry_set_mtime) archive_entry_set_mtime;
  decltype(&::archive_entry_pathname) archive_entry_pathname;
  decltype(&::archive_entry_filetype) archive_entry_filetype;
  decltype(&::archive_read_new) archive_read_new;
  decltype(&::archive_read_free) archive_read_free;
  decltype(&::archive_read_support_filter_gzip)
      archive_read_support_filter_gzip;
  decltype(&::archive_read_support_format_tar) archive_read_support_format_tar;
  decltype(&::archive_read_open_memory) archive_read_open_memory;
  decltype(&::archive_read_next_header) archive_read_next_header;
  decltype(&::archive_read_data) archive_read_data;
  decltype(&::OPENSSL_init_crypto) OPENSSL_init_crypto;
  decltype(&::EVP_Digest) EVP_Digest;
  decltype(&::EVP_sha256) EVP_sha256;
};

#else

struct ArchiveLibrary;

#endif

// The sonames looked for, and the Debian packages that hold them, for the
// words of a refusal.
struct ArchiveLibraryNames {
  const char* archive;
  const char* archive_package;
  const char* crypto;
  const char* crypto_package;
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
