/*
 * Runs the library's file requests against a real file in a temporary folder, and checks the
 * record views that read and write the file's buffer. An "O" request ties a number to a path and
 * record length. Later "W" and "R" requests move one record between that number's buffer and the
 * file. A view refers to the buffer's bytes rather than holding a copy, so a test fills the buffer
 * through it before a write and sees the new contents after a read.
 */
#include "library/file_request.h"

#include <gtest/gtest.h>

#include <fstream>

#include "library/record_view.h"
#include "storage/text_file.h"
#include "tests/kit/temp_dir.h"
#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

class FileRequestTest : public LibraryTest {
 protected:
  std::string Path() const { return dir.File("DATA"); }
  TempDir dir;
};

// Writing record 4 of an empty file makes four records, so the unwritten record 2 counts as found
// and reads as zeros. Record 9 lies past the end: it is not found, and the buffer is zeroed
// instead of keeping record 4.
TEST_F(FileRequestTest, OpenCreatesWriteExtendsReadBeyondEndIsBlank) {
  FileRequest(context, "O", 3, Path(), 32);
  EXPECT_TRUE(FileExists(Path()));
  RecordView view(FileBuffer(context, 3));
  view.PutText(0, 30, "HELLO");
  view.PutInt16(30, -1);
  FileRequest(context, "W", 3, "", 0, 4);
  EXPECT_EQ(platform.files.RecordCount(3), 4);
  FileRequest(context, "R", 3, "", 0, 2);  // a gap record
  EXPECT_TRUE(LastReadFound(context, 3));
  EXPECT_EQ(view.Int16(30), 0);
  FileRequest(context, "R", 3, "", 0, 4);
  EXPECT_EQ(view.Text(0, 30), "HELLO" + std::string(25, ' '));
  EXPECT_EQ(view.Int16(30), -1);
  FileRequest(context, "R", 3, "", 0, 9);
  EXPECT_FALSE(LastReadFound(context, 3));
  EXPECT_EQ(FileBuffer(context, 3), std::vector<std::uint8_t>(32, 0));
}

TEST_F(FileRequestTest, LockCodesAndUnknownCodesChangeNothing) {
  FileRequest(context, "O", 1, Path(), 8);
  RecordView(FileBuffer(context, 1)).PutText(0, 8, "ABCDEFGH");
  FileRequest(context, "W", 1, "", 0, 1);
  // The buffer now differs from the file, so a stray read would bring back the A to H text and a
  // stray write would raise the count.
  RecordView(FileBuffer(context, 1)).PutText(0, 8, "ZZZZZZZZ");
  const long writes = platform.files.WriteCount();
  for (const char* code : {"LR", "UR", "LF", "UF", "X", ""})
    FileRequest(context, code, 1, "", 0, 1);
  EXPECT_EQ(platform.files.WriteCount(), writes);
  EXPECT_EQ(RecordView(FileBuffer(context, 1)).Text(0, 8), "ZZZZZZZZ");
  FileRequest(context, "R", 1, "", 0, 1);
  EXPECT_EQ(RecordView(FileBuffer(context, 1)).Text(0, 8), "ABCDEFGH");
}

TEST_F(FileRequestTest, FaultedOperationsRaiseAndWriteNothing) {
  FileRequest(context, "O", 1, Path(), 8);
  // Only a write of record 2 fails, so record 1 goes in first and the count must stay at 1.
  platform.files.SetFaultHook([](FileOperation op, int, long record) {
    return op == FileOperation::kWrite && record == 2;
  });
  FileRequest(context, "W", 1, "", 0, 1);
  EXPECT_THROW(FileRequest(context, "W", 1, "", 0, 2), FileFault);
  EXPECT_EQ(platform.files.RecordCount(1), 1);
}

TEST_F(FileRequestTest, OpeningInAMissingFolderIsAFault) {
  EXPECT_THROW(FileRequest(context, "O", 1, dir.File("no/such/FILE"), 8),
               FileFault);
  EXPECT_FALSE(platform.files.IsOpen(1));
}

TEST(RecordViewTest, TextsAreCutAndPadded) {
  std::vector<std::uint8_t> buffer(40, 0);
  RecordView view(buffer);
  view.PutText(0, 30, std::string(35, 'x'));
  EXPECT_EQ(view.Text(0, 30), std::string(30, 'x'));
  view.PutText(0, 30, "abc");
  EXPECT_EQ(view.Text(0, 30), "abc" + std::string(27, ' '));
  view.PutText(30, 6, "12", Align::kRight);
  EXPECT_EQ(view.Text(30, 6), "    12");
  // Bytes 38 to 41 would run past the 40-byte buffer.
  EXPECT_THROW(view.Text(38, 4), std::out_of_range);
}

TEST(RecordViewTest, LayoutsOverTheSameBufferSeeTheSameBytes) {
  // The posting file's two layouts share one buffer: last_record of the
  // control record lies where a posting's reference begins.
  constexpr int kLastRecordOffset = 4;
  constexpr int kReferenceOffset = 4;
  constexpr int kReferenceWidth = 6;
  std::vector<std::uint8_t> buffer(32, 0);
  RecordView control(buffer);
  const RecordView posting(buffer);
  // The low byte is stored first, so 0x4142 lies as 0x42, 0x41 and reads as the text "BA".
  control.PutInt16(kLastRecordOffset, 0x4142);
  EXPECT_EQ(posting.Text(kReferenceOffset, kReferenceWidth).substr(0, 2),
            std::string("\x42\x41", 2));
  EXPECT_EQ(posting.Int16(kLastRecordOffset), 0x4142);
}

}  // namespace
}  // namespace books::testing
