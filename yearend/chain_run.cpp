/*
 * Ties the updates of one year-end run together through the file table, which either holds them or
 * lets them through. The mode lives in the session as text and is read back from there on each
 * call, so separate ChainRun objects over one context agree. Hold comes before the postings and
 * Land after them; between the two, the work file travels with the held updates.
 */
#include "yearend/chain_run.h"

#include "library/left_update.h"
#include "nominal/ledger_files.h"
#include "nominal/ledger_update.h"

namespace books {

namespace {

constexpr const char* kDraftText = "DRAFT";
constexpr const char* kFinalText = "FINAL";

// What the journal names the held run by, should a later start have to
// finish it.
std::string RunLabel(AccountsMode mode) {
  return mode == AccountsMode::kFinal ? "final accounts production"
                                      : "draft accounts production";
}

}  // namespace

std::string ModeText(AccountsMode mode) {
  return mode == AccountsMode::kFinal ? kFinalText : kDraftText;
}

AccountsMode ModeOf(const SessionContext& session) {
  return session.accounts_mode == kFinalText ? AccountsMode::kFinal
                                             : AccountsMode::kDraft;
}

void ChainRun::SetMode(AccountsMode mode) {
  context_.session.accounts_mode = ModeText(mode);
}

void ChainRun::Hold(const NominalLedger& ledger) {
  HoldLedgerUpdates(context_, ledger, RunLabel(Mode()));
}

bool ChainRun::Held() const { return context_.platform.files.HoldsUpdates(); }

void ChainRun::LandAmendments(const NominalLedger& ledger) {
  // With nothing held there is nothing to land early, and a final run must reach the files in one
  // piece.
  if (Final() || !Held()) return;
  // The commit comes first, so that the new hold covers just what follows the amendment.
  CommitHeldUpdates(context_);
  HoldLedgerUpdates(context_, ledger, RunLabel(Mode()) + ", rest of the run");
}

void ChainRun::Land() { CommitHeldUpdates(context_); }

void ChainRun::KeepWorkFile(const YearEndFile& file) {
  if (Held())
    context_.platform.files.UpdateText(YearEndFilePath(context_.session),
                                       EncodeYearEndFile(file));
  else
    WriteYearEndFile(context_.platform.disk, context_.session, file);
}

void ChainRun::RecordClose(std::vector<FinalClose> closes,
                           const FinalClose& close) {
  // The list is the caller's copy; the record is written anew from the earlier closes plus this
  // one.
  closes.push_back(close);
  context_.platform.files.UpdateText(CloseRecordPath(context_.session),
                                     EncodeCloseRecord(closes));
}

Outcome<YearEndFile> ChainRun::WorkFile() const {
  return ReadYearEndFile(context_.platform.files, context_.session);
}

}  // namespace books
