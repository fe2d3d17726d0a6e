#include "platform/printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

extern char** environ;

namespace books {

std::vector<std::string> MemoryPrinter::Lines() const {
  std::vector<std::string> lines;
  std::string current;
  for (char c : output_) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

namespace {

class FilePrinter : public Printer {
  static constexpr std::size_t kHeldAtMost = 1 << 16;

 public:
  explicit FilePrinter(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "ab");
    if (file_ == nullptr) {
      throw PrinterFault{"cannot open printer file " + path + ": " +
                         std::strerror(errno)};
    }
    std::setvbuf(file_, nullptr, _IONBF, 0);
    held_.reserve(kHeldAtMost);
  }
  ~FilePrinter() override {
    std::fwrite(held_.data(), 1, held_.size(), file_);
    std::fclose(file_);
  }
  // Texts are held until Flush, which the programs call wherever what they
  // have printed must be on paper: before the data files change, before
  // waiting for the operator, and at the end of a sheet or a posted line.
  // One write per report part instead of one per text.
  void Send(const std::string& text) override {
    held_ += text;
    if (held_.size() >= kHeldAtMost) WriteHeld();
  }
  void Flush() override { WriteHeld(); }
  bool HoldsText() const override { return !held_.empty(); }

 private:
  void WriteHeld() {
    const bool written =
        std::fwrite(held_.data(), 1, held_.size(), file_) == held_.size();
    held_.clear();
    if (!written) throw PrinterFault{"cannot write printer file " + path_};
  }

  std::string path_;
  std::string held_;
  std::FILE* file_;
};

// Pipes to a command. The command line is split at blanks into the program
// and its arguments and run with posix_spawnp: no shell ever sees it, so
// nothing in the setting can turn into further commands.
class PipePrinter : public Printer {
 public:
  explicit PipePrinter(const std::string& command_line) {
    std::istringstream words(command_line);
    for (std::string word; words >> word;) arguments_.push_back(word);
    if (arguments_.empty()) throw PrinterFault{"printer command is empty"};
  }
  ~PipePrinter() override {
    if (fd_ >= 0) {
      close(fd_);
      int status = 0;
      waitpid(pid_, &status, 0);
    }
  }
  void Send(const std::string& text) override {
    if (fd_ < 0) Start();
    std::size_t done = 0;
    while (done < text.size()) {
      ssize_t n = write(fd_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0)
        throw PrinterFault{"printer command " + arguments_[0] +
                           " stopped taking output"};
      done += static_cast<std::size_t>(n);
    }
  }

 private:
  void Start() {
    // A command that exits early must not kill the session with SIGPIPE;
    // the failed write is reported instead.
    signal(SIGPIPE, SIG_IGN);
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) throw PrinterFault{"cannot create a pipe"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[0], 0);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[1]);
    std::vector<char*> argv;
    for (auto& a : arguments_) argv.push_back(a.data());
    argv.push_back(nullptr);
    int rc =
        posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_fds[0]);
    if (rc != 0) {
      close(pipe_fds[1]);
      throw PrinterFault{"cannot start printer command " + arguments_[0] +
                         ": " + std::strerror(rc)};
    }
    fd_ = pipe_fds[1];
  }

  std::vector<std::string> arguments_;
  pid_t pid_ = 0;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<Printer> OpenPrinter(const std::string& setting) {
  if (setting.empty()) throw PrinterFault{"no printer is set"};
  if (setting[0] == '|')
    return std::make_unique<PipePrinter>(setting.substr(1));
  return std::make_unique<FilePrinter>(setting);
}

}  // namespace books
