/*
 * Decides whether a year-end work file fits the ledger and the kind of run, before the caller
 * changes anything. WorkFileProblem passes on a failed read, or else picks the draft or the final
 * check. The answer is the first problem found, worded to follow "cannot be used:", or an empty
 * text when the file fits.
 */
#include "assets/work_file_check.h"

namespace books {

namespace {

std::string DraftProblem(const YearEndFile& file, const WorkFileNeeds& needs) {
  if (!file.has_snapshot)
    return "it was written by a final run and holds no copy of the ledger";
  const int held = static_cast<int>(file.accounts.size());
  if (held != needs.account_count)
    return "it was written for " + std::to_string(held) +
           " accounts; the ledger has " + std::to_string(needs.account_count);
  // The posting file may have grown since the copy was made, but it cannot be shorter than the
  // copy says.
  if (file.posting_count > needs.last_record)
    return "its posting count " + std::to_string(file.posting_count) +
           " lies beyond the posting file's " +
           std::to_string(needs.last_record);
  for (int n = 1; n <= held; ++n) {
    const AccountSnapshot& account =
        file.accounts[static_cast<std::size_t>(n - 1)];
    const bool none = account.first_posting == 0 && account.last_posting == 0;
    // Postings are numbered from 2. With a posting count of 40, first 2 and last 40 pass, while
    // first 2 and last 0 fail both tests.
    const bool inside = account.first_posting >= 2 &&
                        account.last_posting >= 2 &&
                        account.first_posting <= file.posting_count &&
                        account.last_posting <= file.posting_count;
    if (!none && !inside)
      return "its postings of account " + std::to_string(n) +
             " lie outside its posting count";
  }
  return "";
}

std::string FinalProblem(const YearEndFile& file, const WorkFileNeeds& needs) {
  if (file.has_snapshot)
    return "it was written by a draft run, not for the final accounts";
  // CloseYear posts to these accounts, so their numbers must lie within the ledger.
  for (const YearEndPosting& posting : file.postings)
    if (posting.account < 1 || posting.account > needs.account_count)
      return "it names account " + std::to_string(posting.account) +
             ", which the ledger does not have";
  return "";
}

}  // namespace

std::string WorkFileProblem(const YearEndRead& read,
                            const WorkFileNeeds& needs) {
  if (!read.ok) return read.problem;
  return needs.draft ? DraftProblem(read.file, needs)
                     : FinalProblem(read.file, needs);
}

}  // namespace books
