// Who has a file in use: the note beside it names every program that holds
// it, not only the last to take it, and forgets a program that has ended.
#include "library/file_locks.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "library/session_context.h"
#include "platform/platform.h"
#include "storage/file_probe.h"
#include "storage/file_table.h"
#include "tests/kit/file_bytes.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// Another program, in a process of its own, that takes the file for use
// and gives it up (or is killed) when told.
class OtherHolder {
 public:
  // `writing`: it holds the file for writing too, as in the middle of a
  // commit.
  OtherHolder(const std::string& path, const std::string& program,
              bool writing = false) {
    EXPECT_EQ(::pipe(to_child_), 0);
    EXPECT_EQ(::pipe(from_child_), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      FileTable files;
      files.Open(1, path, 64);
      bool taken = files.Lock(1, kUseRange, LockKind::kShared, kLockPatience);
      if (taken) files.NoteHolder(1, program);
      if (taken && writing)
        taken = files.Lock(1, kWriteRange, LockKind::kAlone, kLockPatience);
      Tell(from_child_[1], taken ? 'T' : 'F');
      Await(to_child_[0]);
      files.Close(1);
      Tell(from_child_[1], 'G');
      ::_exit(0);
    }
    EXPECT_EQ(Await(from_child_[0]), 'T');
  }
  ~OtherHolder() {
    if (pid_ > 0) Kill();
  }
  pid_t Pid() const { return pid_; }
  void GiveUp() {
    Tell(to_child_[1], 'g');
    EXPECT_EQ(Await(from_child_[0]), 'G');
    Reap();
  }
  void Kill() {
    ::kill(pid_, SIGKILL);
    Reap();
  }

 private:
  static void Tell(int fd, char c) { EXPECT_EQ(::write(fd, &c, 1), 1); }
  static char Await(int fd) {
    char c = 0;
    while (::read(fd, &c, 1) < 0 && errno == EINTR) {
    }
    return c;
  }
  void Reap() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
  }
  int to_child_[2];
  int from_child_[2];
  pid_t pid_ = 0;
};

TEST(FileLocks, ARefusalNamesEveryProgramThatHasTheFile) {
  TempDir dir;
  Platform platform;
  SessionContext session = DefaultSession("15.03.87", 870315.0f);
  const std::string path = dir.File("NOMACC");
  WriteBytes(path, std::string(64, ' '));
  OtherHolder first(path, "LGPOST");
  OtherHolder second(path, "LGACCPRD");

  Context month_end(session, platform, "LGMONTH");
  platform.lock_patience = std::chrono::milliseconds(200);
  platform.files.Open(1, path, 64);
  const std::string refused = TakeFile(month_end, 1, LockKind::kAlone).reason();
  const std::string first_line =
      ", process " + std::to_string(first.Pid()) + " and LGACCPRD since ";
  EXPECT_NE(refused.find("is in use by LGPOST since "), std::string::npos)
      << refused;
  EXPECT_NE(refused.find(first_line), std::string::npos) << refused;
  EXPECT_NE(refused.find(", process " + std::to_string(second.Pid()) + "."),
            std::string::npos)
      << refused;

  // A program that gives the file up leaves the note; one that is killed
  // is no longer named either.
  first.GiveUp();
  EXPECT_EQ(ReadLockNote(path).find("LGPOST"), std::string::npos);
  EXPECT_NE(ReadLockNote(path).find("LGACCPRD since "), std::string::npos);
  second.Kill();
  EXPECT_EQ(ReadLockNote(path), "");

  // The file is free: the month end takes it and is the one named.
  EXPECT_TRUE(TakeFile(month_end, 1, LockKind::kAlone).ok());
  const std::string note = ReadLockNote(path);
  EXPECT_EQ(note.rfind("LGMONTH since ", 0), 0u) << note;
  EXPECT_EQ(note.find(" and "), std::string::npos) << note;
  GiveUpFile(month_end, 1);
  EXPECT_EQ(ProbeFile(LockNotePath(path)).kind, FileKind::kMissing);
}

// A program kept from writing by another's commit names the writer, as
// the note of the file's use has it, and not itself, though it is in the
// note too; when several others have the file, the writer is one of them.
TEST(FileLocks, AWriteRefusedNamesTheProgramThatWrites) {
  TempDir dir;
  const std::string path = dir.File("NOMACC");
  WriteBytes(path, std::string(64, ' '));
  Platform platform;
  platform.lock_patience = std::chrono::milliseconds(100);
  SessionContext session = DefaultSession("15.03.87", 870315.0f);
  Context posting(session, platform, "LGPOST");
  platform.files.Open(1, path, 64);
  ASSERT_TRUE(TakeFile(posting, 1, LockKind::kShared).ok());
  const std::string own = ", process " + std::to_string(::getpid());
  {
    OtherHolder writer(path, "LGMONTH", true);
    const std::string refused = HoldForWriting(posting, 1).reason();
    EXPECT_EQ(refused, "The file " + path +
                           "\nis being written by LGMONTH since " +
                           refused.substr(refused.find(" since ") + 7, 17) +
                           ", process " + std::to_string(writer.Pid()) +
                           ".\nNothing has been changed.");
    EXPECT_EQ(refused.find(own), std::string::npos) << refused;
  }
  {
    OtherHolder writer(path, "LGMONTH", true);
    OtherHolder reader(path, "INITEM");
    const std::string refused = HoldForWriting(posting, 1).reason();
    EXPECT_NE(refused.find("is being written by one of LGMONTH since "),
              std::string::npos)
        << refused;
    EXPECT_NE(refused.find(" and INITEM since "), std::string::npos) << refused;
    EXPECT_EQ(refused.find(own), std::string::npos) << refused;
  }
  // Free again: the write is had, and nothing of it goes into the note.
  const std::string note = ReadLockNote(path);
  EXPECT_TRUE(HoldForWriting(posting, 1).ok());
  EXPECT_EQ(ReadLockNote(path), note);
  EndWriting(posting, 1);
  GiveUpFile(posting, 1);
}

// A program gives up after its session's patience, however short or long:
// never sooner, and not much later.
TEST(FileLocks, ARefusalComesAfterTheSessionsPatience) {
  const std::chrono::milliseconds patiences[] = {
      std::chrono::milliseconds(100), std::chrono::milliseconds(250),
      std::chrono::milliseconds(700)};
  TempDir dir;
  const std::string path = dir.File("NOMACC");
  WriteBytes(path, std::string(64, ' '));
  OtherHolder posting(path, "LGPOST");
  for (const std::chrono::milliseconds patience : patiences) {
    SCOPED_TRACE(patience.count());
    Platform platform;
    platform.lock_patience = patience;
    SessionContext session = DefaultSession("15.03.87", 870315.0f);
    Context month_end(session, platform, "LGMONTH");
    platform.files.Open(1, path, 64);
    const auto started = std::chrono::steady_clock::now();
    const std::string refused =
        TakeFile(month_end, 1, LockKind::kAlone).reason();
    const auto waited = std::chrono::steady_clock::now() - started;
    EXPECT_NE(refused.find("is in use by LGPOST since "), std::string::npos)
        << refused;
    EXPECT_GE(waited, patience);
    EXPECT_LT(waited, patience + std::chrono::milliseconds(400));
  }
}

// A terminal posting run after run holds the ledger's write byte nearly
// all the time, freeing it for about a millisecond between commits, in a
// steady rhythm of about 20 ms. A reader (acct check, an export, a backup)
// must find one of those moments well within its patience, which a reader
// trying every 20 ms, in step with the writer, keeps missing.
TEST(FileLocks, AReaderFindsTheMomentBetweenBackToBackCommits) {
  TempDir dir;
  const std::string path = dir.File("NOMACC");
  WriteBytes(path, std::string(64, ' '));
  std::atomic<bool> done{false};
  std::thread writer([&] {
    FileTable files;
    files.Open(1, path, 64);
    while (!done) {
      ASSERT_TRUE(files.Lock(1, kWriteRange, LockKind::kAlone, kLockPatience));
      std::this_thread::sleep_for(std::chrono::milliseconds(19));
      files.Unlock(1, kWriteRange);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  FileTable reader;
  reader.OpenReadOnly(1, path, 64);
  for (int read = 0; read < 5; ++read) {
    SCOPED_TRACE(read);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(LockPatiently(reader, 1, kWriteRange, LockKind::kShared,
                              kLockPatience));
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(1000));
    reader.Unlock(1, kWriteRange);
  }
  done = true;
  writer.join();
}

// The pauses between tries: never under half a millisecond, never over the
// ceiling, growing from about a millisecond for the first retries.
TEST(FileLocks, ThePausesBetweenTriesAreShortAndDrawn) {
  using std::chrono::microseconds;
  const struct {
    int attempt;
    double draw;
    microseconds pause;
  } cases[] = {{0, 0.0, microseconds(500)},    {0, 0.999, microseconds(999)},
               {1, 0.999, microseconds(1998)}, {2, 0.5, microseconds(2250)},
               {3, 0.999, microseconds(3996)}, {40, 0.999, microseconds(3996)},
               {40, 0.0, microseconds(500)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attempt);
    EXPECT_EQ(LockPause(c.attempt, c.draw), c.pause);
  }
}

TEST(FileLocks, APatienceIsSaidInSeconds) {
  const struct {
    long millis;
    const char* text;
  } cases[] = {{3000, "3 seconds"},
               {1000, "1 second"},
               {500, "0.5 seconds"},
               {250, "0.25 seconds"},
               {12500, "12.5 seconds"}};
  for (const auto& c : cases)
    EXPECT_EQ(PatienceText(std::chrono::milliseconds(c.millis)), c.text);
}

// Keys from nobody; remembers the help line each time the screen is shown
// without a key.
class ShownHelpLines : public KeySource {
 public:
  explicit ShownHelpLines(const Screen& screen) : screen_(screen) {}
  int NextKey() override { throw KeysExhausted{}; }
  void Present() override { shown.push_back(screen_.HelpLine()); }
  std::vector<std::string> shown;

 private:
  const Screen& screen_;
};

TEST(FileLocks, AWaitLongerThanAMomentIsToldOnTheHelpLine) {
  TempDir dir;
  Platform platform;
  ShownHelpLines keys(platform.screen);
  platform.keys = &keys;
  SessionContext session = DefaultSession("15.03.87", 870315.0f);
  const std::string path = dir.File("NOMACC");
  WriteBytes(path, std::string(64, ' '));
  Context month_end(session, platform, "LGMONTH");
  platform.files.Open(1, path, 64);
  platform.screen.SetHelpLine("what the operator saw before");

  // Free: taken at once, and nothing is said.
  EXPECT_TRUE(TakeFile(month_end, 1, LockKind::kAlone).ok());
  GiveUpFile(month_end, 1);
  EXPECT_TRUE(keys.shown.empty());

  // Held by a posting terminal for a second: the operator is told who has
  // it while the month end waits, and once it is taken the help line is
  // as it was.
  OtherHolder posting(path, "LGPOST");
  std::thread gives_up([&posting] {
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    posting.GiveUp();
  });
  const std::string refused = TakeFile(month_end, 1, LockKind::kAlone).reason();
  gives_up.join();
  EXPECT_EQ(refused, "");
  ASSERT_EQ(keys.shown.size(), 1u);
  EXPECT_EQ(keys.shown[0].rfind("Waiting: NOMACC in use by LGPOST since ", 0),
            0u)
      << keys.shown[0];
  EXPECT_LE(keys.shown[0].size(), 80u);
  EXPECT_EQ(platform.screen.HelpLine(), "what the operator saw before");
  const std::vector<std::string>& events = platform.log.Events();
  EXPECT_NE(std::find_if(events.begin(), events.end(),
                         [](const std::string& event) {
                           return event.rfind(
                                      "wait NOMACC in use by "
                                      "LGPOST since ",
                                      0) == 0;
                         }),
            events.end());
  GiveUpFile(month_end, 1);
}

}  // namespace
}  // namespace books::testing
