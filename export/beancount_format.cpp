/*
 * Writes a ledger extract as Beancount text, with every leg in whole pence until it is printed.
 * BeancountText opens the accounts, gathers the balances brought forward into one transaction and
 * then turns each posted line into another. The account names are built once, at opening, and
 * looked up again for each posting, so both always agree. Beancount demands that a transaction
 * sums to zero, so each sum that does not is offset on one extra equity account and reported as a
 * warning.
 */
#include "export/beancount_format.h"

#include <cstdio>
#include <map>

#include "export/export_text.h"
#include "export/journal_declarations.h"
#include "export/posted_lines.h"

namespace books {
namespace {

constexpr char kOutOfBalance[] = "Equity:OUT-OF-BALANCE";
constexpr std::size_t kAmountEnd = 60;  // column where amounts end

// Explicit ASCII ranges keep this free of the locale: the bytes of a UTF-8 letter such as an
// accented e are not plain, and so become part of a "-".
bool Plain(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= '0' && c <= '9');
}

// A Beancount string: quotes and backslashes escaped, on one line.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    // Without the cast, UTF-8 bytes of 0x80 and above would be negative where char is signed, and
    // would be blanked as control codes.
    quoted += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return quoted + "\"";
}

// Pads so that the amount ends at column 60. For Assets:046-BANK-CURRENT-ACCOUNT and 120.00 GBP,
// the line has 33 characters and the amount 10, so 17 blanks go between. When they would not fit
// with two blanks to spare, the amount runs past the column, as Beancount needs at least two
// blanks or so to keep the fields readable and apart.
std::string PostingLine(const std::string& account, std::int64_t pence,
                        const std::string& commodity) {
  const std::string line = "  " + account;
  const std::string amount = PenceText(pence) + " " + commodity;
  const std::size_t pad = line.size() + 2 + amount.size() < kAmountEnd
                              ? kAmountEnd - line.size() - amount.size()
                              : 2;
  return line + std::string(pad, ' ') + amount + "\n";
}

// Joins the references of a line's legs in leg order, each once and blank ones left out: INV001,
// INV001, INV002 gives "INV001 / INV002". With no reference at all the result is empty, and the
// transaction gets an empty description.
std::string Description(const PostedLine& line) {
  std::string description;
  std::vector<std::string> seen;
  for (const ExtractedPosting* leg : line.legs) {
    const std::string reference = JournalReference(leg->reference);
    if (reference.empty()) continue;
    bool again = false;
    for (const std::string& r : seen) again = again || r == reference;
    if (again) continue;
    seen.push_back(reference);
    description += (description.empty() ? "" : " / ") + reference;
  }
  return description;
}

// Takes the imbalance as found, not the offsetting amount: the posting to the balancing account
// has the opposite sign.
std::string Warning(std::int64_t imbalance, const std::string& what) {
  return what + " do not balance: " + PenceText(imbalance) +
         " is set against \"" + kOutOfBalance + "\"";
}

// ISO dates have a fixed width, so comparing them as text compares them as dates. Postings with an
// invalid date are passed over here; BeancountText refuses them when it reaches their line. The
// export date serves when no posting gives a date.
std::string OpeningDate(const LedgerExtract& ledger,
                        const std::string& export_date) {
  std::string earliest;
  for (const ExtractedPosting& posting : ledger.postings) {
    const std::optional<std::string> date = IsoDate(posting.date);
    if (date && (earliest.empty() || *date < earliest)) earliest = *date;
  }
  return earliest.empty() ? export_date : earliest;
}

// A number of 0 turns into a huge unsigned index, so it falls to kAsset like a number past the end
// of the list.
AccountType TypeOf(const JournalDeclared& declared, int number) {
  const std::size_t index = static_cast<std::size_t>(number - 1);
  return index < declared.account_types.size() ? declared.account_types[index]
                                               : AccountType::kAsset;
}

}  // namespace

std::string BeancountAccountName(int number, const std::string& stored_name,
                                 AccountType type) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  std::string name = std::string(BeancountRoot(type)) + ":" + digits;
  // Starting with a gap puts the "-" between number and name. Since the "-" is written only ahead
  // of a plain character, "SALES - GOODS" gives "-SALES-GOODS", trailing signs add nothing, and a
  // name without plain characters leaves just the number.
  bool gap = true;  // a "-" is owed before the next plain character
  for (char c : StoredText(stored_name)) {
    if (!Plain(c)) {
      gap = true;
      continue;
    }
    if (gap) name += '-';
    name += c;
    gap = false;
  }
  return name;
}

Outcome<ExportText> BeancountText(const LedgerExtract& ledger,
                                  const JournalHeading& heading,
                                  const JournalDeclared& declared) {
  // Refused as the journal refuses it: a number that is not the books'
  // is never written.
  if (const std::string beyond = BeyondMoney(ledger); !beyond.empty())
    return RefusedWith(beyond);
  ExportText out;
  const std::string commodity =
      declared.commodity.empty() ? kBooksCommodity : declared.commodity;
  // One date serves all the openings: Beancount rejects a posting dated before its account opens,
  // so it must be no later than the earliest posting.
  const std::string opened = OpeningDate(ledger, heading.export_date);
  out.text = "; " + heading.company_name +
             ": the nominal ledger, exported on " + heading.export_date +
             ".\noption \"title\" " + Quoted(heading.company_name) +
             "\noption \"operating_currency\" \"" + commodity + "\"\n\n";
  // Filled for the accounts of the extract; the postings look their names up with at(), so each
  // leg must belong to one of these accounts.
  std::map<int, std::string> names;
  for (const ExtractedAccount& account : ledger.accounts) {
    names[account.number] = BeancountAccountName(
        account.number, account.name, TypeOf(declared, account.number));
    out.text +=
        opened + " open " + names[account.number] + " " + commodity + "\n";
  }
  // Opened even if it stays unused, because whether anything is out of balance is found only
  // further down.
  out.text += opened + " open " + kOutOfBalance + " " + commodity + "\n";

  // Collected apart from the output, so that the "Brought forward" heading is written only when
  // some balance is not zero.
  std::string opening;
  std::int64_t total = 0;
  for (const ExtractedAccount& account : ledger.accounts) {
    const std::int64_t pence = Pence(account.brought_forward);
    if (pence == 0) continue;
    total += pence;
    opening += PostingLine(names[account.number], pence, commodity);
  }
  // Balances of 1500.00 and -1499.00 give a total of 100 pence, so -1.00 goes to the balancing
  // account. Summing whole pence keeps this test exact.
  if (total != 0) {
    opening += PostingLine(kOutOfBalance, -total, commodity);
    out.warnings.push_back(Warning(total, "the balances brought forward"));
  }
  if (!opening.empty())
    out.text += "\n" + opened + " * \"Brought forward\"\n" + opening;

  for (const PostedLine& line : PostedLines(ledger.postings)) {
    const ExtractedPosting& first = *line.legs.front();
    const std::optional<std::string> date = IsoDate(first.date);
    std::string text;
    for (const ExtractedPosting* leg : line.legs) {
      const std::optional<std::string> leg_date = IsoDate(leg->date);
      // The first leg passes through this loop too, so an invalid first date is refused here and
      // *date can be used below.
      if (!leg_date || !date)
        return RefusedWith("posting record " + std::to_string(leg->record) +
                           " has no valid date");
      text +=
          PostingLine(names.at(leg->account), Pence(leg->amount), commodity);
      // Follows its posting directly, since Beancount attaches such a line to the posting above
      // it.
      if (*leg_date != *date) text += "    leg_date: " + *leg_date + "\n";
    }
    if (line.imbalance != 0) {
      text += PostingLine(kOutOfBalance, -line.imbalance, commodity);
      out.warnings.push_back(
          Warning(line.imbalance,
                  "the postings from record " + std::to_string(first.record)));
    }
    // The record metadata must come before the postings, or Beancount would attach it to a posting
    // instead of the transaction.
    out.text += "\n" + *date + " * " + Quoted(Description(line)) +
                "\n  record: " + std::to_string(first.record) + "\n" + text;
  }
  return out;
}

}  // namespace books
