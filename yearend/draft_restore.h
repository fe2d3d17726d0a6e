// The end of a draft run of the year-end chain: the ledger put back as it
// stood before the run began, from the copy in the work file.
#pragma once

#include <string>

#include "library/context.h"
#include "nominal/nominal_ledger.h"
#include "yearend/work_file.h"

namespace books {

// Puts the ledger back as it stood before a draft run of the chain began:
// the posting count, then every account's balance and posting chain, each
// chain cut off after its last saved posting. The file is checked first
// against the session's account count and the posting file as it stands;
// when it cannot be used nothing is changed and the reason is returned.
// Returns empty once restored.
[[nodiscard]] std::string RestoreDraftRun(Context& context,
                                          NominalLedger& ledger,
                                          const YearEndFile& file);

}  // namespace books
