// One update of the company's books, across any of its files, made whole
// or not at all.
//
// How a program changes the books:
//
//   CompanyUpdate update(context, "posting run", {LedgerPart(ledger)});
//   update.Hold();            // optional: hold the files before reading
//   update.ReadAhead(number); // optional: read a file whole, once held
//   ... check what the files hold now, then write records through
//       FileRequest / the data layers as ever, and texts through
//       update.ReplaceText / update.Remove ...
//   update.Commit();
//
// From construction on, every record written is kept in memory (reads see
// it) and what the program prints follows the print policy given
// (library/print_policy.h): held until the commit by default, or handed on
// in large pieces with the rest before the commit, or at once. Hold takes the
// write byte of every file asked for, in the one lock order
// (books/company_file.h), so that no other program's update or recovery comes
// in between a check and the writes it allows; without it the files are held
// only for the moment of the commit. Commit holds them (if not held already),
// hands on what was printed in pieces, writes every change of every file
// through one journal (beside the file first in the lock order,
// storage/journal.h), lets the files go and then sends on what was held for
// printing. An update destroyed without its commit (a refusal, a fault) changes
// nothing and prints nothing of what it held.
//
// A file that joins: a rank in CompanyLockOrder and a function describing
// it beside LedgerFiles (books/company_files.h), and its place in
// CompanyLockPlaces so that the one recovery holds it and finishes what it
// left.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "books/company_file.h"
#include "library/context.h"
#include "library/held_print.h"
#include "library/report.h"

namespace books {

class CompanyUpdate {
 public:
  // `label` names the update for the operator should a later start have to
  // finish it ("posting run").
  CompanyUpdate(Context& context, std::string label,
                std::vector<CompanyFile> files,
                PrintPolicy print = PrintPolicy::kHeldUntilCommit);
  ~CompanyUpdate();
  CompanyUpdate(const CompanyUpdate&) = delete;
  CompanyUpdate& operator=(const CompanyUpdate&) = delete;

  // Holds every file for writing, in the lock order, until the update ends.
  // Raises FileInUse (library/file_locks.h), holding nothing, when another
  // program keeps one longer than a few seconds.
  void Hold();
  // Adds a file opened after the update began, once its files are held: a
  // file that did not exist then and that no other program opens for
  // writing without holding a file before it in the lock order (STKMOVE,
  // made under STOCK's hold). It stands after every file of the update in
  // the lock order, and is held at once when they are.
  void Join(CompanyFile file);
  // Reads the open file `file_number` whole, for a program that holds it
  // (Hold) or has it alone: its records are then read from memory until the
  // update ends.
  void ReadAhead(int file_number);
  // A text file replaced, or a file removed, together with the records.
  void ReplaceText(const std::string& path, const std::string& content);
  void Remove(const std::string& path);
  // Writes the update (raises FileInUse when a file cannot be held; nothing
  // is written then).
  void Commit();

 private:
  // Holds each file once more, in the lock order; false (holding nothing
  // more) with the refusal in `refused`.
  bool HoldAll(std::string& refused);
  void EndHolds();
  void WriteChanges();
  void End();

  Context& context_;
  std::vector<CompanyFile> files_;  // in the lock order
  // One file replaced whole and nothing else: its replacement is the commit.
  bool direct_ = false;
  std::optional<std::pair<std::string, std::string>> direct_text_;
  bool open_ = true;
  std::size_t holds_ = 0;  // holds of each file, from Hold and the commit
  std::vector<int> read_ahead_;
  std::optional<HeldPrint> held_print_;
  std::optional<DeliveryInPieces> pieces_;
};

}  // namespace books
