// One line per event of a session (bell, transfer NAME, end, ...), kept in
// memory and optionally appended to a file as it happens, so that a run
// that stops half way still leaves its log.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace books {

class EventLog {
 public:
  EventLog() = default;
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Starts writing every event to `path` as well (the file is replaced).
  // Returns false when the file cannot be created.
  bool OpenFile(const std::string& path);

  // Adds one event; line breaks in it are joined into one line.
  void Add(const std::string& text);
  const std::vector<std::string>& Events() const { return events_; }

 private:
  std::vector<std::string> events_;
  std::FILE* file_ = nullptr;
};

}  // namespace books
