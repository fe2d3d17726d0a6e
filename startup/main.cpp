#include <exception>
#include <iostream>

#include "library/runtime.h"
#include "startup/command_line.h"

int main(int argc, char** argv) {
  try {
    return books::RunCommandLine(argc, argv);
  } catch (const std::exception& error) {
    // Reached only after the terminal has been restored by unwinding.
    std::cerr << "acct: internal error: " << error.what() << "\n";
    return books::kExitFault;
  }
}
