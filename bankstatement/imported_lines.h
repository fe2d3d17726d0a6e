// BANKSEEN, beside the ledger: the fingerprint of every statement line
// imported into the ledger (or taken out at its review), so that a
// statement imported again, or a later download that overlaps it, posts
// only what is new; and the marks of the reconciliations that agreed, so
// that the next reconciliation starts from there. Laid out in
// docs/bank-statement-rules.md; changed only in whole updates of the ledger.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bankstatement/posting_lines.h"
#include "bankstatement/statement_values.h"
#include "base/outcome.h"

namespace books {

inline constexpr char kImportedLinesFile[] = "BANKSEEN";
inline constexpr char kImportedLinesHeading[] =
    "# Bank statement lines imported into this ledger, one a line: P "
    "(posted), a tab, then\n# bank account|date|pence|bank reference or "
    "description|count on the statement\n";

// What a fingerprint line says of its statement line.
enum class SeenLine {
  kPosted,      // P: imported as a posting
  kTakenOut,    // T: taken out at the review, not posted
  kReconciled,  // R: settled by a reconciliation that agreed
};

// A line's fingerprint: the bank account, the date, the amount, the
// bank's own reference where the statement has one (else the description,
// in capitals with blanks squeezed), and which of the lines alike in all
// that on one statement it is, so that two identical lines of one day are
// two lines.
std::vector<std::string> LineFingerprints(const std::vector<ImportLine>& lines);

// The fingerprints of the lines an import must not offer again (posted,
// taken out or reconciled) a BANKSEEN text holds (an empty text holds
// none), or the first line that is not one, named by `file`.
Outcome<std::set<std::string>> ReadImportedLines(const std::string& text,
                                                 const std::string& file);

// `text` (a BANKSEEN as it stands, or empty for a new one) with
// `fingerprints` added as `kind`.
std::string ImportedLinesText(const std::string& text,
                              const std::vector<std::string>& fingerprints,
                              SeenLine kind = SeenLine::kPosted);

// A fingerprint taken apart.
struct FingerprintParts {
  int account = 0;
  StatementDate date;
  std::int64_t pence = 0;  // signed: money into the bank above zero
  std::string what;        // "R:REFERENCE" or "D:DESCRIPTION"
};
Outcome<FingerprintParts> SplitFingerprint(const std::string& fingerprint);

// A posting of a bank account as a reconciliation names it:
// ACCOUNT|YYYY-MM-DD|PENCE|REFERENCE|N, N counting the postings alike in
// all the rest in the order the ledger holds them.
struct LedgerItem {
  int account = 0;
  StatementDate date;
  std::int64_t pence = 0;
  std::string reference;
  int count = 1;
  std::string Key() const;
};
Outcome<LedgerItem> ParseLedgerItem(const std::string& key);
// A posting's reference as a ledger item holds it: no character that parts
// the item or its line, no blanks at its end.
std::string LedgerReference(const std::string& text);

// A reconciliation that agreed: the statement's last date and closing
// balance, and the postings it found outstanding (in the ledger, not yet
// shown by the bank), kept so that a month end, which carries the
// postings forward, does not lose them.
struct AgreedReconciliation {
  StatementDate date;
  std::int64_t closing_pence = 0;
  std::vector<LedgerItem> outstanding;
};

// Everything a BANKSEEN says, for the reconciliation.
struct SeenMarks {
  std::set<std::string> posted;      // fingerprints
  std::set<std::string> taken_out;   // fingerprints
  std::set<std::string> reconciled;  // fingerprints
  std::set<std::string> settled;     // ledger item keys a reconciliation paired
  // The last reconciliation that agreed, by bank account.
  std::map<int, AgreedReconciliation> last;
};
Outcome<SeenMarks> ReadSeenMarks(const std::string& text,
                                 const std::string& file);

// What an agreed reconciliation adds to BANKSEEN: its lines settled, its
// typed postings paired with statement lines, and itself with what it
// left outstanding.
struct ReconciliationMarks {
  int account = 0;
  StatementDate date;
  std::int64_t closing_pence = 0;
  std::vector<std::string> reconciled;  // fingerprints
  std::vector<LedgerItem> settled;
  std::vector<LedgerItem> outstanding;
};
std::string ReconciliationMarksText(const std::string& text,
                                    const ReconciliationMarks& marks);

}  // namespace books
