/*
 * Holds the operator at an insert-disk message until a program's file can be found.
 * ProgramDiskCheck first asks the installation options whether the check applies, then calls
 * TestProgramFile before each wait. A file that is not found leads to another try, while a failed
 * test ends the session through StopWithProgramError.
 */
#include "stockmenu/program_disk.h"

#include <cstring>

#include "library/field_help.h"
#include "library/field_input.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"

namespace books {

namespace {

// The step of the check that failed, as the program error report numbers
// it: step 3 is the presence test.
constexpr int kPresenceTestStep = 3;

std::string ProgramFilePath(const std::string& directory,
                            const std::string& program) {
  // An empty directory becomes "." before back() is called, which needs at least one character.
  // "progs" and "progs/" both give "progs/INITEM.EXE", and an empty directory gives
  // "./INITEM.EXE".
  const std::string folder = directory.empty() ? "." : directory;
  const bool has_separator = folder.back() == '/';
  return folder + (has_separator ? "" : "/") + program + ".EXE";
}

// The screen and the log get the bare number. The system's text for it is added to the closing
// message alone.
[[noreturn]] void StopWithProgramError(Context& context, int error_number) {
  AT(context, 22, 1);
  WriteText(context, "PROGRAM ERROR - CODE = " + std::to_string(error_number));
  EndLine(context);
  WriteText(context, "LINE NO " + std::to_string(kPresenceTestStep));
  EndLine(context);
  context.platform.log.Add("program error " + std::to_string(error_number));
  EndSession(context, kExitFault,
             "PROGRAM ERROR - CODE = " + std::to_string(error_number) + " (" +
                 std::strerror(error_number) +
                 ") while looking for a program file");
}

}  // namespace

bool ProgramDiskCheckApplies(const std::string& option_10,
                             const std::string& option_11) {
  // An empty option 10 is found at position 0 of any string, so a missing option lets the check go
  // ahead.
  return option_11 != "H" &&
         std::string("AI").find(option_10) != std::string::npos;
}

ProgramFileTest TestProgramFile(FileSystem& disk, const std::string& directory,
                                const std::string& program) {
  try {
    if (disk.IsRegularFile(ProgramFilePath(directory, program)))
      return {ProgramFileState::kPresent, 0};
    // Also the result when the name exists but is not a regular file.
    return {ProgramFileState::kNotFound, 0};
  } catch (const FileFault& fault) {
    return {ProgramFileState::kFailed, fault.error};
  }
}

void ProgramDiskCheck(Context& context, ProgramName program,
                      const std::string& disk_name) {
  const std::vector<std::string> options =
      LoadInstallationOptions(context, {10, 11});
  // Has to come before the loop, or an installation without the check could be kept waiting for a
  // disk.
  if (!ProgramDiskCheckApplies(options[0], options[1])) return;
  for (;;) {
    const ProgramFileTest test =
        TestProgramFile(context.platform.disk,
                        context.platform.program_directory, program.str());
    if (test.state == ProgramFileState::kPresent) return;
    if (test.state == ProgramFileState::kFailed)
      StopWithProgramError(context, test.error_number);
    const std::string message =
        "INSERT THE " + disk_name +
        " PROGRAM DISK THEN PRESS ANY KEY TO CONTINUE " + context.session.bell;
    WriteAt(context, 22, CentreColumn(message, 80, 1), message);
    EndLine(context);
    FieldHelp help;
    help.title = "Insert the " + disk_name + " program disk";
    help.takes = {"Any key, once " + program.str() +
                  " can be found: the program file is looked for again."};
    SetFieldHelp(context, help);
    // Any key leads to a new test, so pressing one too early just shows the message again.
    WaitForKey(context);
  }
}

}  // namespace books
