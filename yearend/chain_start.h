// How a program of the year-end chain after LGACCPRD starts: on the
// nominal files that LGACCPRD opened and left open for it.
#pragma once

#include <string>

#include "library/context.h"
#include "nominal/nominal_ledger.h"

namespace books {

// A program of the chain started on its own, not from LGACCPRD, finds the
// nominal files closed: it says so on the standard refusal screen with
// `screen_title` and goes back to LGMENU, changing nothing. `postings`:
// the program uses the posting file too.
void RequireChainFiles(Context& context, const std::string& screen_title,
                       bool postings = true);

// Starts a program of the chain on the files LGACCPRD left open: loads the
// categories (a bad category file gets the standard refusal screen with
// `screen_title` and the way back to LGMENU) and attaches the account file
// and, when `postings` is set, the posting file.
void AttachChainLedger(Context& context, NominalLedger& ledger,
                       const std::string& screen_title, bool postings = true);

}  // namespace books
