/*
 * Sets a statement against the ledger and sorts what differs into open lines, open postings and
 * pairs. Reconcile first sorts the statement's lines by their marks, then takes the ledger balance
 * back to the last statement date, numbers the postings and drops those that were imported or
 * settled. Postings carried from the previous reconciliation join the rest, and PairTakenOut runs
 * last because it needs both lists complete. The methods of the result then work from those lists:
 * Explained adds them up, MarkRefusal says whether the outcome may be recorded, and Marks gathers
 * what to record.
 */
#include "bankstatement/reconciliation.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <set>
#include <utility>

namespace books {
namespace {

// Days since an epoch, for how far apart two dates are.
long DayNumber(const StatementDate& date) {
  // Years are counted from March, so that a leap day falls at the end of its year; January and
  // February belong to the year before.
  const int y = date.year - (date.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = (date.month + 9) % 12;
  // For 1 April mp is 1, and (153 + 2) / 5 + 1 - 1 = 31, the days of March gone by.
  const int doy = (153 * mp + 2) / 5 + date.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097L + doe;
}

std::string Upper(const std::string& text) {
  std::string out;
  for (char c : text)
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The posting reference an imported line was given, as far as its
// fingerprint keeps it: the start of its reference or description, in
// capitals (PostingReference's choice of characters).
std::string ReferenceOfFingerprint(const std::string& what) {
  // Only one of the two fields is filled, by the letter in front, so that PostingReference chooses
  // as it did at the import: "R:CHQ000123" gives "CHQ000".
  StatementLine line;
  (what[0] == 'R' ? line.code : line.description) = what.substr(2);
  if (line.code.empty() && line.description.empty()) return "";
  return Upper(PostingReference(line));
}

// One imported line of a given day and amount; `used` lets it account for one posting at most.
struct Imported {
  std::string reference;
  bool used = false;
};

// The account's postings the import made, found by date and amount (by
// the reference first, where two alike differ in it) and taken out of
// `items`; what is left was typed.
void TakeOutImported(int account, const std::set<std::string>& posted,
                     std::vector<LedgerItem>& items) {
  // The amount keeps its sign, so a receipt and a payment of the same size on one day stay apart.
  std::map<std::pair<long, std::int64_t>, std::vector<Imported>> by_day;
  for (const std::string& fingerprint : posted) {
    const Outcome<FingerprintParts> parts = SplitFingerprint(fingerprint);
    if (!parts.ok() || parts.value().account != account) continue;
    by_day[{DayNumber(parts.value().date), parts.value().pence}].push_back(
        {ReferenceOfFingerprint(parts.value().what)});
  }
  std::vector<bool> imported(items.size(), false);
  // The first pass takes only equal references, the second whatever is still free on that day and
  // amount. With one fingerprint CHQ12 and two postings of 5000 pence, RENT and then CHQ12, a
  // single pass that ignored references would take RENT and leave the imported one as typed.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (imported[i]) continue;
      const auto found =
          by_day.find({DayNumber(items[i].date), items[i].pence});
      if (found == by_day.end()) continue;
      const std::string reference = Upper(items[i].reference);
      for (Imported& candidate : found->second) {
        if (candidate.used) continue;
        if (pass == 0 && candidate.reference != reference) continue;
        candidate.used = true;
        imported[i] = true;
        break;
      }
    }
  }
  std::vector<LedgerItem> typed;
  // The order of the ledger is kept, which MarkedAlready depends on when it compares outstanding
  // items one by one.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!imported[i]) typed.push_back(std::move(items[i]));
  items = std::move(typed);
}

// Each line taken out at the review paired with the typed posting of the
// same amount nearest to it in date, which stands for it in the ledger.
void PairTakenOut(Reconciliation& result) {
  std::vector<OpenLine> lines;
  for (OpenLine& line : result.not_in_ledger) {
    if (!line.taken_out) {
      lines.push_back(std::move(line));
      continue;
    }
    // The size of the list stands for "none found". There is no limit on how far apart the dates
    // may be, and on a tie the posting earlier in the list wins.
    std::size_t best = result.not_on_statement.size();
    long nearest = 0;
    for (std::size_t p = 0; p < result.not_on_statement.size(); ++p) {
      const LedgerItem& item = result.not_on_statement[p].item;
      if (item.pence != line.pence) continue;
      const long apart = std::labs(DayNumber(item.date) - DayNumber(line.date));
      if (best == result.not_on_statement.size() || apart < nearest) {
        best = p;
        nearest = apart;
      }
    }
    if (best == result.not_on_statement.size()) {
      lines.push_back(std::move(line));
      continue;
    }
    result.paired.push_back(
        {std::move(result.not_on_statement[best]), std::move(line)});
    // The posting leaves the open list, so a second line of the same amount has to find another.
    result.not_on_statement.erase(result.not_on_statement.begin() +
                                  static_cast<long>(best));
  }
  result.not_in_ledger = std::move(lines);
}

}  // namespace

StatementDate LedgerDate(int date_number) {
  // 240307 gives 24, 3 and 7, so 2024-03-07; a year part of 50 gives 1950.
  const int yy = date_number / 10000;
  return {yy < 50 ? 2000 + yy : 1900 + yy, date_number / 100 % 100,
          date_number % 100};
}

std::int64_t Reconciliation::Explained() const {
  // A receipt of 500 missing from the ledger adds 500, and a cheque of -2000 the bank has not
  // shown adds 2000: the bank should stand 2500 above the ledger.
  std::int64_t explained = 0;
  for (const OpenLine& line : not_in_ledger) explained += line.pence;
  for (const OpenPosting& posting : not_on_statement)
    explained -= posting.item.pence;
  for (const PairedEntry& pair : paired)
    explained += pair.line.pence - pair.posting.item.pence;
  return explained;
}

std::string Reconciliation::MarkRefusal() const {
  if (!Agrees()) return "the statement does not agree with the ledger";
  // A line taken out at the review that found no posting to pair with is still in this list and
  // holds up the marking too. Open postings do not, since Marks records them as outstanding.
  if (!not_in_ledger.empty())
    return std::to_string(not_in_ledger.size()) +
           (not_in_ledger.size() == 1 ? " statement line is"
                                      : " statement lines are") +
           " not in the ledger: import them (taking out at the review those "
           "a typed posting stands for) and reconcile again";
  return "";
}

ReconciliationMarks Reconciliation::Marks() const {
  // Nothing here tests whether the figures agree; MarkRefusal has to be asked first.
  ReconciliationMarks marks;
  marks.account = account;
  marks.date = last_date;
  marks.closing_pence = closing_pence;
  marks.reconciled = imported_fingerprints;
  for (const PairedEntry& pair : paired) {
    marks.reconciled.push_back(pair.line.fingerprint);
    marks.settled.push_back(pair.posting.item);
  }
  for (const OpenPosting& posting : not_on_statement)
    marks.outstanding.push_back(posting.item);
  return marks;
}

bool Reconciliation::MarkedAlready() const {
  // Once a statement is marked, its imported and paired lines count as settled before, so any left
  // in these two lists are news to record.
  if (!previous || !imported_fingerprints.empty() || !paired.empty() ||
      previous->date != last_date || previous->closing_pence != closing_pence ||
      previous->outstanding.size() != not_on_statement.size())
    return false;
  for (std::size_t i = 0; i < not_on_statement.size(); ++i)
    if (previous->outstanding[i].Key() != not_on_statement[i].item.Key())
      return false;
  return true;
}

Reconciliation Reconcile(const ReconciliationInput& input) {
  Reconciliation result;
  result.account = input.account;
  result.closing_pence = input.closing_pence;
  if (!input.lines.empty()) {
    result.first_date = input.lines.front().source.date;
    result.last_date = input.lines.back().source.date;
  }
  const SeenMarks& marks = input.marks;
  const auto last = marks.last.find(input.account);
  if (last != marks.last.end()) result.previous = last->second;

  for (std::size_t i = 0; i < input.lines.size(); ++i) {
    // Fingerprints are matched to lines by position, so the input must hold one for each line in
    // the same order.
    const std::string& fingerprint = input.fingerprints[i];
    const StatementLine& source = input.lines[i].source;
    // Tested before `posted`, so that a fingerprint held in both sets counts as settled and is not
    // recorded again.
    if (marks.reconciled.count(fingerprint) != 0) {
      ++result.settled_before;
    } else if (marks.posted.count(fingerprint) != 0) {
      ++result.imported;
      result.imported_fingerprints.push_back(fingerprint);
    } else {
      result.not_in_ledger.push_back(
          {source.line, source.date, source.description, source.pence,
           fingerprint, marks.taken_out.count(fingerprint) != 0});
    }
  }

  // The balance on the last date: the postings dated after it taken off.
  const long last_day = DayNumber(result.last_date);
  result.ledger_pence = input.balance_pence;
  std::vector<LedgerItem> items;
  std::map<std::string, int> alike;
  std::set<std::string> keys;
  for (const BankPosting& posting : input.postings) {
    LedgerItem item{input.account, LedgerDate(posting.date_number),
                    posting.pence, LedgerReference(posting.reference), 1};
    // The key is built while the count is still 1, so postings alike share one counter; the third
    // of them gets 3. Counting comes before any posting is dropped, or the keys would shift
    // between runs and miss the settled marks.
    item.count = ++alike[item.Key()];
    keys.insert(item.Key());
    if (DayNumber(item.date) > last_day) result.ledger_pence -= item.pence;
    items.push_back(std::move(item));
  }
  TakeOutImported(input.account, marks.posted, items);
  for (LedgerItem& item : items) {
    // These were taken off ledger_pence above, so listing them would make Explained count them
    // wrongly.
    if (DayNumber(item.date) > last_day) continue;
    if (marks.settled.count(item.Key()) != 0) continue;
    result.not_on_statement.push_back({std::move(item), false});
  }
  if (result.previous) {
    for (const LedgerItem& item : result.previous->outstanding) {
      // An item still among the postings was dealt with above, and a settled one has since been
      // paired with a statement line; adding either would count it twice or reopen it.
      if (keys.count(item.Key()) != 0 || marks.settled.count(item.Key()) != 0)
        continue;
      if (DayNumber(item.date) > last_day) continue;
      result.not_on_statement.push_back({item, true});
    }
  }
  PairTakenOut(result);
  return result;
}

}  // namespace books
