// What the benchmarks that time programs as whole processes share: a
// process run to its end, and a scratch folder of its own.
#pragma once

#include <string>
#include <vector>

namespace books::bench {

// Runs `args` (the program as a path, or a name looked up on PATH) to its
// end, its standard output into `output` (made or emptied) and its errors
// thrown away; its exit status, or -1 when it could not be run or did not
// exit.
int RunProcess(const std::vector<std::string>& args,
               const std::string& output = "/dev/null");

// A folder under TMPDIR (else /tmp) named for `name` and this process:
// emptied when made, removed with the object.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace books::bench
