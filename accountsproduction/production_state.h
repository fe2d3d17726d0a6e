// The state of one run of LGACCPRD: the ledger, the period, the closing
// value lines typed so far and the year-end work file being built.
#pragma once

#include <vector>

#include "library/context.h"
#include "nominal/nominal_ledger.h"
#include "yearend/chain_ledger.h"
#include "yearend/close_record.h"
#include "yearend/work_file.h"

namespace books {

inline constexpr int kMaxAdjustmentLines = 50;
inline constexpr const char* kProductionTitle = "ACCOUNTS PRODUCTION";

// One closing value as typed: amount 0 marks a line that a later entry for
// the same item and account replaced.
struct AdjustmentLine {
  int item = 0;
  int debit_account = 0;
  int credit_account = 0;
  double amount = 0;
};

struct ProductionState {
  explicit ProductionState(Context& c) : context(c), ledger(c, kChainFiles) {}
  Context& context;
  NominalLedger ledger;
  int period_days = 0;
  int period_start = 0;  // YYMMDD
  // The final closes made on the ledger so far, the last one last.
  std::vector<FinalClose> closes;
  std::vector<AdjustmentLine> lines;
  YearEndFile work_file;
};

}  // namespace books
