/*
 * Posts runs to the nominal ledger and enters them in the run register, both inside an update the
 * caller has begun and must commit. The caller holds the ledger, reads the register with
 * RegisterForRun and passes it in; the postings then go out leg by leg, and the register follows
 * as one replaced text. SetRunNarrative instead goes through hold, read, replace and commit by
 * itself.
 */
#include "books/registered_run.h"

#include <algorithm>

#include "books/company_files.h"
#include "library/file_locks.h"

namespace books {

Outcome<RunRegister> RegisterForRun(Context& context) {
  Outcome<RunRegister> read =
      ReadRunRegister(context.platform.disk, context.session);
  if (!read.ok())
    return RefusedWith("The run register is damaged: " + read.reason() +
                       " (acct check says more)");
  return read;
}

namespace {

// Posts one run's legs and gives its entry, not yet numbered.
RegisteredRun PostLegs(Context& context, NominalLedger& ledger,
                       const RunToPost& to_post) {
  RegisteredRun run;
  // Taken before the first leg is posted: with 120 records in the ledger, three legs give first
  // 121 and last 123.
  run.first = ledger.LastRecord() + 1;
  std::vector<Posting> posted;
  std::vector<int> accounts;
  for (const RunLeg& leg : to_post.legs) {
    ledger.PostToAccount(leg.account, leg.date, leg.reference, leg.amount);
    // Read back so that the fingerprint covers the posting as the ledger gives it, not the leg as
    // it was passed in.
    posted.push_back(ledger.ReadPosting(ledger.LastRecord()));
    accounts.push_back(leg.account);
  }
  run.last = ledger.LastRecord();
  run.date = static_cast<int>(context.session.session_date_number);
  run.fingerprint = RunFingerprint(posted, accounts);
  run.reversed_first = to_post.note.reversed_first;
  run.reversed_last = to_post.note.reversed_last;
  run.terminal = TerminalOfRun(context);
  run.narrative = to_post.note.narrative.substr(0, kRunNarrativeWidth);
  return run;
}

}  // namespace

std::vector<RegisteredRun> PostRegisteredRuns(
    Context& context, CompanyUpdate& update, NominalLedger& ledger,
    const std::vector<RunToPost>& runs, const RunRegister& registered) {
  // Sized up front so that entries[i] answers runs[i] even when a run without legs is skipped.
  std::vector<RegisteredRun> entries(runs.size());
  RunRegister now = registered;
  bool changed = false;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].legs.empty()) continue;
    entries[i] = PostLegs(context, ledger, runs[i]);
    // Each entry goes into the register that already holds the earlier runs of this call.
    now = WithRun(std::move(now), entries[i]);
    changed = true;
  }
  if (changed)
    update.ReplaceText(RunRegisterPath(context.session),
                       EncodeRunRegister(now));
  return entries;
}

RegisteredRun PostRegisteredRun(Context& context, CompanyUpdate& update,
                                NominalLedger& ledger,
                                const std::vector<RunLeg>& legs,
                                const RunNote& note, const RunRegister& runs) {
  return PostRegisteredRuns(context, update, ledger, {RunToPost{legs, note}},
                            runs)
      .front();
}

void SetRunNarrative(Context& context, const NominalLedger& ledger, int number,
                     const std::string& narrative) {
  if (number == 0 || narrative.empty()) return;
  try {
    CompanyUpdate update(context, "run narrative", {LedgerPart(ledger)});
    update.Hold();
    // Read only after Hold: the whole text is replaced below, so an older copy would drop runs
    // registered meanwhile.
    Outcome<RunRegister> read = RegisterForRun(context);
    if (!read.ok()) {
      context.platform.log.Add("run narrative not kept: " + read.reason());
      // Leaving before Commit abandons the update, and the register stays as it was.
      return;
    }
    RunRegister runs = read.value();
    auto run = std::find_if(
        runs.runs.begin(), runs.runs.end(),
        [number](const RegisteredRun& r) { return r.number == number; });
    if (run == runs.runs.end()) return;
    run->narrative = narrative.substr(0, kRunNarrativeWidth);
    update.ReplaceText(RunRegisterPath(context.session),
                       EncodeRunRegister(runs));
    update.Commit();
  } catch (const FileInUse& in_use) {
    context.platform.log.Add("run narrative not kept: " + in_use.message);
  }
}

std::string TerminalOfRun(const Context& context) {
  std::string terminal = context.platform.terminal;
  // Replaced one for one, so the length stays: "tty 1" becomes "tty_1".
  std::replace_if(
      terminal.begin(), terminal.end(),
      [](char c) { return c == ' ' || c < 0x21 || c == 0x7f; }, '_');
  return terminal;
}

}  // namespace books
