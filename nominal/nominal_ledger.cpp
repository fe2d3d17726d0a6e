#include "nominal/nominal_ledger.h"

#include "library/file_locks.h"
#include "library/left_update.h"
#include "nominal/ledger_files.h"
#include "nominal/ledger_update.h"
#include "nominal/soundness.h"

namespace books {
namespace {

// The account file held for writing for as long as the start judges the
// files. A missing account file is not opened (a start never creates one):
// the judgement refuses it anyway.
struct StartHold {
  StartHold(Context& context, NominalLedger& ledger)
      : context(context), handle(ledger.FileNumbers().account) {
    if (!context.platform.disk.IsRegularFile(ledger.AccountFilePath())) return;
    ledger.OpenAccountFile();
    const Outcome<void> hold = HoldForWriting(context, handle);
    held = hold.ok();
    refusal = hold.reason();
  }
  ~StartHold() {
    if (held) EndWriting(context, handle);
  }
  Context& context;
  int handle;
  bool held = false;
  std::string refusal;
};

}  // namespace

Outcome<void> NominalLedger::OpenCheckedFiles() {
  Outcome<void> check = CheckAccountCount(context_.session);
  if (!check.ok()) return check;
  for (;;) {
    std::vector<Recovery> recovered;
    {
      // Another terminal may be committing a run at this very moment: the
      // files are judged, and an update left cut short finished, only while
      // this program holds them for writing, so that no commit is half-way.
      StartHold hold(context_, *this);
      if (!hold.refusal.empty()) return RefusedWith(hold.refusal);
      Outcome<std::vector<Recovery>> finished =
          FinishUpdatesLeftFor(context_, AccountFilePath());
      if (!finished.ok()) return RefusedWith(finished.reason());
      recovered = std::move(finished.value());
      if (recovered.empty()) {
        const std::string refusal =
            LedgerRefusal(context_.platform.disk, context_.session);
        if (!refusal.empty()) return RefusedWith(refusal);
        break;
      }
    }
    // The operator may leave the message for hours: other terminals are not
    // kept out meanwhile, and the files are judged afresh afterwards.
    for (const Recovery& recovery : recovered)
      TellRecovered(context_, recovery.label);
  }
  OpenAccountFile();
  check = CheckAccountFile();
  if (!check.ok()) return check;
  OpenPostingFile();
  return CheckPostingFile();
}

Outcome<void> NominalLedger::CheckChain(int n, const Account& account) const {
  const std::string problem = ChainEndProblem(account, LastRecord());
  if (problem.empty()) return {};
  return RefusedWith("account " + std::to_string(n) + ": " + problem);
}

Outcome<void> NominalLedger::CheckPosting(int n) {
  return CheckChain(n, ReadAccount(n));
}

Account NominalLedger::PostToAccount(int n, float date,
                                     const std::string& reference,
                                     double amount) {
  if (LastRecord() >= kMaxPostingRecord)
    throw FileFault{"the nominal posting file is full (" +
                    std::to_string(kMaxPostingRecord) +
                    " records): run the month end before posting again"};
  Account account = ReadAccount(n);
  if (const Outcome<void> chain = CheckChain(n, account); !chain.ok())
    throw FileFault{"the nominal account file " + AccountFilePath() + ": " +
                    chain.reason() + "; nothing more has been posted"};
  const std::int16_t r = static_cast<std::int16_t>(LastRecord() + 1);
  const std::int16_t previous = account.last_posting;
  if (account.first_posting == 0) {
    account.first_posting = r;
  } else {
    Posting before = ReadPosting(previous);
    before.next_posting = r;
    WritePosting(previous, before);
  }
  Posting posting;
  posting.date = date;
  posting.reference = reference;
  posting.amount = amount;
  posting.running_balance = account.balance + amount;
  posting.previous_posting = previous;
  posting.next_posting = 0;
  account.balance = posting.running_balance;
  account.last_posting = r;
  WritePosting(r, posting);
  WriteControlRecord(r);
  WriteAccount(n, account);
  return account;
}

}  // namespace books
