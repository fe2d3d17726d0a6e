// The program-disk check of the stock menu: before control passes to a
// program, make sure that the program's file is present, asking the
// operator to insert the right program disk until it is.
//
// On this system every installed program, the stand-ins included, has a
// file NAME.EXE in the program directory (the start-up setting
// program_directory of the session file, relative to the session file's
// folder; when it is not set, the session file's folder itself). A file
// that is not there (ENOENT, ENOTDIR) or a drive without a medium
// (ENOMEDIUM) keeps the operator in the insert-disk loop. Any other failure
// of the test (for example EACCES or ELOOP) is a program error: the two
// lines "PROGRAM ERROR - CODE = n" (n the system's error number) and
// "LINE NO 3" (3 being the step of the check that failed: the test itself)
// are shown on rows 22 and 23, and the session ends with the fault status.
#pragma once

#include <string>

#include "library/context.h"
#include "library/program_names.h"

namespace books {

// Whether the check applies: option 11 is not "H" and option 10 occurs
// within "AI" (a missing option 10 does).
bool ProgramDiskCheckApplies(const std::string& option_10,
                             const std::string& option_11);

enum class ProgramFileState { kPresent, kNotFound, kFailed };

struct ProgramFileTest {
  ProgramFileState state = ProgramFileState::kPresent;
  int error_number = 0;  // errno when kFailed
};

// Tests whether `program`.EXE is in `directory` (empty: the current folder).
// A missing folder or medium counts as not found.
ProgramFileTest TestProgramFile(FileSystem& disk, const std::string& directory,
                                const std::string& program);

// Runs the check for `program` with `disk_name`; returns once the file is
// present (or at once when the check does not apply).
void ProgramDiskCheck(Context& context, ProgramName program,
                      const std::string& disk_name);

}  // namespace books
