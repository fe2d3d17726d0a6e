// The state of one run of LGASSETS.
#pragma once

#include "library/context.h"
#include "library/report.h"
#include "nominal/nominal_ledger.h"
#include "yearend/work_file.h"

namespace books {

struct AssetsState {
  explicit AssetsState(Context& c) : context(c), ledger(c, kChainFiles) {}
  Context& context;
  NominalLedger ledger;
  ReportState report;
  YearEndFile work_file;  // read and checked before anything changes
};

}  // namespace books
