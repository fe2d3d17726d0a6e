// A capacity company in a temporary folder for the benchmarks, with its
// ledger files as created, to put back before each timed run.
#pragma once

#include <string>

#include "bench/capacity_company.h"
#include "library/runtime.h"
#include "startup/session_file.h"

namespace books::bench {

// How a run ended, how many record reads and writes it made, and how many
// syncs of a file and of a folder reached the disk.
struct RunCounts {
  bool ok = false;
  long reads = 0;
  long writes = 0;
  long syncs = 0;
  long folder_syncs = 0;
};

class CapacityFolder {
 public:
  explicit CapacityFolder(long postings);
  ~CapacityFolder();
  CapacityFolder(const CapacityFolder&) = delete;
  CapacityFolder& operator=(const CapacityFolder&) = delete;

  // Both ledger files as created, and no printer file.
  void Restore() const;
  // Runs a session from `program` with `keys` as `acct start` does, with
  // the session's file printer; false if it did not end normally.
  bool Run(const std::string& program, const std::string& keys) const {
    return Counted(program, keys).ok;
  }
  RunCounts Counted(const std::string& program, const std::string& keys) const;

  const CapacityCompany& Company() const { return company_; }

 private:
  std::string root_;
  CapacityCompany company_;
  SessionFile session_;
  std::string accounts_;
  std::string postings_;
  ProgramRegistry registry_;
};

}  // namespace books::bench
