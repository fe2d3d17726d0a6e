// One run of the year-end chain, from LGACCPRD to the end of LGASSETS, as
// each of its programs sees it: its mode, and its updates held together.
//
// Both modes hold every update of the run from the start of its posting to
// its end and land them in one commit there, and what the run prints goes
// to the printer only after that commit: the ledger never holds part of a
// run. A run cut short (a kill, a failed write, a refusal on the way: a
// program that leaves without landing abandons what is held,
// library/left_update.h) lands nothing of what it held; one more run then
// gives the accounts an uninterrupted run would have given. A draft run alone
// lands early when a percentage screen amends a line: amended rates and shares
// outlive a draft (the restore keeps them), so they reach the files once their
// screen is left, with the run as it stands and its work file, from which the
// next start can put the ledger back.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/context.h"
#include "library/session_context.h"
#include "nominal/nominal_ledger.h"
#include "yearend/close_record.h"
#include "yearend/work_file.h"

namespace books {

enum class AccountsMode { kDraft, kFinal };

// The mode as the session context stores it, "DRAFT" or "FINAL".
std::string ModeText(AccountsMode mode);
// The mode of the session: "FINAL" is the final accounts; anything else is
// taken as a draft, which changes nothing for good.
AccountsMode ModeOf(const SessionContext& session);

class ChainRun {
 public:
  // A view of the run under way in the session; the run itself lives in
  // the session context (its mode) and the open files (what it holds).
  explicit ChainRun(Context& context) : context_(context) {}

  AccountsMode Mode() const { return ModeOf(context_.session); }
  bool Final() const { return Mode() == AccountsMode::kFinal; }
  // The operator's choice, kept in the session for the later programs.
  void SetMode(AccountsMode mode);

  // Holds every update of the run from here on, with its printing, on the
  // journal of `ledger`.
  void Hold(const NominalLedger& ledger);
  bool Held() const;
  // A percentage screen stored an amendment: a draft lands the run as it
  // stands and holds the rest; a final run keeps it in its one whole.
  void LandAmendments(const NominalLedger& ledger);
  // The end of the run: everything held reaches the files in one commit,
  // then its printing goes to the printer.
  void Land();

  // The work file as the run has it: held with the run's updates while it
  // holds them, otherwise in the folder.
  void KeepWorkFile(const YearEndFile& file);
  Outcome<YearEndFile> WorkFile() const;

  // A final run's close, added to the record of the closes before it
  // (yearend/close_record.h) in the run's one whole: the record holds the
  // close exactly when the books do.
  void RecordClose(std::vector<FinalClose> closes, const FinalClose& close);

 private:
  Context& context_;
};

}  // namespace books
