/*
 * Closes the year in a fixed order: accounts with postings are printed and cut from their chains,
 * the control record is reset, and the work file's closing values are posted back.
 */
#include "assets/completion.h"

#include "nominal/ledger_sheet.h"
#include "nominal/trial_balance.h"

namespace books {

void CloseYear(AssetsState& state) {
  Context& context = state.context;
  NominalLedger& ledger = state.ledger;
  // Ledger sheets show their balances as the month end does.
  const SignSuffixTable schedule_suffixes = context.values.sign_suffixes;
  context.values.sign_suffixes = SignSuffixTable{};
  for (int n = 1; n <= context.session.account_count; ++n) {
    Account account = ledger.ReadAccount(n);
    if (account.first_posting == 0) continue;
    PrintLedgerSheet(context, ledger, n, account);
    // Cleared only after the sheet is printed from the chain.
    account.first_posting = 0;
    account.last_posting = 0;
    account.brought_forward = account.balance;
    ledger.WriteAccount(n, account);
  }
  context.values.sign_suffixes = schedule_suffixes;
  ledger.WriteControlRecord(1);
  // Runs after the reset so that these postings start new chains; 250 goes back as -250.
  for (const YearEndPosting& posting : state.work_file.postings)
    ledger.PostToAccount(posting.account, posting.date, posting.reference,
                         -posting.amount);
}

}  // namespace books
