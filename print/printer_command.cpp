#include "print/printer_command.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <utility>

extern char** environ;

namespace books {

namespace {

using Clock = std::chrono::steady_clock;

void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

std::string WaitText(std::chrono::milliseconds wait) {
  const long ms = static_cast<long>(wait.count());
  if (ms % 1000 == 0)
    return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
  return std::to_string(ms) + " ms";
}

// The most read from the command's output at one go, so that one that
// writes without end still lets the wait for it run out on time.
constexpr std::size_t kMostReadAtOnce = 64 * 1024;

}  // namespace

void CommandSaid::Add(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') {
      EndLine();
      continue;
    }
    if (c == '\r') continue;
    if (line_.size() == kLongestLine) {
      cut_ = true;
      continue;
    }
    line_ += c == '\t' ? ' ' : c < 32 || c == 127 ? '?' : static_cast<char>(c);
  }
}

void CommandSaid::EndLine() {
  if (line_.find_first_not_of(' ') != std::string::npos) {
    if (cut_) line_ += "...";
    lines_.push_back(std::move(line_));
    if (lines_.size() > kMostLines) {
      lines_.pop_front();
      dropped_ = true;
    }
  }
  line_.clear();
  cut_ = false;
}

std::vector<std::string> CommandSaid::Lines() const {
  std::vector<std::string> lines(lines_.begin(), lines_.end());
  CommandSaid rest;
  rest.line_ = line_;
  rest.cut_ = cut_;
  rest.EndLine();
  if (!rest.lines_.empty()) {
    lines.push_back(rest.lines_.front());
    if (lines.size() > kMostLines) lines.erase(lines.begin());
  }
  return lines;
}

void CommandSaid::Clear() {
  lines_.clear();
  line_.clear();
  cut_ = false;
  dropped_ = false;
}

PrinterCommand::PrinterCommand(const std::string& command_line,
                               const PrinterOptions& options)
    : options_(options), pages_(options.texts.new_page) {
  std::istringstream words(command_line);
  for (std::string word; words >> word;) arguments_.push_back(word);
  if (arguments_.empty()) throw PrinterFault{"printer command is empty"};
}

PrinterCommand::~PrinterCommand() {
  if (pid_ > 0) {
    Finish();
    LogWhatItSaid();
  }
}

void PrinterCommand::Start() {
  // A command that exits early must not kill the session with SIGPIPE;
  // the failed write is reported instead.
  signal(SIGPIPE, SIG_IGN);
  int in[2];
  int out[2];
  if (pipe2(in, O_CLOEXEC) != 0) throw PrinterFault{"cannot create a pipe"};
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    throw PrinterFault{"cannot create a pipe"};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  // The command gets its three streams and nothing else of the session:
  // no record file, log or terminal descriptor, whoever opened it.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> argv;
  for (auto& a : arguments_) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc =
      posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    throw PrinterFault{"cannot start printer command " + arguments_[0] + ": " +
                       std::strerror(rc)};
  }
  pid_ = pid;
  input_ = in[1];
  output_ = out[0];
  fcntl(input_, F_SETFL, fcntl(input_, F_GETFL) | O_NONBLOCK);
  fcntl(output_, F_SETFL, fcntl(output_, F_GETFL) | O_NONBLOCK);
}

// Reads what the command has said, waiting up to `timeout_ms` for it; at
// most kMostReadAtOnce, so that the caller's own clock is looked at again.
void PrinterCommand::Collect(int timeout_ms) {
  if (output_ < 0) return;
  pollfd watch{output_, POLLIN, 0};
  if (poll(&watch, 1, timeout_ms) <= 0) return;
  char buffer[4096];
  for (std::size_t taken = 0; taken < kMostReadAtOnce;) {
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n > 0) {
      said_.Add(buffer, static_cast<std::size_t>(n));
      taken += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) CloseFd(output_);  // every writer has gone
    return;
  }
}

void PrinterCommand::Send(const std::string& text) {
  if (text.empty()) return;
  if (pid_ < 0) Start();
  pages_.Add(text);
  std::size_t done = 0;
  while (done < text.size()) {
    // The command may fill its output pipe while it reads; it is emptied
    // here, or both sides would wait on each other.
    pollfd watch[2] = {{input_, POLLOUT, 0}, {output_, POLLIN, 0}};
    if (poll(watch, output_ >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (output_ >= 0 && (watch[1].revents & (POLLIN | POLLHUP))) Collect(0);
    if (watch[0].revents & (POLLERR | POLLHUP)) break;
    if (!(watch[0].revents & POLLOUT)) continue;
    const ssize_t n = write(input_, text.data() + done, text.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  if (done == text.size()) return;
  const Outcome outcome = Finish();
  LogWhatItSaid();
  const std::string message = "printer command " + arguments_[0] +
                              " stopped taking output" + Describe(outcome);
  said_.Clear();
  pages_.Reset();
  throw PrinterFault{message};
}

PrinterCommand::Outcome PrinterCommand::Finish() {
  CloseFd(input_);
  Outcome outcome;
  const auto deadline = Clock::now() + options_.command_wait;
  for (;;) {
    const pid_t done = waitpid(pid_, &outcome.status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) {
      outcome.finished = true;
      break;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - Clock::now());
    if (left.count() <= 0) break;
    // Poll on the output both collects it and wakes up soon after the
    // command ends (its output closes); the cap covers a command whose
    // children keep the output open.
    const int slice = static_cast<int>(std::min<long>(left.count(), 50));
    if (output_ >= 0) {
      Collect(slice);
    } else {
      usleep(static_cast<useconds_t>(slice) * 1000);
    }
  }
  if (!outcome.finished) {
    // Its output is no longer read: a command that floods it is stopped
    // by the signals below, not kept writing into a pipe nobody empties.
    CloseFd(output_);
    kill(pid_, SIGTERM);
    usleep(100 * 1000);
    if (waitpid(pid_, &outcome.status, WNOHANG) != pid_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &outcome.status, 0);
    }
  }
  Collect(0);
  CloseFd(output_);
  pid_ = -1;
  return outcome;
}

void PrinterCommand::LogWhatItSaid() {
  if (options_.log != nullptr)
    for (const std::string& line : said_.Lines())
      options_.log->Add("printer says: " + line);
}

// The end of a fault message: how the command ended and what it said.
std::string PrinterCommand::Describe(const Outcome& outcome) const {
  std::string text;
  if (!outcome.finished) {
    text = " and did not finish within " + WaitText(options_.command_wait) +
           ", so it was stopped";
  } else if (WIFSIGNALED(outcome.status)) {
    text = ", killed by signal " + std::to_string(WTERMSIG(outcome.status));
  } else if (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) != 0) {
    text = ", exit status " + std::to_string(WEXITSTATUS(outcome.status));
  }
  // The message is for the operator: its last lines are enough.
  const std::vector<std::string> lines = said_.Lines();
  constexpr std::size_t kLinesTold = 3;
  std::string words = lines.size() > kLinesTold ? "... " : "";
  for (std::size_t i = lines.size() > kLinesTold ? lines.size() - kLinesTold
                                                 : 0;
       i < lines.size(); ++i)
    words += (words.empty() || words == "... " ? "" : " / ") + lines[i];
  if (!words.empty()) text += ": " + words;
  return text;
}

std::optional<PrintRunSummary> PrinterCommand::EndRun() {
  if (pid_ < 0) return std::nullopt;
  const Outcome outcome = Finish();
  LogWhatItSaid();
  const std::string how = Describe(outcome);
  const bool ok = outcome.finished && WIFEXITED(outcome.status) &&
                  WEXITSTATUS(outcome.status) == 0;
  said_.Clear();
  PrintRunSummary run{arguments_[0], pages_.Pages()};
  pages_.Reset();
  if (!ok)
    throw PrinterFault{"printer command " + arguments_[0] + " failed" + how};
  return run;
}

}  // namespace books
