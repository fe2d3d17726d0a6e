// Text files are read only when they are regular files, and written whole
// through a temporary file that is never a planted link.
#include "storage/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "storage/event_log.h"
#include "storage/file_probe.h"
#include "storage/file_table.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// Puts links, FIFOs, a directory, devices and leftovers where a file is expected and checks that
// they are refused or replaced without harm to other files. The directory holds UNITS, the file to
// be written, and target, a bystander whose bytes show whether a write went astray. Whole-file
// writing comes first, then reading with its size limits, then the numbered record files and the
// descriptors a session holds.
class TextFileTest : public ::testing::Test {
 protected:
  TextFileTest() {
    WriteBytes(dir.File("UNITS"), "OLD\r\n");
    WriteBytes(dir.File("target"), "NOT YOURS");
  }
  TempDir dir;
};

TEST_F(TextFileTest, PlantedLinkAtTheTemporaryNameIsNeverFollowed) {
  ASSERT_EQ(
      ::symlink(dir.File("target").c_str(), dir.File("UNITS.new").c_str()), 0);
  try {
    WriteTextFile(dir.File("UNITS"), "NEW\r\n");
    FAIL() << "the write went through the link";
  } catch (const FileFault& fault) {
    EXPECT_NE(fault.message.find("UNITS.new is in the way"), std::string::npos)
        << fault.message;
  }
  // A write that had followed the link would show here, and a replacement made in spite of the
  // fault would show in UNITS.
  EXPECT_EQ(ReadBytes(dir.File("target")), "NOT YOURS");
  EXPECT_EQ(ReadBytes(dir.File("UNITS")), "OLD\r\n");
}

TEST_F(TextFileTest, LinkToAMissingFileIsNotCreatedThroughEither) {
  // A plain open with O_CREAT follows a dangling link and makes its target, so a check that the
  // target exists would not be enough.
  ASSERT_EQ(
      ::symlink(dir.File("elsewhere").c_str(), dir.File("UNITS.new").c_str()),
      0);
  EXPECT_THROW(WriteTextFile(dir.File("UNITS"), "NEW\r\n"), FileFault);
  EXPECT_EQ(ProbeFile(dir.File("elsewhere")).kind, FileKind::kMissing);
}

TEST_F(TextFileTest, TemporaryLeftByAnInterruptedWriteIsReplaced) {
  WriteBytes(dir.File("UNITS.new"), "HALF");
  WriteTextFile(dir.File("UNITS"), "NEW\r\n");
  EXPECT_EQ(ReadBytes(dir.File("UNITS")), "NEW\r\n");
  EXPECT_EQ(ProbeFile(dir.File("UNITS.new")).kind, FileKind::kMissing);
}

TEST_F(TextFileTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  // The link is judged by what it leads to; an unbounded read of it would not end.
  ASSERT_EQ(::symlink("/dev/zero", dir.File("endless").c_str()), 0);
  const struct {
    std::string path;
    FileKind kind;
    std::string problem;
  } cases[] = {
      // A FIFO with no writer would wait for ever if it were opened.
      {dir.File("fifo"), FileKind::kFifo, "it is a FIFO, not a file"},
      {dir.File("endless"), FileKind::kDevice, "it is a device, not a file"},
      {dir.Path(), FileKind::kDirectory, "it is a directory, not a file"},
      {dir.File("none"), FileKind::kMissing, "it is missing"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadTextFile(c.path), std::nullopt) << c.path;
    EXPECT_EQ(ProbeFile(c.path).kind, c.kind) << c.path;
    EXPECT_EQ(FileProblem(c.path), c.problem) << c.path;
    const Outcome<FileHead> head = ReadFileHead(c.path, 100);
    EXPECT_FALSE(head.ok()) << c.path;
    EXPECT_EQ(head.reason(), c.problem) << c.path;
  }
  EXPECT_EQ(ReadTextFile(dir.File("UNITS")), "OLD\r\n");
  EXPECT_EQ(FileProblem(dir.File("UNITS")), "");
}

TEST_F(TextFileTest, HeadReadsNoMoreThanAsked) {
  const Outcome<FileHead> head = ReadFileHead(dir.File("target"), 3);
  ASSERT_TRUE(head.ok()) << head.reason();
  EXPECT_EQ(head.value().bytes, "NOT");
  // The size is that of the whole file, nine bytes, not of the three read.
  EXPECT_EQ(head.value().probe.size, 9);
}

TEST_F(TextFileTest, InputFileMayBeAPipeButNotADevice) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Four bytes fit in the pipe's buffer, so this does not block. The write end is then closed so
  // that the reader meets the end of the input.
  ASSERT_EQ(::write(ends[1], "KEYS", 4), 4);
  ::close(ends[1]);
  const std::string pipe_path = "/proc/self/fd/" + std::to_string(ends[0]);
  EXPECT_EQ(ReadInputFile(pipe_path, 100), "KEYS");
  ::close(ends[0]);
  EXPECT_EQ(ReadInputFile("/dev/zero", 100), std::nullopt);
  // A file over the limit is refused, not cut short, and the limit is inclusive: nine bytes fail a
  // limit of 4 and pass a limit of 9.
  EXPECT_EQ(ReadInputFile(dir.File("target"), 4), std::nullopt);
  EXPECT_EQ(ReadInputFile(dir.File("target"), 9), "NOT YOURS");
}

// A record file name that is not a regular file is refused at the open,
// read-write or read-only, without waiting on a FIFO; a missing one is
// still created by the read-write open.
TEST_F(TextFileTest, RecordFilesMustBeRegularFiles) {
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", dir.File("endless").c_str()), 0);
  ASSERT_EQ(::mkdir(dir.File("folder").c_str(), 0700), 0);
  const std::pair<std::string, std::string> cases[] = {
      {"fifo", "it is a FIFO, not a file"},
      {"endless", "it is a device, not a file"},
      {"folder", "Is a directory"},
  };
  // One table and one file number serve the six attempts and the creation after them, so a refused
  // open must leave the number free.
  FileTable files;
  for (const auto& [name, problem] : cases) {
    for (bool read_only : {false, true}) {
      try {
        if (read_only)
          files.OpenReadOnly(1, dir.File(name), 32);
        else
          files.Open(1, dir.File(name), 32);
        ADD_FAILURE() << name << " was opened";
      } catch (const FileFault& fault) {
        // A read-write open of a directory fails in the system with its own words. A read-only
        // open of one succeeds there, so the file type check supplies the text.
        EXPECT_EQ(fault.message, "cannot open " + dir.File(name) + ": " +
                                     (read_only && name == "folder"
                                          ? "it is a directory, not a file"
                                          : problem))
            << name;
      }
      EXPECT_FALSE(files.IsOpen(1)) << name;
    }
  }
  files.Open(1, dir.File("NEW"), 32);
  EXPECT_EQ(ProbeFile(dir.File("NEW")).kind, FileKind::kRegular);
}

// A printer command started by the session must inherit none of its files.
TEST_F(TextFileTest, FilesOfTheSessionCloseOnExec) {
  FileTable files;
  files.Open(1, dir.File("RECORDS"), 32);
  EventLog log;
  ASSERT_TRUE(log.OpenFile(dir.File("log")));
  int open_descriptors = 0;
  for (int fd = 3; fd < 256; ++fd) {
    const int flags = ::fcntl(fd, F_GETFD);
    if (flags < 0) continue;
    // readlink adds no terminator; the zeroed array and the byte held back supply it.
    char target[512] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0 || std::string(target).rfind(dir.Path(), 0) != 0) continue;
    ++open_descriptors;
    EXPECT_TRUE(flags & FD_CLOEXEC) << target;
  }
  // These are the record file and the log. Without the count the loop would also pass if it
  // matched nothing.
  EXPECT_EQ(open_descriptors, 2);
}

}  // namespace
}  // namespace books::testing
