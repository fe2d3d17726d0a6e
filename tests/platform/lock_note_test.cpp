// The note beside a locked file that names its holder: read back as one
// line, and never a way to write through a planted link or to hang on a
// FIFO planted at its name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <future>

#include "storage/file_lock.h"
#include "storage/file_table.h"
#include "storage/text_file.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// The file a note is beside, open as a program holds it.
int OpenFile(const std::string& path) {
  WriteBytes(path, "");
  return ::open(path.c_str(), O_RDWR | O_CLOEXEC);
}

TEST(LockNoteTest, NamesTheProgramTheTimeAndTheProcess) {
  TempDir dir;
  const std::string file = dir.File("STOCK");
  const int fd = OpenFile(file);
  AddToLockNote(fd, file, "INITEM");
  const std::string note = ReadLockNote(file);
  EXPECT_EQ(note.rfind("INITEM since ", 0), 0u) << note;
  EXPECT_NE(note.find(", process " + std::to_string(::getpid())),
            std::string::npos)
      << note;
  EXPECT_EQ(note.find('\n'), std::string::npos);
  RemoveFromLockNote(fd, file);
  EXPECT_EQ(ReadLockNote(file), "");
  ::close(fd);
}

// Something planted at the name the note is first written under.
struct Planted {
  std::string name;
  int (*plant)(const char* target, const char* at);
};

TEST(LockNoteTest, ALinkAtItsTemporaryNameIsNotWrittenThrough) {
  const Planted cases[] = {{"hard link", ::link}, {"symbolic link", ::symlink}};
  for (const Planted& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string file = dir.File("UNITS");
    const std::string victim = dir.File("VICTIM");
    WriteBytes(victim, "keep me\n");
    const std::string temporary =
        LockNotePath(file) + "." + std::to_string(::getpid());
    ASSERT_EQ(c.plant(victim.c_str(), temporary.c_str()), 0);
    const int fd = OpenFile(file);
    AddToLockNote(fd, file, "INUNITS");
    EXPECT_EQ(ReadBytes(victim), "keep me\n");
    EXPECT_EQ(ReadLockNote(file).rfind("INUNITS since ", 0), 0u);
    ::close(fd);
  }
}

TEST(LockNoteTest, AFifoAtItsNameIsNotWaitedOn) {
  TempDir dir;
  const std::string file = dir.File("NOMACC");
  ASSERT_EQ(::mkfifo(LockNotePath(file).c_str(), 0644), 0);
  auto read =
      std::async(std::launch::async, [&] { return ReadLockNote(file); });
  if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "the reader waits on the FIFO";
    // Let it go: a writer opening the FIFO ends the reader's wait.
    const int fd = ::open(LockNotePath(file).c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  EXPECT_EQ(read.get(), "");
}

// Sets the file's times `seconds` into the past, as if left that long.
void WrittenAgo(const std::string& path, int seconds) {
  const std::time_t then = std::time(nullptr) - seconds;
  const struct timeval times[2] = {{then, 0}, {then, 0}};
  ASSERT_EQ(::utimes(path.c_str(), times), 0) << path;
}

// What a killed program left beside the files goes when the next program
// takes a file's use lock: the temporaries of its lock notes and the new
// contents it never renamed into place. What a live program is writing,
// and a pending journal (the recovery's to judge), stay.
TEST(LockNoteTest, TheLeftoversOfProgramsNoLongerRunningGoWhenTheLockIsTaken) {
  TempDir dir;
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  const std::string dead = std::to_string(gone);
  const std::pair<std::string, bool> files[] = {
      {"NOMACC.LCK." + dead, false}, {"NOMACC.5.LCK." + dead, false},
      {"UNITS.new", false},          {"out.pdf.new", false},
      {"NOMACC.LCK.1", true},        {"NOMACC.JNL.new", true},
      {"STOCK.new", true},           {"NOMPOST", true},
  };
  for (const auto& [name, stays] : files) {
    WriteBytes(dir.File(name), "left");
    WrittenAgo(dir.File(name), 120);
  }
  // A live writer's new contents between its close and its rename: unheld,
  // but just written.
  WriteBytes(dir.File("NOMACC.UNPRINTED.1.new"), "note");
  // STOCK.new is being written by a live program.
  const int writing = ::open(dir.File("STOCK.new").c_str(), O_WRONLY);
  ASSERT_GE(writing, 0);
  HoldWhileWritten(RealFiles(), writing);
  WriteBytes(dir.File("NOMACC"), "");
  FileTable table;
  table.Open(1, dir.File("NOMACC"), 4);
  ASSERT_TRUE(table.Lock(1, kUseRange, LockKind::kShared,
                         std::chrono::milliseconds(0)));
  for (const auto& [name, stays] : files)
    EXPECT_EQ(FileExists(dir.File(name)), stays) << name;
  EXPECT_TRUE(FileExists(dir.File("NOMACC.UNPRINTED.1.new")));
  ::close(writing);
}

}  // namespace
}  // namespace books::testing
