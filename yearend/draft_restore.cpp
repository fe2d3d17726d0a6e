#include "yearend/draft_restore.h"

#include <bit>
#include <cstdint>

namespace books {

std::string RestoreDraftRun(Context& context, NominalLedger& ledger,
                            const YearEndFile& file) {
  const std::string problem = WorkFileProblem(
      file,
      WorkFileNeeds{true, context.session.account_count, ledger.LastRecord()});
  if (!problem.empty()) return problem;
  ledger.WriteControlRecord(file.posting_count);
  const int count = static_cast<int>(file.accounts.size());
  for (int n = 1; n <= count; ++n) {
    const AccountSnapshot& saved =
        file.accounts[static_cast<std::size_t>(n - 1)];
    Account account = ledger.ReadAccount(n);
    // An account the run did not touch is left as it stands: writing it
    // back would change nothing.
    if (std::bit_cast<std::uint64_t>(account.balance) !=
            std::bit_cast<std::uint64_t>(saved.balance) ||
        account.first_posting != saved.first_posting ||
        account.last_posting != saved.last_posting) {
      account.balance = saved.balance;
      account.first_posting = saved.first_posting;
      account.last_posting = saved.last_posting;
      ledger.WriteAccount(n, account);
    }
    if (saved.last_posting != 0) {
      // Cuts off the postings the chain added to the account.
      Posting last = ledger.ReadPosting(saved.last_posting);
      if (last.next_posting == 0) continue;
      last.next_posting = 0;
      ledger.WritePosting(saved.last_posting, last);
    }
  }
  return "";
}

}  // namespace books
