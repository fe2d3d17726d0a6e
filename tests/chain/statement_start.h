// Starting one statement program of the chain on its own: a stand-in for
// the programs before it opens the nominal files as LGACCPRD leaves them,
// and stand-ins after it end the session.
#pragma once

#include <string>
#include <vector>

#include "library/runtime.h"
#include "nominal/nominal_ledger.h"
#include "tests/kit/harness.h"

namespace books::testing {

// Registers "STATEMENT" (opens the files on 4 and 2, then starts `program`)
// and makes each of `successors` end the session.
inline void PrepareStatement(Harness& h, const std::string& program,
                             const std::vector<std::string>& successors) {
  h.registry.Register(ProgramName{"STATEMENT"}, [program](Context& context) {
    NominalLedger ledger(context, kChainFiles);
    ledger.OpenAccountFile();
    ledger.OpenPostingFile();
    TransferTo(context, ProgramName{program});
  });
  for (const std::string& name : successors)
    h.registry.Register(ProgramName{name},
                        [](Context& context) { EndSession(context); });
}

}  // namespace books::testing
