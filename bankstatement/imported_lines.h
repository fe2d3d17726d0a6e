// BANKSEEN, beside the ledger: the fingerprint of every statement line
// imported into the ledger, so that a statement imported again, or a later
// download that overlaps it, posts only what is new. Laid out in
// docs/bank-statement-rules.md; changed only in the whole update that posts
// the lines it records.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "bankstatement/posting_lines.h"
#include "base/outcome.h"

namespace books {

inline constexpr char kImportedLinesFile[] = "BANKSEEN";
inline constexpr char kImportedLinesHeading[] =
    "# Bank statement lines imported into this ledger, one a line: P "
    "(posted), a tab, then\n# bank account|date|pence|bank reference or "
    "description|count on the statement\n";

// A line's fingerprint: the bank account, the date, the amount, the
// bank's own reference where the statement has one (else the description,
// in capitals with blanks squeezed), and which of the lines alike in all
// that on one statement it is, so that two identical lines of one day are
// two lines.
std::vector<std::string> LineFingerprints(const std::vector<ImportLine>& lines);

// The fingerprints a BANKSEEN text holds (an empty text holds none), or the
// first line that is not one, named by `file`.
Outcome<std::set<std::string>> ReadImportedLines(const std::string& text,
                                                 const std::string& file);

// `text` (a BANKSEEN as it stands, or empty for a new one) with
// `fingerprints` added as posted.
std::string ImportedLinesText(const std::string& text,
                              const std::vector<std::string>& fingerprints);

}  // namespace books
