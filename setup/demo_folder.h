// Where `acct demo` keeps its company: a folder of the user's own.
#pragma once

#include <string>

namespace books {

// $XDG_DATA_HOME/books-demo when that is an absolute path, else
// $HOME/.local/share/books-demo, else books-demo in the current folder.
// Arguments are the variables' values, or nullptr when unset.
std::string DemoFolder(const char* xdg_data_home, const char* home);

}  // namespace books
