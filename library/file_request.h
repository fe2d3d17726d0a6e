// The one way programs reach record files: a request code, a file number
// and what the code needs.
//
//   "O"  open `file_name` with `record_length` under the number (created
//        empty when missing)
//   "C"  close the number
//   "R"  read record `record_number` into the file's buffer
//   "W"  write the buffer as record `record_number`
//   "LF"  take the open file for use, shared with other programs
//   "UF"  give it up
//   "LR"  lock record `record_number` while it is changed
//   "UR"  unlock it
//   any other code: no effect. A lock that another program keeps for more
//   than a few seconds raises FileInUse (library/file_locks.h), saying who
//   holds it; locks never change data.
//
// Failures of the file system raise FileFault (see storage/file_system.h):
// the session stops with the message rather than carry on with data it
// could not read or write.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "library/context.h"

namespace books {

// The code and the name are views: every record read and write comes
// through here, and a string built for each would cost more than the
// lookup of the record.
void FileRequest(Context& context, std::string_view code, int file_number,
                 std::string_view file_name = {}, int record_length = 0,
                 long record_number = 0);

// The buffer of an open file.
std::vector<std::uint8_t>& FileBuffer(Context& context, int file_number);

// Whether the last "R" on the file found a whole record (false: the record
// lay beyond the end and the buffer reads as a blank record, all bytes 0).
bool LastReadFound(Context& context, int file_number);

}  // namespace books
