// The archive's gzip members, compressed side by side: whatever the size
// and the number of members, gzip and libarchive read them back as the one
// stream they came from.
#include "backup/gzip_members.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "backup/tar_archive.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/shell.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// Fixed records as the books hold them: numbered lines padded with blanks.
std::string Records(std::size_t size) {
  std::string bytes;
  for (long n = 0; bytes.size() < size; ++n)
    bytes += "ACCOUNT " + std::to_string(n * 7919 % 100003) +
             std::string(static_cast<std::size_t>(n % 23), ' ') + "\n";
  bytes.resize(size);
  return bytes;
}

TEST(GzipMembers, GzipReadsBackEverySizeAsOneStream) {
  if (!OnPath("gzip")) GTEST_SKIP() << "no gzip";
  const std::size_t sizes[] = {0, 100, kLeastMemberBytes - 1,
                               4 * kLeastMemberBytes + 17,
                               9 * kLeastMemberBytes + 1};
  for (const int members : {1, 4}) {
    for (const std::size_t size : sizes) {
      SCOPED_TRACE(std::to_string(size) + " bytes in up to " +
                   std::to_string(members) + " members");
      TempDir dir;
      const std::string bytes = Records(size);
      const Outcome<std::string> packed = GzipInMembers(bytes, members);
      ASSERT_TRUE(packed.ok()) << packed.reason();
      WriteBytes(dir.File("a.gz"), packed.value());
      const ShellOutcome read =
          RunShell(dir, "gzip -dc " + ShellQuoted(dir.File("a.gz")));
      ASSERT_EQ(read.status, 0) << read.err;
      EXPECT_TRUE(read.out == bytes);
    }
  }
}

// Pieces of every size around the limits, as a tar's headers, small files
// and large ones come: the small ones gathered, the large compressed where
// they lie and cut in members; gzip reads them back as the pieces joined.
TEST(GzipMembers, PiecesOfEverySizeReadBackJoinedInOrder) {
  if (!OnPath("gzip")) GTEST_SKIP() << "no gzip";
  const std::vector<std::size_t> sizes = {512,
                                          0,
                                          10,
                                          kPieceCompressedInPlace - 1,
                                          kPieceCompressedInPlace,
                                          512,
                                          4 * kLeastMemberBytes + 3,
                                          1,
                                          kLeastMemberBytes,
                                          0,
                                          700,
                                          512};
  std::vector<std::string> stored;
  for (std::size_t i = 0; i < sizes.size(); ++i)
    stored.push_back(Records(sizes[i] + i).substr(i));
  std::vector<std::string_view> pieces(stored.begin(), stored.end());
  std::string joined;
  for (const std::string& piece : stored) joined += piece;
  for (const int threads : {1, 4}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    TempDir dir;
    const Outcome<std::string> packed = GzipInMembers(pieces, threads);
    ASSERT_TRUE(packed.ok()) << packed.reason();
    WriteBytes(dir.File("a.gz"), packed.value());
    const ShellOutcome read =
        RunShell(dir, "gzip -dc " + ShellQuoted(dir.File("a.gz")));
    ASSERT_EQ(read.status, 0) << read.err;
    EXPECT_TRUE(read.out == joined);
  }
}

TEST(GzipMembers, AnArchiveOfManyMembersUnpacksWhole) {
  ASSERT_TRUE(ArchivesAvailable().ok()) << ArchivesAvailable().reason();
  const std::vector<ArchiveEntry> entries = {
      {"NOMPOST", Records(6 * kLeastMemberBytes + 5)},
      {"NOMACC", Records(3000)},
      {"programs/INMAIN.EXE", ""},
  };
  const Outcome<std::string> packed = PackArchive(entries, 1700000000);
  ASSERT_TRUE(packed.ok()) << packed.reason();
  const Outcome<std::vector<ArchiveEntry>> unpacked =
      UnpackArchive(packed.value());
  ASSERT_TRUE(unpacked.ok()) << unpacked.reason();
  ASSERT_EQ(unpacked.value().size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(unpacked.value()[i].name, entries[i].name);
    EXPECT_TRUE(unpacked.value()[i].bytes == entries[i].bytes)
        << entries[i].name;
  }
  // Cut short inside a later member: refused, not read as a shorter file.
  const std::string cut = packed.value().substr(0, packed.value().size() - 40);
  EXPECT_FALSE(UnpackArchive(cut).ok());
}

}  // namespace
}  // namespace books::testing
