// An update of the ledger files made whole or not at all: everything
// written between the start of a LedgerUpdate and its Commit reaches the
// files together through the ledger's journal (storage/journal.h). An
// update that is not committed (the program stopped by a fault or a
// refusal first) changes nothing.
#pragma once

#include <string>

#include "library/context.h"
#include "nominal/nominal_ledger.h"

namespace books {

class LedgerUpdate {
 public:
  // `label` names the update for the operator should a later start have to
  // finish it ("posting run").
  LedgerUpdate(Context& context, const NominalLedger& ledger,
               const std::string& label);
  ~LedgerUpdate();
  LedgerUpdate(const LedgerUpdate&) = delete;
  LedgerUpdate& operator=(const LedgerUpdate&) = delete;

  // A text file replaced, or a file removed, together with the records.
  void ReplaceText(const std::string& path, const std::string& content);
  void Remove(const std::string& path);
  // Writes the update while holding the ledger for writing (raises
  // FileInUse when another program keeps it longer than a few seconds;
  // nothing is written then).
  void Commit();

 private:
  Context& context_;
  int account_handle_;
  bool open_ = true;
};

// The updates of a run that puts the ledger back at its end are held
// together from here on (FileTable::HoldUpdates) and reach the files in one
// commit when the run ends (library/left_update.h's CommitHeldUpdates, made
// when a program returns to the menu or refuses to go on). `label` names
// that commit should a later start have to finish it. What the run prints
// is held with them (library/held_print.h's HoldRunPrint) and goes to the
// printer once they have landed.
void HoldLedgerUpdates(Context& context, const NominalLedger& ledger,
                       const std::string& label);

// Holds the ledger's account file for writing for the life of the object,
// so that another program's update cannot come in between (raises
// FileInUse, naming the holder, when it cannot be had).
class WritingHold {
 public:
  WritingHold(Context& context, const NominalLedger& ledger);
  ~WritingHold();
  WritingHold(const WritingHold&) = delete;
  WritingHold& operator=(const WritingHold&) = delete;

 private:
  Context& context_;
  int handle_;
};

// For a program that has just taken the ledger alone (the month end,
// accounts production). Another terminal may have committed a run after
// this program's start judged the files and before the lock, and been
// stopped part way: that run is finished now by the company's one
// recovery (library/left_update.h), before anything reads the files (and
// before this program's own journal could take its place), the operator is
// told, and the files are judged again. Returns empty, or the
// words of a refusal.
std::string FinishRunLeftMeanwhile(Context& context, NominalLedger& ledger);

}  // namespace books
