// The archive libraries are loaded by the runs that need them and by no
// other: a session start maps none of libarchive, libcrypto, libdeflate or
// what they pull in, a backup loads them, and a library that cannot be
// loaded is refused in words that say what to install.
#include "backup/archive_library.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/backup/backup_fixture.h"
#include "tests/kit/file_bytes.h"

namespace books::testing {
namespace {

bool Holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// `acct ARGUMENTS` with the dynamic loader's trace of every library it
// loads (LD_DEBUG=libs) on standard error.
ShellOutcome Traced(const std::string& arguments) {
  const char* binary = std::getenv("ACCT_BINARY");
  if (binary == nullptr) ADD_FAILURE() << "ACCT_BINARY is not set";
  TempDir shell;
  return RunShell(shell, "LD_DEBUG=libs " +
                             ShellQuoted(binary ? binary : "acct") + " " +
                             arguments);
}

TEST(ArchiveLibraries, ASessionStartMapsNoneAndABackupLoadsThem) {
  BackupBooks books;
  WriteBytes(books.Place("keys"), "E\rE\r");
  const ShellOutcome start =
      Traced("start " + ShellQuoted(books.SessionFile()) + " LGMENU --keys " +
             ShellQuoted(books.Place("keys")) + " --screen " +
             ShellQuoted(books.Place("screen")));
  ASSERT_EQ(start.status, 0) << start.err;
  ASSERT_TRUE(Holds(start.err, "calling init:"))
      << "the loader traced nothing:\n"
      << start.err;
  for (const char* library : {"libarchive.so", "libcrypto.so", "libdeflate.so",
                              "libxml2.so", "libicuuc.so"})
    EXPECT_FALSE(Holds(start.err, library))
        << "a session start loads " << library;
  EXPECT_TRUE(Holds(ReadBytes(books.Place("screen")), "MAIN MENU"));

  const ShellOutcome backup =
      Traced("backup " + ShellQuoted(books.SessionFile()) + " --output " +
             ShellQuoted(books.Place("b.tar.gz")));
  ASSERT_EQ(backup.status, 0) << backup.err;
  EXPECT_TRUE(Holds(backup.err, "libarchive.so"));
  EXPECT_TRUE(Holds(backup.err, "libcrypto.so"));
  EXPECT_TRUE(Holds(backup.err, "libdeflate.so"));
}

struct Missing {
  const char* name;
  ArchiveLibraryNames names;
  const char* said;
};

const Missing kMissing[] = {
    {"libarchive",
     {{"libarchive-gone.so.0", "libarchive13"},
      {"libcrypto.so.3", "libssl3"},
      {"libdeflate.so.0", "libdeflate0"}},
     "backups need libarchive-gone.so.0, which cannot be loaded (install "
     "libarchive13)"},
    {"libcrypto",
     {{"libarchive.so.13", "libarchive13"},
      {"libcrypto-gone.so.0", "libssl3"},
      {"libdeflate.so.0", "libdeflate0"}},
     "backups need libcrypto-gone.so.0, which cannot be loaded (install "
     "libssl3)"},
    {"libdeflate",
     {{"libarchive.so.13", "libarchive13"},
      {"libcrypto.so.3", "libssl3"},
      {"libdeflate-gone.so.0", "libdeflate0"}},
     "backups need libdeflate-gone.so.0, which cannot be loaded (install "
     "libdeflate0)"},
    // A library that loads but lacks a function the backup calls: here
    // libcrypto stands where libdeflate should.
    {"libdeflate_without_its_functions",
     {{"libarchive.so.13", "libarchive13"},
      {"libcrypto.so.3", "libssl3"},
      {"libcrypto.so.3", "libdeflate0"}},
     "backups need libdeflate_alloc_compressor, which libcrypto.so.3 does not "
     "have"},
};

class MissingLibrary : public ::testing::TestWithParam<Missing> {};

TEST_P(MissingLibrary, IsRefusedNamingItAndWhatToInstall) {
  const Outcome<void> checked = CheckArchiveLibraries(GetParam().names);
  ASSERT_FALSE(checked.ok());
  EXPECT_EQ(checked.reason(), GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(ArchiveLibraries, MissingLibrary,
                         ::testing::ValuesIn(kMissing),
                         [](const auto& info) { return info.param.name; });

TEST(ArchiveLibraries, TheOnesThisBuildNamesLoadWhole) {
  EXPECT_TRUE(CheckArchiveLibraries(DefaultArchiveLibraryNames()).ok())
      << CheckArchiveLibraries(DefaultArchiveLibraryNames()).reason();
}

}  // namespace
}  // namespace books::testing
