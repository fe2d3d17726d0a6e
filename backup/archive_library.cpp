#include "backup/archive_library.h"

#ifdef ACCT_WITH_ARCHIVES
#include <dlfcn.h>
#endif

#include <string>

#include "backup/tar_archive.h"

namespace books {

ArchiveLibraryNames DefaultArchiveLibraryNames() {
#ifdef ACCT_WITH_ARCHIVES
  return {{ACCT_LIBARCHIVE_SONAME, ACCT_LIBARCHIVE_PACKAGE},
          {ACCT_LIBCRYPTO_SONAME, ACCT_LIBCRYPTO_PACKAGE},
          {ACCT_LIBDEFLATE_SONAME, ACCT_LIBDEFLATE_PACKAGE}};
#else
  return {{"", ""}, {"", ""}, {"", ""}};
#endif
}

#ifdef ACCT_WITH_ARCHIVES

namespace {

// One library's functions looked up by name. The library is loaded for the
// rest of the process: a second dlopen hands back the same one, and
// nothing is ever unloaded, as each keeps tables for later calls. The
// first look-up that fails is kept as the refusal, and the rest are
// skipped.
class Binder {
 public:
  explicit Binder(const LoadedLibraryName& name) : name_(name) {
    library_ = ::dlopen(name.soname, RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr)
      refusal_ = std::string("backups need ") + name.soname +
                 ", which cannot be loaded (install " + name.package + ")";
  }

  template <typename Function>
  void Bind(const char* function_name, Function*& function) {
    if (!refusal_.empty()) return;
    function = reinterpret_cast<Function*>(::dlsym(library_, function_name));
    if (function == nullptr)
      refusal_ = std::string("backups need ") + function_name + ", which " +
                 name_.soname + " does not have";
  }

  const std::string& refusal() const { return refusal_; }

 private:
  LoadedLibraryName name_;
  void* library_ = nullptr;
  std::string refusal_;
};

Outcome<ArchiveLibrary> Load(const ArchiveLibraryNames& names) {
  ArchiveLibrary l{};
  Binder archive(names.archive);
  Binder crypto(names.crypto);
  Binder deflate(names.deflate);
#define ACCT_BIND_ARCHIVE(name) archive.Bind(#name, l.name);
#define ACCT_BIND_CRYPTO(name) crypto.Bind(#name, l.name);
#define ACCT_BIND_DEFLATE(name) deflate.Bind(#name, l.name);
  ACCT_LIBARCHIVE_FUNCTIONS(ACCT_BIND_ARCHIVE)
  ACCT_LIBCRYPTO_FUNCTIONS(ACCT_BIND_CRYPTO)
  ACCT_LIBDEFLATE_FUNCTIONS(ACCT_BIND_DEFLATE)
#undef ACCT_BIND_ARCHIVE
#undef ACCT_BIND_CRYPTO
#undef ACCT_BIND_DEFLATE
  for (const Binder* binder : {&archive, &crypto, &deflate})
    if (!binder->refusal().empty()) return RefusedWith(binder->refusal());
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
