/*
 * Reads the nominal ledger into plain accounts and postings for the export formats. ExtractLedger
 * checks the session, takes any left journal into account and reads the files, then hands the
 * image to ExtractFromImage. That refuses damage, keeps lesser findings as warnings and has
 * ChainedPostings turn the accounts' chains into one list in record order. BeyondMoney is a
 * separate test that a format makes on the finished extract before it sums pence.
 */
#include "export/ledger_extract.h"

#include <cmath>

#include "nominal/ledger.h"
#include "nominal/ledger_files.h"
#include "nominal/soundness.h"
#include "storage/journal.h"

namespace books {
namespace {

std::string Said(const Finding& finding) {
  return finding.file + ": " +
         (finding.where.empty() ? "" : finding.where + ": ") + finding.problem;
}

// Postings in record order with the account whose chain holds each. The
// chains have been found sound; the walk still stops at a record it has
// seen or one outside the file.
std::vector<ExtractedPosting> ChainedPostings(const LedgerImage& image) {
  const long held = static_cast<long>(image.postings.size());
  // Indexed by record number, hence one element more than there are records; 0 means that no chain
  // has reached the record.
  std::vector<int> owner(static_cast<std::size_t>(held + 1), 0);
  // Follows each chain and marks its records. If account 3 starts at record 5, which leads to 2
  // and then 0, owner[5] and owner[2] become 3, and the second loop gives out 2 before 5. The
  // range tests must stand before owner[r], which they keep within the vector; the test for 0 ends
  // a chain that loops or runs into another one.
  for (int n = 1; n <= static_cast<int>(image.accounts.size()); ++n) {
    for (int r = image.accounts[n - 1].first_posting;
         r >= 2 && r <= image.control.last_record && r <= held && owner[r] == 0;
         r = image.postings[r - 1].next_posting)
      owner[r] = n;
  }
  std::vector<ExtractedPosting> postings;
  for (int r = 2; r <= held; ++r) {
    if (owner[r] == 0) continue;
    const Posting& p = image.postings[r - 1];
    postings.push_back(ExtractedPosting{r, owner[r], p.date, p.reference,
                                        p.amount, p.running_balance});
  }
  return postings;
}

}  // namespace

std::string BeyondMoney(const LedgerExtract& ledger) {
  // Every partial sum of pence the formats make is at most the sum of all
  // the amounts' sizes, which stays far inside what 64 bits hold.
  constexpr double kMostTotalPence = 1e18;
  double total = 0;
  // Tests one amount and adds its size to the total, returning the problem in words or an empty
  // string. Balances are counted as well as postings.
  auto take = [&](double amount, const std::string& what) {
    const std::string problem = AmountProblem(amount);
    if (!problem.empty()) return what + " " + problem;
    // Sizes are added without their sign, so that 5.00 and -5.00 count as 1000 pence and do not
    // cancel. A partial sum taken in any order then stays within the total.
    total += std::fabs(amount) * 100;
    return std::string();
  };
  for (const ExtractedAccount& account : ledger.accounts) {
    const std::string where = "account " + std::to_string(account.number);
    for (const std::string& problem :
         {take(account.brought_forward,
               "the brought-forward balance of " + where),
          take(account.balance, "the balance of " + where)})
      if (!problem.empty()) return problem;
  }
  for (const ExtractedPosting& posting : ledger.postings) {
    const std::string where =
        "posting record " + std::to_string(posting.record);
    for (const std::string& problem :
         {take(posting.amount, "the amount of " + where),
          take(posting.running_balance, "the running balance of " + where)})
      if (!problem.empty()) return problem;
  }
  // The limit of 1e18 lies below the largest signed 64-bit value, about 9.2e18. The total is kept
  // as a double, which can pass the limit without wrapping round.
  if (total > kMostTotalPence)
    return "the amounts together are more than money can hold";
  return "";
}

Outcome<ExtractResult> ExtractLedger(FileSystem& disk,
                                     const SessionContext& session) {
  if (session.account_count < 1 || session.account_count > kMaxAccounts)
    return RefusedWith("the session's account_count " +
                       std::to_string(session.account_count) +
                       " is not within 1 to " + std::to_string(kMaxAccounts));
  // The journal is judged before the files are read, because a whole one has to be passed to the
  // read for its update to be seen. In any other state the files are read as they stand.
  const LeftJournal left = JudgeLeftJournal(disk, LedgerJournalPath(session));
  const LedgerRead read = ReadLedgerFiles(
      disk, session,
      left.state == LeftJournal::State::kWhole ? &left.journal : nullptr);
  if (!read.findings.empty()) return RefusedWith(Said(read.findings.front()));
  return ExtractFromImage(read.image);
}

Outcome<ExtractResult> ExtractFromImage(const LedgerImage& image) {
  const std::vector<Finding> findings = CheckLedger(image);
  if (const Finding* damage = FirstDamage(findings))
    return RefusedWith("the nominal ledger is damaged: " + Said(*damage) +
                       " (acct check on the session file lists every problem)");

  ExtractResult result;
  // With damage already refused above, what remains here lets the export go on.
  for (const Finding& finding : findings)
    result.warnings.push_back(Said(finding));
  for (int n = 1; n <= image.account_count; ++n) {
    const Account& account = image.accounts[n - 1];
    result.ledger.accounts.push_back(ExtractedAccount{
        n, account.name, account.brought_forward, account.balance});
  }
  result.ledger.postings = ChainedPostings(image);
  return result;
}

}  // namespace books
