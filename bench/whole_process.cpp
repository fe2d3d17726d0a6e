/*
 * Starts a program with posix_spawnp, no shell in between, and waits for its end, so a clock
 * around the call covers the program's whole life. Output and errors are redirected in the child
 * alone, leaving the caller's own streams untouched. The scratch folder is emptied, made and
 * removed by rm and mkdir run through the same call.
 */
#include "bench/whole_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace books::bench {

int RunProcess(const std::vector<std::string>& args,
               const std::string& output) {
  std::vector<char*> argv;
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned =
      posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  // A signal can break off the wait while the child still runs; only then is it taken up again.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

ScratchFolder::ScratchFolder(const std::string& name) {
  const char* tmp = std::getenv("TMPDIR");
  path_ = std::string(tmp != nullptr ? tmp : "/tmp") + "/books-" + name + "-" +
          std::to_string(getpid());
  RunProcess({"/bin/rm", "-rf", path_});
  RunProcess({"/bin/mkdir", "-p", path_});
}

ScratchFolder::~ScratchFolder() { RunProcess({"/bin/rm", "-rf", path_}); }

}  // namespace books::bench
