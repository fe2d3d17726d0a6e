// What `acct import` is asked: which statement, by which rules, into which
// session's books, and whether only to show the run.
#pragma once

#include <string>

namespace books {

struct ImportRequest {
  std::string session_file;
  std::string statement;
  std::string rules;
  bool dry_run = false;
};

}  // namespace books
