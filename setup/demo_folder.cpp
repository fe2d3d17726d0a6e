/*
 * Chooses the demo company's folder from two environment values, passing over any that is unset,
 * empty or relative.
 */
#include "setup/demo_folder.h"

namespace books {

namespace {

constexpr char kDemoFolderName[] = "books-demo";

bool Absolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string Under(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // Both "/" and "//" give "/books-demo", not a doubled slash.
  if (folder == "/") folder.clear();
  return folder + "/" + kDemoFolderName;
}

}  // namespace

std::string DemoFolder(const char* xdg_data_home, const char* home) {
  if (Absolute(xdg_data_home)) return Under(xdg_data_home);
  if (Absolute(home)) return Under(std::string(home) + "/.local/share");
  return kDemoFolderName;
}

}  // namespace books
