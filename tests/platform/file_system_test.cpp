/*
 * Checks the file layer on real files in temporary folders: which accesses reach the hook, what a
 * failed step leaves on disk, and which kinds of file each call accepts. Most tests put a
 * RecordingDoor or a FileTable over a FileSystem, make a few calls, then compare the accesses
 * seen, the counts and the bytes left behind. A hook that returns true makes its access fail, and
 * the caller meets that as a FileFault, or as an empty result from ReadWhole. The last test
 * injects its error lower down, in the storage under the FileSystem.
 */
#include "storage/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "storage/file_table.h"
#include "storage/text_file.h"
#include "tests/kit/temp_dir.h"

namespace books::testing {
namespace {

// One access as the hook was told of it. The defaulted equality lets a whole sequence be compared
// at once, order included.
struct Seen {
  FileOperation operation;
  std::string path;
  int file_number;
  long record_number;
  bool operator==(const Seen&) const = default;
};

// A door whose hook writes down every access and fails the ones `fail`
// picks.
class RecordingDoor {
 public:
  RecordingDoor() {
    // The hook holds the address of this object, so a door has to be used where it was built, not
    // copied or moved.
    disk.SetAccessHook([this](const FileAccess& access) {
      // Noted before `fail` is asked, so a failed access is in the list as well.
      seen.push_back({access.operation, access.path, access.file_number,
                      access.record_number});
      // An empty `fail` lets every access through.
      return fail && fail(access);
    });
  }
  FileSystem disk;
  std::vector<Seen> seen;
  std::function<bool(const FileAccess&)> fail;
};

TEST(FileSystemTest, EveryAccessReachesTheOneHookAndIsCounted) {
  TempDir dir;
  RecordingDoor door;
  FileTable table(door.disk);
  const std::string data = dir.File("DATA");
  const std::string text = dir.File("TEXT");
  table.Open(7, data, 4);
  table.Write(7, 2);
  table.Read(7, 1);
  table.Sync(7);
  table.Lock(7, 2);
  table.Unlock(7, 0);
  door.disk.ReplaceWhole(text, "ONE");
  door.disk.ReadWhole(text);
  door.disk.IsRegularFile(text);
  door.disk.Remove(text);
  door.disk.MakeFolder(dir.File("SUB"));
  // A close is counted but not shown to the hook, so the expected list ends with the folder made
  // before it.
  table.Close(7);
  const std::vector<Seen> expected = {
      {FileOperation::kOpen, data, 7, 0},
      {FileOperation::kWrite, data, 7, 2},
      {FileOperation::kRead, data, 7, 1},
      {FileOperation::kSync, data, 7, 0},
      {FileOperation::kLock, data, 7, 2},
      {FileOperation::kUnlock, data, 7, 0},
      {FileOperation::kWriteText, text + ".new", 0, 0},
      {FileOperation::kSync, text + ".new", 0, 0},
      {FileOperation::kRename, text, 0, 0},
      {FileOperation::kReadText, text, 0, 0},
      {FileOperation::kTest, text, 0, 0},
      {FileOperation::kRemove, text, 0, 0},
      {FileOperation::kMakeFolder, dir.File("SUB"), 0, 0},
  };
  EXPECT_EQ(door.seen, expected);
  // One sync comes from the table and one from the replacement's .new file.
  EXPECT_EQ(door.disk.Count(FileOperation::kSync), 2);
  EXPECT_EQ(door.disk.Count(FileOperation::kClose), 1);
  EXPECT_EQ(table.WriteCount(), 1);
  EXPECT_EQ(table.ReadCount(), 1);
}

// A replace failed at any of its steps leaves the old content whole and no
// half-written file beside it.
TEST(FileSystemTest, AReplaceFailedAtAnyStepLeavesTheOldFile) {
  // The new bytes go to UNITS.new and take the real name only at the rename, so each of these
  // three failures comes before UNITS itself is touched.
  for (FileOperation step : {FileOperation::kWriteText, FileOperation::kSync,
                             FileOperation::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    TempDir dir;
    const std::string path = dir.File("UNITS");
    WriteTextFile(path, "OLD\r\n");
    RecordingDoor door;
    door.fail = [step](const FileAccess& a) { return a.operation == step; };
    EXPECT_THROW(door.disk.ReplaceWhole(path, "NEW\r\n"), FileFault);
    EXPECT_EQ(ReadTextFile(path), "OLD\r\n");
    EXPECT_FALSE(FileExists(path + ".new"));
  }
}

TEST(FileSystemTest, AnAppendAddsToARegularFileOnlyAndSyncsWhenAsked) {
  TempDir dir;
  const std::string path = dir.File("RECORD");
  RecordingDoor door;
  // Nothing is at this path yet, so the first append also creates the file.
  door.disk.Append(path, "ONE\n", false);
  door.disk.Append(path, "TWO\n", true);
  EXPECT_EQ(ReadTextFile(path), "ONE\nTWO\n");
  EXPECT_EQ(door.seen, (std::vector<Seen>{
                           {FileOperation::kWriteText, path, 0, 0},
                           {FileOperation::kWriteText, path, 0, 0},
                           {FileOperation::kSync, path, 0, 0},
                       }));

  // Never through a link planted at the name, nor into a FIFO or a folder.
  const std::string target = dir.File("TARGET");
  WriteTextFile(target, "KEEP");
  ASSERT_EQ(symlink(target.c_str(), dir.File("LINK").c_str()), 0);
  // Nobody reads this FIFO, so an append that waited for a reader would hang here.
  ASSERT_EQ(mkfifo(dir.File("FIFO").c_str(), 0644), 0);
  // The name "." stands for the temporary folder itself.
  for (const char* name : {"LINK", "FIFO", "."}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(door.disk.Append(dir.File(name), "X", false), FileFault);
  }
  EXPECT_EQ(ReadTextFile(target), "KEEP");

  // The first round fails before anything is written, the second after the write has gone through,
  // so THREE ends up in the file once, not twice.
  for (FileOperation step : {FileOperation::kWriteText, FileOperation::kSync}) {
    door.fail = [step](const FileAccess& a) { return a.operation == step; };
    EXPECT_THROW(door.disk.Append(path, "THREE\n", true), FileFault);
  }
  // A failed sync cannot take back what was written before it.
  EXPECT_EQ(ReadTextFile(path), "ONE\nTWO\nTHREE\n");
}

TEST(FileSystemTest, AFailedReadReadsAsUnreadableAndAFailedTestRaises) {
  TempDir dir;
  const std::string path = dir.File("CHART");
  WriteTextFile(path, "3\r\n");
  RecordingDoor door;
  door.fail = [](const FileAccess&) { return true; };
  EXPECT_EQ(door.disk.ReadWhole(path), std::nullopt);
  try {
    door.disk.IsRegularFile(path);
    ADD_FAILURE() << "the test was not failed";
  } catch (const FileFault& fault) {
    // The hook answers only yes or no; the door turns a yes into EIO and puts the path in the
    // message.
    EXPECT_EQ(fault.error, EIO);
    EXPECT_NE(fault.message.find(path), std::string::npos) << fault.message;
  }
}

TEST(FileSystemTest, TheFileNumberHookSeesRecordAndTextAccesses) {
  TempDir dir;
  FileSystem disk;
  FileTable table(disk);
  std::vector<std::pair<FileOperation, int>> seen;
  // Set on the table, yet it also sees the replacement made straight on the disk, because both use
  // the same FileSystem. Text accesses arrive with file number 0.
  table.SetFaultHook([&seen](FileOperation op, int number, long) {
    seen.push_back({op, number});
    return op == FileOperation::kRename;
  });
  table.Open(4, dir.File("NOMACC"), 8);
  table.Write(4, 1);
  EXPECT_THROW(disk.ReplaceWhole(dir.File("FYETRANS"), "X"), FileFault);
  const std::vector<std::pair<FileOperation, int>> expected = {
      {FileOperation::kOpen, 4},
      {FileOperation::kWrite, 4},
      {FileOperation::kWriteText, 0},
      {FileOperation::kSync, 0},
      {FileOperation::kRename, 0}};
  EXPECT_EQ(seen, expected);
}

TEST(FileSystemTest, AReadOnlyOpenNeverCreatesNorWrites) {
  TempDir dir;
  FileSystem disk;
  FileTable table(disk);
  EXPECT_THROW(table.OpenReadOnly(1, dir.File("MISSING"), 8), FileFault);
  EXPECT_FALSE(FileExists(dir.File("MISSING")));
  const std::string path = dir.File("STOCK");
  WriteTextFile(path, "ABCDEFGH");
  // With write permission gone, an open that asked for writing would be refused, unless the tests
  // run as root.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  table.OpenReadOnly(1, path, 8);
  EXPECT_TRUE(table.Read(1, 1));
  EXPECT_EQ(table.Buffer(1)[0], 'A');
  EXPECT_THROW(table.Write(1, 1), FileFault);
  EXPECT_EQ(ReadTextFile(path), "ABCDEFGH");
}

TEST(FileSystemTest, ProbesTellKindsAndHeadsReadOnlyRegularFiles) {
  TempDir dir;
  FileSystem disk;
  const std::string file = dir.File("NOMACC");
  const std::string pipe = dir.File("PIPE");
  WriteTextFile(file, "0123456789");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  // The last path treats a regular file as a folder. The system reports that as ENOTDIR, not
  // ENOENT, and it must still count as missing.
  const struct {
    std::string path;
    FileKind kind;
    long size;
  } cases[] = {{file, FileKind::kRegular, 10},
               {dir.Path(), FileKind::kDirectory, 0},
               {pipe, FileKind::kFifo, 0},
               {"/dev/null", FileKind::kDevice, 0},
               {dir.File("NONE"), FileKind::kMissing, 0},
               {file + "/under", FileKind::kMissing, 0}};
  for (const auto& c : cases) {
    const FileProbe probe = disk.Probe(c.path);
    EXPECT_EQ(probe.kind, c.kind) << c.path;
    // The zero sizes in the other rows are placeholders and are not compared.
    if (c.kind == FileKind::kRegular) {
      EXPECT_EQ(probe.size, c.size) << c.path;
    }
  }
  EXPECT_EQ(disk.ReadHead(file, 4).value().bytes, "0123");
  // A limit beyond the end is no error: all ten bytes come back.
  EXPECT_EQ(disk.ReadHead(file, 100).value().bytes, "0123456789");
  // Neither blocks waiting for a writer nor reads a device.
  EXPECT_FALSE(disk.ReadHead(pipe, 4).ok());
  EXPECT_FALSE(disk.ReadHead("/dev/zero", 4).ok());
  EXPECT_FALSE(disk.ReadHead(dir.File("NONE"), 4).ok());
  EXPECT_FALSE(FileExists(dir.File("NONE")));
}

TEST(FileSystemTest, AnInnerDoorReportsToTheOuterOne) {
  TempDir dir;
  RecordingDoor outer;
  // Lets record 1 through and refuses record 2, with the hook set on the outer door only.
  outer.fail = [](const FileAccess& a) {
    return a.operation == FileOperation::kWrite && a.record_number == 2;
  };
  FileSystem inner;
  inner.ReportTo(outer.disk);
  FileTable table(inner);
  table.Open(1, dir.File("NOMACC"), 8);
  table.Write(1, 1);
  EXPECT_THROW(table.Write(1, 2), FileFault);
  // The outer door counts both writes, the refused one included. The inner door counts just the
  // one that went through, and the file stays at one record.
  EXPECT_EQ(outer.disk.Count(FileOperation::kWrite), 2);
  EXPECT_EQ(inner.Count(FileOperation::kWrite), 1);
  EXPECT_EQ(table.RecordCount(1), 1);
}

// A rename is durable only once its folder is synced: a replacement whose
// folder sync fails may come back as the old file after a power cut, so it
// is a fault, not a save. A file system that cannot sync folders at all
// (EINVAL) keeps its renames as well as it can, and the save stands.
TEST(FileSystemTest, AFolderSyncThatFailsAfterTheRenameIsAFault) {
  const std::pair<int, bool> cases[] = {{EIO, true}, {EINVAL, false}};
  for (const auto& [error, fault] : cases) {
    SCOPED_TRACE(error);
    TempDir dir;
    WriteTextFile(dir.File("UNITS"), "old");
    // The returned number is the error the storage call fails with; 0 lets it through. Only folder
    // syncs are hit, so the write, the file's own sync and the rename all succeed.
    FaultyStorage storage(RealFiles(), [error](const StorageCall& call) {
      return call.kind == StorageCall::Kind::kSyncFolder ? error : 0;
    });
    FileSystem disk(storage);
    if (fault) {
      try {
        disk.ReplaceWhole(dir.File("UNITS"), "new");
        ADD_FAILURE() << "the replacement was reported done";
      } catch (const FileFault& failure) {
        EXPECT_EQ(failure.message, "cannot sync the folder " + dir.Path() +
                                       ": Input/output error");
      }
    } else {
      disk.ReplaceWhole(dir.File("UNITS"), "new");
    }
    // Holds in both cases: the rename came before the folder sync, so the new content is already
    // in place even when the fault is raised.
    EXPECT_EQ(ReadTextFile(dir.File("UNITS")), "new");
  }
}

}  // namespace
}  // namespace books::testing
