/*
 * Turns an extracted ledger into the text of a plain-text journal, working in whole pence so that
 * sums are exact. JournalText first has BeyondMoney accept the amounts, then writes the heading,
 * the declarations, the opening transaction and one transaction per posted line into a shared
 * ExportText. AppendOpening and AppendLine both add to its text and warnings, and both close a
 * transaction that does not sum to zero with a leg on the kOutOfBalance account. Names and
 * references pass through JournalAccountName and JournalReference, which replace characters that
 * have a meaning of their own in a journal.
 */
#include "export/journal_format.h"

#include <cstdio>
#include <map>

#include "export/export_text.h"
#include "export/journal_declarations.h"
#include "export/posted_lines.h"

namespace books {
namespace {

constexpr char kOutOfBalance[] = "OUT OF BALANCE";
constexpr std::size_t kAmountEnd = 56;  // column where amounts end

// Lays out one leg without its newline, so that AppendLine can still add a date comment to it.
std::string PostingLine(const std::string& account, std::int64_t pence,
                        const std::string& commodity) {
  std::string line = "    " + account;
  const std::string amount =
      PenceText(pence) + (commodity.empty() ? "" : " " + commodity);
  // The amount ends at column 56 where it fits: "    046 BANK CURRENT ACCOUNT" is 28 characters
  // and "1500.00" is 7, so the pad is 56 - 28 - 7 = 21. A longer line still gets two blanks,
  // because the journal tools take a single blank as part of the account name and need two to see
  // where the amount starts.
  const std::size_t pad = line.size() + 2 + amount.size() < kAmountEnd
                              ? kAmountEnd - line.size() - amount.size()
                              : 2;
  return line + std::string(pad, ' ') + amount;
}

std::string Replaced(std::string text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

// Control characters would end or split a line of the journal.
std::string Printable(std::string text) {
  for (char& c : text) {
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise be negative,
    // fall below 0x20 and be blanked.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  return text;
}

// Joins the legs' references in leg order, leaving out empty ones and repeats. Legs with INV001,
// INV001, none and INV002 give "INV001 / INV002". Repeats are judged after JournalReference has
// replaced characters, so the comparison is of what the reader will see.
std::string Description(const PostedLine& line) {
  std::vector<std::string> references;
  for (const ExtractedPosting* leg : line.legs) {
    const std::string reference = JournalReference(leg->reference);
    if (reference.empty()) continue;
    bool seen = false;
    for (const std::string& r : references) seen = seen || r == reference;
    if (!seen) references.push_back(reference);
  }
  std::string description;
  for (const std::string& r : references)
    description += (description.empty() ? "" : " / ") + r;
  return description;
}

void AddWarning(ExportText& out, std::int64_t imbalance,
                const std::string& what) {
  out.warnings.push_back(what + " do not balance: " + PenceText(imbalance) +
                         " is set against \"" + kOutOfBalance + "\"");
}

void AppendOpening(const LedgerExtract& ledger, const std::string& date,
                   const std::string& commodity, ExportText& out) {
  std::string postings;
  std::int64_t total = 0;
  for (const ExtractedAccount& account : ledger.accounts) {
    const std::int64_t pence = Pence(account.brought_forward);
    // Accounts at zero get no leg, and when none is left the opening transaction is dropped
    // altogether.
    if (pence == 0) continue;
    total += pence;
    postings += PostingLine(JournalAccountName(account.number, account.name),
                            pence, commodity) +
                "\n";
  }
  if (postings.empty()) return;
  // The balancing leg is the total negated: balances of 150000 and -149000 pence leave 1000, so
  // -1000 is posted to kOutOfBalance and the transaction sums to zero.
  if (total != 0) {
    postings += PostingLine(kOutOfBalance, -total, commodity) + "\n";
    AddWarning(out, total, "the balances brought forward");
  }
  out.text += "\n" + date + " Brought forward\n" + postings;
}

// Builds the transaction in a local string and adds it to `out` at the end, so a refused line
// leaves no half transaction behind. The line must have at least one leg, and each leg's account
// must be in `names`, as names.at throws for one that is not.
Outcome<void> AppendLine(const PostedLine& line,
                         const std::map<int, std::string>& names,
                         const std::string& commodity, ExportText& out) {
  const ExtractedPosting& first = *line.legs.front();
  const std::optional<std::string> date = IsoDate(first.date);
  std::string text =
      "\n" + date.value_or("") + " (" + std::to_string(first.record) + ")";
  const std::string description = Description(line);
  if (!description.empty()) text += " " + description;
  text += "\n";
  for (const ExtractedPosting* leg : line.legs) {
    const std::optional<std::string> leg_date = IsoDate(leg->date);
    if (!leg_date)
      return RefusedWith("posting record " + std::to_string(leg->record) +
                         " has no valid date");
    text += PostingLine(names.at(leg->account), Pence(leg->amount), commodity);
    if (*leg_date != *date) text += "  ; [" + *leg_date + "]";
    text += "\n";
  }
  if (line.imbalance != 0) {
    text += PostingLine(kOutOfBalance, -line.imbalance, commodity) + "\n";
    AddWarning(out, line.imbalance,
               "the postings from record " + std::to_string(first.record));
  }
  out.text += text;
  return {};
}

// The earliest posting date, so that the opening comes first in date order
// too; the export date when there are no postings.
std::string OpeningDate(const LedgerExtract& ledger,
                        const std::string& export_date) {
  // ISO dates compare as text in calendar order, so no conversion is needed. Dates that do not
  // convert are passed over here; AppendLine refuses the line that holds one.
  std::string earliest;
  for (const ExtractedPosting& posting : ledger.postings) {
    const std::optional<std::string> date = IsoDate(posting.date);
    if (date && (earliest.empty() || *date < earliest)) earliest = *date;
  }
  return earliest.empty() ? export_date : earliest;
}

}  // namespace

std::string JournalAccountName(int number, const std::string& stored_name) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  // Control characters become blanks before the blanks are reduced to single ones. The other way
  // round, a pair of them could leave two blanks inside the name, and the tools would end the
  // account name there.
  const std::string name =
      SingleBlanks(Printable(Replaced(StoredText(stored_name), ':', '-')));
  return name.empty() ? digits : std::string(digits) + " " + name;
}

std::string JournalReference(const std::string& stored_reference) {
  return Printable(
      Replaced(Replaced(StoredText(stored_reference), ';', ','), '|', '/'));
}

Outcome<ExportText> JournalText(const LedgerExtract& ledger,
                                const JournalHeading& heading,
                                const JournalDeclared& declared) {
  // This must come before any amount is turned into pence or summed, since the later steps add
  // 64-bit values without testing for overflow.
  if (const std::string beyond = BeyondMoney(ledger); !beyond.empty())
    return RefusedWith(beyond);
  ExportText out;
  out.text = "; " + Printable(heading.company_name) +
             ": the nominal ledger, exported on " + heading.export_date +
             ".\n; The balances brought forward at the last month end, then "
             "every posting\n; since; the code in brackets is the posting's "
             "record number.\n";
  out.text += JournalDeclarations(ledger, declared);
  AppendOpening(ledger, OpeningDate(ledger, heading.export_date),
                declared.commodity, out);
  // The names are made once and looked up for each leg, so postings use the same spelling as the
  // opening balances.
  std::map<int, std::string> names;
  for (const ExtractedAccount& account : ledger.accounts)
    names[account.number] = JournalAccountName(account.number, account.name);
  for (const PostedLine& line : PostedLines(ledger.postings)) {
    const Outcome<void> appended =
        AppendLine(line, names, declared.commodity, out);
    if (!appended.ok()) return RefusedWith(appended.reason());
  }
  return out;
}

}  // namespace books
