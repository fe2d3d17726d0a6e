#include "storage/event_log.h"

#include <string>

namespace books {

EventLog::~EventLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool EventLog::OpenFile(const std::string& path) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "we");
  return file_ != nullptr;
}

namespace {

// An event is one line of the log, whatever line breaks its message holds:
// each break, with the blanks around it, becomes one blank.
std::string OneLine(const std::string& event) {
  std::string line;
  bool at_break = false;
  for (const char c : event) {
    if (c == '\n' || c == '\r') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      at_break = true;
      continue;
    }
    if (at_break) {
      at_break = false;
      if (c == ' ') {
        at_break = true;
        continue;
      }
      if (!line.empty()) line += ' ';
    }
    line += c;
  }
  return line;
}

}  // namespace

void EventLog::Add(const std::string& text) {
  const std::string event = OneLine(text);
  events_.push_back(event);
  if (file_ != nullptr) {
    std::fputs(event.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
}

}  // namespace books
