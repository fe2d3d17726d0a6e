/*
 * Gives imported statement lines a fingerprint and keeps the text that records which ones are
 * known. LineFingerprints joins account, date, pence, wording and a count with |s, and
 * SplitFingerprint takes them apart again. ImportedLinesText and ReconciliationMarksText return
 * the old text with lines added, each a letter, a tab and a key. ReadImportedLines gathers just
 * the fingerprints from that text, while ReadSeenMarks checks and sorts the reconciliation's lines
 * too. The order of lines matters, as an O line belongs to the C line of its account before it.
 */
#include "bankstatement/imported_lines.h"

#include <cctype>
#include <unordered_map>

namespace books {
namespace {

// Capitals, blanks squeezed, and none of the characters that part the
// fingerprint or its line.
std::string Normalised(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '|') {
      // A blank is only noted here and written before the next character, so leading and trailing
      // ones vanish: " Card|  payment " gives CARD PAYMENT.
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return out;
}

// ReadSeenMarks tells lines apart by these letters, so changing one would make text already kept
// unreadable or misread.
char KindLetter(SeenLine kind) {
  switch (kind) {
    case SeenLine::kTakenOut:
      return 'T';
    case SeenLine::kReconciled:
      return 'R';
    case SeenLine::kPosted:
      break;
  }
  return 'P';
}

// The parts of `text` between '|'s.
std::vector<std::string> Parts(const std::string& text) {
  // Empty parts are kept and n bars give n + 1 parts, so callers can find a stray | by the count.
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = text.find('|', start);
    parts.push_back(text.substr(
        start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return parts;
    start = bar + 1;
  }
}

// A whole number of at most 15 digits, with a '-' before it when `signed_`.
Outcome<std::int64_t> Whole(const std::string& text, bool signed_) {
  std::size_t start = signed_ && !text.empty() && text[0] == '-' ? 1 : 0;
  // Fifteen digits stay far inside 64 bits, so the loop can't overflow. A lone - has no digits
  // after start and is refused as well.
  if (text.size() == start || text.size() - start > 15)
    return RefusedWith("\"" + text + "\" is not a whole number");
  std::int64_t value = 0;
  for (std::size_t i = start; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9')
      return RefusedWith("\"" + text + "\" is not a whole number");
    value = value * 10 + (text[i] - '0');
  }
  return start == 1 ? -value : value;
}

Outcome<StatementDate> IsoDate(const std::string& text) {
  // The shape is tested first to hold keys to one spelling of a date, as they are compared as
  // text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-')
    return RefusedWith("\"" + text + "\" is not a date YYYY-MM-DD");
  return ParseStatementDate(text, "");
}

Outcome<int> AccountNumber(const std::string& text) {
  const Outcome<std::int64_t> number = Whole(text, false);
  if (!number.ok() || number.value() < 1 || number.value() > 99999)
    return RefusedWith("\"" + text + "\" is not an account number");
  return static_cast<int>(number.value());
}

std::string Iso(const StatementDate& date) { return date.Iso(); }

}  // namespace

// The count keeps equal lines of one statement apart: two payments of 250 pence on the same day
// with the code CARD 12 give 1200|2024-03-05|-250|R:CARD 12|1 and the same ending in |2. It
// follows the order of the lines, so the same lines read again in the same order get the same
// fingerprints.
std::vector<std::string> LineFingerprints(
    const std::vector<ImportLine>& lines) {
  std::vector<std::string> fingerprints;
  fingerprints.reserve(lines.size());
  // How many lines of this statement have had each key so far.
  std::unordered_map<std::string, int> seen;
  seen.reserve(lines.size());
  for (const ImportLine& line : lines) {
    const StatementLine& source = line.source;
    // Money in debits the bank's account and money out credits it, so the sign says which side of
    // the line is the bank.
    const int bank =
        source.pence > 0 ? line.debit_account : line.credit_account;
    // The letter keeps a code from matching a description with the same text.
    const std::string what = source.code.empty()
                                 ? "D:" + Normalised(source.description)
                                 : "R:" + Normalised(source.code);
    const std::string key = std::to_string(bank) + "|" + source.date.Iso() +
                            "|" + std::to_string(source.pence) + "|" + what;
    fingerprints.push_back(key + "|" + std::to_string(++seen[key]));
  }
  return fingerprints;
}

// Undoes LineFingerprints, which works because Normalised turns a | in the wording into a blank.
// The R: or D: stays on what; the count is checked but not handed on.
Outcome<FingerprintParts> SplitFingerprint(const std::string& fingerprint) {
  const std::vector<std::string> parts = Parts(fingerprint);
  if (parts.size() != 5)
    return RefusedWith("a fingerprint has five parts between |s");
  FingerprintParts split;
  const Outcome<int> account = AccountNumber(parts[0]);
  if (!account.ok()) return RefusedWith(account.reason());
  const Outcome<StatementDate> date = IsoDate(parts[1]);
  if (!date.ok()) return RefusedWith(date.reason());
  const Outcome<std::int64_t> pence = Whole(parts[2], true);
  if (!pence.ok()) return RefusedWith(pence.reason());
  if (parts[3].size() < 2 || (parts[3][0] != 'R' && parts[3][0] != 'D') ||
      parts[3][1] != ':')
    return RefusedWith("\"" + parts[3] + "\" is neither R: nor D: text");
  const Outcome<std::int64_t> count = Whole(parts[4], false);
  if (!count.ok() || count.value() < 1)
    return RefusedWith("\"" + parts[4] + "\" is not a count from 1");
  split.account = account.value();
  split.date = date.value();
  split.pence = pence.value();
  split.what = parts[3];
  return split;
}

std::string LedgerReference(const std::string& text) {
  std::string out;
  // Unlike Normalised, this keeps small letters and inner blanks. The cast matters: a byte above
  // 127 may be a negative char and would pass for a control character.
  for (char c : text)
    out += (c == '|' || static_cast<unsigned char>(c) < 0x20) ? ' ' : c;
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The reference is cleaned on the way out, so that a | in it can't upset the five parts
// ParseLedgerItem expects: INV|12 is written as INV 12.
std::string LedgerItem::Key() const {
  return std::to_string(account) + "|" + Iso(date) + "|" +
         std::to_string(pence) + "|" + LedgerReference(reference) + "|" +
         std::to_string(count);
}

Outcome<LedgerItem> ParseLedgerItem(const std::string& key) {
  const std::vector<std::string> parts = Parts(key);
  if (parts.size() != 5)
    return RefusedWith("a ledger posting has five parts between |s");
  LedgerItem item;
  const Outcome<int> account = AccountNumber(parts[0]);
  if (!account.ok()) return RefusedWith(account.reason());
  const Outcome<StatementDate> date = IsoDate(parts[1]);
  if (!date.ok()) return RefusedWith(date.reason());
  const Outcome<std::int64_t> pence = Whole(parts[2], true);
  if (!pence.ok()) return RefusedWith(pence.reason());
  const Outcome<std::int64_t> count = Whole(parts[4], false);
  // The upper limit keeps the cast to int below in range.
  if (!count.ok() || count.value() < 1 || count.value() > 99999)
    return RefusedWith("\"" + parts[4] + "\" is not a count from 1");
  item.account = account.value();
  item.date = date.value();
  item.pence = pence.value();
  item.reference = parts[3];
  item.count = static_cast<int>(count.value());
  return item;
}

Outcome<SeenMarks> ReadSeenMarks(const std::string& text,
                                 const std::string& file) {
  SeenMarks marks;
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    const std::size_t end = text.find('\n', start);
    const std::string where = file + " line " + std::to_string(number);
    // A last line without its end may hold only part of a key, so it is refused rather than taken
    // as a shorter one.
    if (end == std::string::npos)
      return RefusedWith(where + " is cut short (a line end is missing)");
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line.size() < 3 || line[1] != '\t' ||
        line.find('\t', 2) != std::string::npos)
      return RefusedWith(where + " is not a line of imported statement lines");
    const std::string rest = line.substr(2);
    const char kind = line[0];
    if (kind == 'P' || kind == 'T' || kind == 'R') {
      // Taken apart by the reconciliation, so checked here.
      const Outcome<FingerprintParts> parts = SplitFingerprint(rest);
      if (!parts.ok()) return RefusedWith(where + ": " + parts.reason());
      (kind == 'P'   ? marks.posted
       : kind == 'T' ? marks.taken_out
                     : marks.reconciled)
          .insert(rest);
    } else if (kind == 'L' || kind == 'O') {
      const Outcome<LedgerItem> item = ParseLedgerItem(rest);
      if (!item.ok()) return RefusedWith(where + ": " + item.reason());
      if (kind == 'L') {
        marks.settled.insert(rest);
        continue;
      }
      // An O line names its account but not its reconciliation, so it goes to the latest C line of
      // that account above it.
      const auto last = marks.last.find(item.value().account);
      if (last == marks.last.end())
        return RefusedWith(where +
                           ": an outstanding posting before any "
                           "reconciliation of its account");
      last->second.outstanding.push_back(item.value());
    } else if (kind == 'C') {
      const std::vector<std::string> parts = Parts(rest);
      if (parts.size() != 3)
        return RefusedWith(where + ": a reconciliation has three parts");
      const Outcome<int> account = AccountNumber(parts[0]);
      const Outcome<StatementDate> date = IsoDate(parts[1]);
      const Outcome<std::int64_t> pence = Whole(parts[2], true);
      if (!account.ok() || !date.ok() || !pence.ok())
        return RefusedWith(where + ": " + account.reason() + date.reason() +
                           pence.reason());
      // Replaces the account's earlier reconciliation together with its outstanding postings, so
      // only the last one remains at the end.
      marks.last[account.value()] = {date.value(), pence.value(), {}};
    } else {
      return RefusedWith(where + " is not a line of imported statement lines");
    }
  }
  return marks;
}

Outcome<std::set<std::string>> ReadImportedLines(const std::string& text,
                                                 const std::string& file) {
  // As lenient as the import has always been with its own lines: any text
  // after P is a fingerprint not to post again. The reconciliation's lines
  // are only passed over here; ReadSeenMarks checks them.
  std::set<std::string> known;
  std::size_t start = 0;
  for (int number = 1; start < text.size(); ++number) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      return RefusedWith(file + " line " + std::to_string(number) +
                         " is cut short (a line end is missing)");
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line[0] == '#') continue;
    if (line.size() < 3 ||
        std::string("PTRLOC").find(line[0]) == std::string::npos ||
        line[1] != '\t' || line.find('\t', 2) != std::string::npos)
      return RefusedWith(file + " line " + std::to_string(number) +
                         " is not a line of imported statement lines");
    // Lines taken out or reconciled count as known just as posted ones do.
    if (line[0] == 'P' || line[0] == 'T' || line[0] == 'R')
      known.insert(line.substr(2));
  }
  return known;
}

std::string ImportedLinesText(const std::string& text,
                              const std::vector<std::string>& fingerprints,
                              SeenLine kind) {
  // New lines go straight after the old text, which therefore has to finish with a line end; the
  // heading is put only where there was no text.
  std::string out = text.empty() ? std::string(kImportedLinesHeading) : text;
  for (const std::string& fingerprint : fingerprints)
    out += std::string(1, KindLetter(kind)) + "\t" + fingerprint + "\n";
  return out;
}

std::string ReconciliationMarksText(const std::string& text,
                                    const ReconciliationMarks& marks) {
  std::string out =
      ImportedLinesText(text, marks.reconciled, SeenLine::kReconciled);
  for (const LedgerItem& item : marks.settled) out += "L\t" + item.Key() + "\n";
  // Has to come before the O lines: ReadSeenMarks would otherwise refuse them, or give them to an
  // older reconciliation that this line then replaces.
  out += "C\t" + std::to_string(marks.account) + "|" + Iso(marks.date) + "|" +
         std::to_string(marks.closing_pence) + "\n";
  for (const LedgerItem& item : marks.outstanding)
    out += "O\t" + item.Key() + "\n";
  return out;
}

}  // namespace books
