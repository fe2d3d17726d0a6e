#include "platform/event_log.h"

namespace books {

EventLog::~EventLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool EventLog::OpenFile(const std::string& path) {
  if (file_ != nullptr) std::fclose(file_);
  file_ = std::fopen(path.c_str(), "we");
  return file_ != nullptr;
}

void EventLog::Add(const std::string& event) {
  events_.push_back(event);
  if (file_ != nullptr) {
    std::fputs(event.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
  }
}

}  // namespace books
