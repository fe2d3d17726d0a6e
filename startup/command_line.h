// The `acct` command line.
#pragma once

namespace books {

// Runs the command line and returns the process exit status.
int RunCommandLine(int argc, char** argv);

}  // namespace books
