/*
 * Gathers accounts, postings and two separately stored texts into one ReconcileBooks, in two ways.
 * ReadReconcileBooks takes a ledger snapshot between two reads of the texts and accepts it only if
 * they agree; HeldReconcileBooks reads once, through a ledger the caller supplies. Postings are
 * fetched through a function in both cases, so what stands behind it must stay alive.
 */
#include "reconcile/reconcile_books.h"

#include <memory>
#include <optional>

#include "bankstatement/imported_lines.h"
#include "bankstatement/statement_files.h"
#include "nominal/ledger_snapshot.h"
#include "nominal/month_end_record.h"

namespace books {
namespace {

// The file number the account file is held open under for the read.
constexpr int kReadFile = 1;
// Reads of the two texts that keep changing under the snapshot before it
// is given up as busy.
constexpr int kMostSnapshotTries = 5;

struct Texts {
  std::string seen;
  float month_end = 0;
  bool operator==(const Texts&) const = default;
};

Outcome<Texts> ReadTexts(Context& context) {
  FileSystem& disk = context.platform.disk;
  Texts texts;
  const std::string path = SeenFilePath(context.session);
  // A missing file is no failure and leaves the text empty; a file that is there but cannot be
  // read refuses the whole read.
  if (disk.Probe(path).kind != FileKind::kMissing) {
    const Outcome<std::string> seen = ReadNamedFile(disk, path);
    if (!seen.ok()) return RefusedWith(seen.reason());
    texts.seen = seen.value();
  }
  const Outcome<float> month_end = ReadLastMonthEnd(disk, context.session);
  if (!month_end.ok()) return RefusedWith(month_end.reason());
  texts.month_end = month_end.value();
  return texts;
}

}  // namespace

std::string SeenFilePath(const SessionContext& session) {
  return session.nominal_path + kImportedLinesFile;
}

ReconcileBooksRead ReadReconcileBooks(Context& context,
                                      std::chrono::milliseconds patience) {
  ReconcileBooksRead read;
  for (int tries = 0; tries < kMostSnapshotTries; ++tries) {
    const Outcome<Texts> before = ReadTexts(context);
    if (!before.ok()) {
      read.reason = before.reason();
      return read;
    }
    // Each try is given the full patience, so the waits of several tries can add up.
    LedgerSnapshotRead snapshot = ReadLedgerSnapshot(
        context.platform.files, kReadFile, context.session, patience);
    if (!snapshot.ok) {
      read.busy = snapshot.busy;
      read.reason = snapshot.reason;
      return read;
    }
    const Outcome<Texts> after = ReadTexts(context);
    if (!after.ok()) {
      read.reason = after.reason();
      return read;
    }
    // A change between the two reads may not match the snapshot, so all three are thrown away and
    // read again.
    if (!(before.value() == after.value())) continue;
    auto image =
        std::make_shared<LedgerImage>(std::move(snapshot.snapshot.image));
    read.books.accounts = image->accounts;
    read.books.last_record = image->control.last_record;
    // The function shares ownership of the image, which lives as long as a copy of the function
    // does. Records count from 1: record 1 is postings[0], while 0 or a number past the end gives
    // an empty Posting.
    read.books.posting = [image](int record) {
      return record >= 1 &&
                     static_cast<std::size_t>(record) <= image->postings.size()
                 ? image->postings[record - 1]
                 : Posting{};
    };
    read.books.seen = after.value().seen;
    read.books.last_month_end = after.value().month_end;
    read.ok = true;
    return read;
  }
  read.busy = true;
  read.reason =
      "the bank statements and the ledger kept changing while they were read";
  return read;
}

Outcome<ReconcileBooks> HeldReconcileBooks(Context& context,
                                           NominalLedger& ledger) {
  const Outcome<Texts> texts = ReadTexts(context);
  if (!texts.ok()) return RefusedWith(texts.reason());
  ReconcileBooks books;
  for (int n = 1; n <= context.session.account_count; ++n)
    books.accounts.push_back(ledger.ReadAccount(n));
  books.last_record = ledger.LastRecord();
  // The ledger is held by reference and read at each call, so it must outlive the returned books.
  books.posting = [&ledger](int record) { return ledger.ReadPosting(record); };
  books.seen = texts.value().seen;
  books.last_month_end = texts.value().month_end;
  return books;
}

}  // namespace books
