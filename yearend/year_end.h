// What the year-end accounts production chain shares besides the ledger
// itself: the reference layout of its postings, the accounts of a category
// as they exist in the ledger, and the year-end work file FYETRANS that
// LGACCPRD writes and LGASSETS reads back.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "library/context.h"
#include "library/outcome.h"
#include "library/session_context.h"
#include "nominal/ledger_files.h"
#include "nominal/nominal_ledger.h"

namespace books {

// "AC" followed by the other account's number with its leading sign blank
// and two blanks after it, cut to the 4 places that fit: 34 gives "AC 34 ",
// 123 and 1234 both give "AC 123".
std::string ContraReference(int account);

// The accounts of a category that exist: its range cut to 1..account_count.
// A category missing from the chart (range 0..0) holds none.
struct AccountSpan {
  int first = 0;
  int last = -1;
  bool Empty() const { return first < 1 || last < first; }
};
AccountSpan CategoryAccounts(const NominalLedger& ledger, int account_count,
                             const std::string& code);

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

// The three page headings of a statement: the company name enlarged, the
// session date after `date_indent` blanks, and the title enlarged.
std::vector<std::string> StatementHeadings(Context& context, int date_indent,
                                           const std::string& title);

// Moves `balance` out of `account` into `into`: the pair of postings dated
// `date` whose references name the other account.
void PostBalanceInto(NominalLedger& ledger, float date, int account, int into,
                     double balance);

// Closes every account of category `code` whose balance is 0.01 or more in
// magnitude into `collector` (with the session date), calling `each` with
// the account as read before its postings. A collector of 0 (missing from
// the chart) receives nothing and the accounts keep their balances. Returns
// the sum of the balances met.
double CloseCategoryInto(Context& context, NominalLedger& ledger,
                         const std::string& code, int collector,
                         const std::function<void(const Account&)>& each);

// One account as it stood before the chain began (draft runs).
struct AccountSnapshot {
  double balance = 0;
  std::int16_t first_posting = 0;
  std::int16_t last_posting = 0;
  bool operator==(const AccountSnapshot&) const = default;
};

// One leg of a posted closing value.
struct YearEndPosting {
  int account = 0;
  float date = 0;  // YYMMDD
  std::string reference;
  double amount = 0;
  bool operator==(const YearEndPosting&) const = default;
};

// The content of FYETRANS. A draft run holds the posting file count and one
// snapshot per account; both modes hold the posting lines.
struct YearEndFile {
  bool has_snapshot = false;
  std::int16_t posting_count = 0;  // last_record when the chain began
  std::vector<AccountSnapshot> accounts;
  std::vector<YearEndPosting> postings;
  bool operator==(const YearEndFile&) const = default;
};

// The file as text: one record per line, numbers in decimal (doubles with
// 17 significant digits, dates with 9, so that both read back exactly),
// references in double quotes (a quote inside doubled), and a last line
// "END" so that a file cut short is told from a whole one.
std::string EncodeYearEndFile(const YearEndFile& file);

Outcome<YearEndFile> DecodeYearEndFile(const std::string& content);

// Replaces FYETRANS as a whole (a failure leaves the old file or the new
// one, never part of either).
void WriteYearEndFile(FileSystem& disk, const SessionContext& session,
                      const YearEndFile& file);
// Reads FYETRANS; a missing or unreadable file is a problem like any other.
Outcome<YearEndFile> ReadYearEndFile(FileSystem& disk,
                                     const SessionContext& session);
// The same, as the update under way has it: a work file held with the
// update (FileTable::UpdateText) is read from memory.
Outcome<YearEndFile> ReadYearEndFile(FileTable& files,
                                     const SessionContext& session);

// What a run needs of FYETRANS before it may change anything with it.
struct WorkFileNeeds {
  bool draft = true;
  int account_count = 0;
  int last_record = 0;  // of the posting file as it stands now
};

// Why the file read cannot finish a run (draft: a copy of exactly this
// ledger whose chains lie inside its posting count; final: postings to
// accounts the ledger has), or empty when it can.
std::string WorkFileProblem(const Outcome<YearEndFile>& read,
                            const WorkFileNeeds& needs);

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
