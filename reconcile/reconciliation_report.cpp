/*
 * Builds the body of the report once, as plain lines, for two outputs: printer pages and a text
 * stream. ReconciliationLines sets out the balances, calls the three list helpers, which add
 * nothing when their list is empty, and ends with the verdict. Amounts go through WithAmount,
 * which keeps them in one column. The figures arrive worked out; only list totals and the line
 * count are added up here.
 */
#include "reconcile/reconciliation_report.h"

#include "library/help_line.h"
#include "library/money_format.h"
#include "library/report.h"
#include "library/screen_ops.h"

namespace books {
namespace {

// Where the amounts stand, as on the ledger sheets.
constexpr std::size_t kAmountColumn = 60;

// Totals are kept in whole pence and become a double only here, for display, so adding up a list
// gathers no rounding error: -1234 is handed on as -12.34.
std::string Money(Context& context, std::int64_t pence) {
  return FormatMoneySigned(context, static_cast<double>(pence) / 100.0);
}

// Printable ASCII only, cut to `width`: the printer takes no UTF-8.
std::string Fitted(const std::string& text, std::size_t width) {
  // Dropped bytes do not count towards the width. Both bytes of a UTF-8 accented letter fall
  // outside the range, so that letter vanishes and the next character moves up.
  std::string out;
  for (char c : text) {
    if (out.size() == width) break;
    if (c >= 0x20 && c <= 0x7e) out += c;
  }
  return out;
}

std::string WithAmount(Context& context, const std::string& text,
                       std::int64_t pence) {
  // The text is cut to 58 characters and padded to 59, so at least one blank stands before the
  // amount, which starts in column 60 however long the text was.
  std::string line = Fitted(text, kAmountColumn - 2);
  line.resize(kAmountColumn - 1, ' ');
  return line + Money(context, pence);
}

std::string TrimmedRight(std::string text) {
  // For a text of blanks only, or an empty one, the search gives npos; adding 1 wraps it to 0 and
  // the whole text is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The statement's name stands last, so a long path loses its end at 80 characters while the
// account stays readable.
std::string AccountLine(const std::string& statement,
                        const ReconciledStatement& done) {
  return Fitted("ACCOUNT " + std::to_string(done.figures.account) + " " +
                    done.account_name + "   STATEMENT " + statement,
                80);
}

void ListPostings(Context& context, const Reconciliation& r,
                  std::vector<std::string>& lines) {
  if (r.not_on_statement.empty()) return;
  lines.push_back("POSTINGS IN THE LEDGER NOT ON THE STATEMENT");
  std::int64_t total = 0;
  for (const OpenPosting& posting : r.not_on_statement) {
    const LedgerItem& item = posting.item;
    std::string text = "  " + ShownDate(item.date) + "  " + item.reference;
    if (posting.carried) {
      // The indent, the date and two blanks take 12 characters, which leaves 8 for the reference.
      // A longer one is cut here so that the note starts in the same column on each carried
      // posting.
      text.resize(20, ' ');
      text += "OUTSTANDING AT THE LAST RECONCILIATION";
    }
    lines.push_back(WithAmount(context, text, item.pence));
    total += item.pence;
  }
  lines.push_back(WithAmount(context, "  TOTAL", total));
  lines.push_back("");
}

void ListLines(Context& context, const Reconciliation& r,
               std::vector<std::string>& lines) {
  if (r.not_in_ledger.empty()) return;
  lines.push_back("STATEMENT LINES NOT IN THE LEDGER");
  std::int64_t total = 0;
  for (const OpenLine& line : r.not_in_ledger) {
    // The columns are counted by hand: the line number ends by column 11, then date, two blanks
    // and 15 characters of description reach 36. Padding to 37 leaves a blank before the status,
    // whose longer wording ends at 56, inside the 58 that WithAmount keeps.
    std::string text = "  LINE " + std::to_string(line.line);
    text.resize(11, ' ');
    text += ShownDate(line.date) + "  " + Fitted(line.description, 15);
    text.resize(37, ' ');
    text += line.taken_out ? "TAKEN OUT AT REVIEW" : "NOT YET IMPORTED";
    lines.push_back(WithAmount(context, text, line.pence));
    total += line.pence;
  }
  lines.push_back(WithAmount(context, "  TOTAL", total));
  lines.push_back("");
}

void ListPairs(Context& context, const Reconciliation& r,
               std::vector<std::string>& lines) {
  if (r.paired.empty()) return;
  lines.push_back("TYPED POSTINGS STANDING FOR LINES TAKEN OUT AT REVIEW");
  for (const PairedEntry& pair : r.paired) {
    std::string text = "  " + ShownDate(pair.posting.item.date) + "  " +
                       pair.posting.item.reference;
    text.resize(20, ' ');
    // With a line number of five digits this text ends at column 58, the most WithAmount keeps; a
    // wider description would be cut there.
    text += "FOR LINE " + std::to_string(pair.line.line) + " " +
            ShownDate(pair.line.date) + " " + Fitted(pair.line.description, 14);
    lines.push_back(WithAmount(context, text, pair.line.pence));
  }
  lines.push_back("");
}

// For the printer only. WriteReconciliation puts out the same headings in the same order without
// the enlarging, so a change to one needs its match in the other.
std::vector<std::string> Headings(Context& context,
                                  const std::string& statement,
                                  const ReconciledStatement& done) {
  NoteReport(context, kReconciliationTitle);
  return {EnlargedTitle(context, context.session.company_name),
          context.session.session_date,
          EnlargedTitle(context, kReconciliationTitle),
          AccountLine(statement, done), std::string(79, '-')};
}

std::string Centred(const std::string& text) {
  // The column counts from 1, so column 31 means 30 blanks. A result of 1 or less gives none;
  // without that test a negative number would turn into a huge size.
  const int column = CentreColumn(text, 80, 1);
  return std::string(static_cast<std::size_t>(column > 1 ? column - 1 : 0),
                     ' ') +
         text;
}

}  // namespace

std::vector<std::string> ReconciliationLines(Context& context,
                                             const ReconciledStatement& done) {
  const Reconciliation& r = done.figures;
  std::vector<std::string> lines;
  // Adds up four groups, of which the heading names only two: 10 imported, 2 settled before, 1 not
  // in the ledger and 1 paired show as 14, and the lists below account for the other 2.
  const long count =
      r.imported + r.settled_before +
      static_cast<long>(r.not_in_ledger.size() + r.paired.size());
  lines.push_back("STATEMENT LINES " + ShownDate(r.first_date) + " TO " +
                  ShownDate(r.last_date) + ": " + std::to_string(count) + ", " +
                  std::to_string(r.imported) + " IMPORTED, " +
                  std::to_string(r.settled_before) + " SETTLED BEFORE");
  // `previous` is empty when the account has no earlier reconciliation, so it must be tested
  // before its date and balance are read.
  lines.push_back(
      r.previous ? TrimmedRight(WithAmount(context,
                                           "LAST RECONCILED AT " +
                                               ShownDate(r.previous->date) +
                                               ", THE BANK'S BALANCE",
                                           r.previous->closing_pence))
                 : "NOT RECONCILED BEFORE");
  lines.push_back("");
  lines.push_back(
      WithAmount(context, "BALANCE PER STATEMENT AT " + ShownDate(r.last_date),
                 r.closing_pence));
  lines.push_back("  (" + done.closing_source + ")");
  lines.push_back(WithAmount(context,
                             "BALANCE PER LEDGER AT " + ShownDate(r.last_date),
                             r.ledger_pence));
  lines.push_back(WithAmount(context, "DIFFERENCE (STATEMENT LESS LEDGER)",
                             r.Difference()));
  lines.push_back("");
  ListPostings(context, r, lines);
  ListLines(context, r, lines);
  ListPairs(context, r, lines);
  lines.push_back(
      WithAmount(context, "EXPLAINED BY THE LISTS ABOVE", r.Explained()));
  lines.push_back(std::string(79, '='));
  if (r.Agrees()) {
    lines.push_back("RECONCILED");
  } else {
    // Shows what is still open, not the whole difference: a difference of 50.00 with 30.00
    // explained leaves 20.00.
    lines.push_back(
        TrimmedRight(WithAmount(context, "NOT RECONCILED: NOT EXPLAINED",
                                r.Difference() - r.Explained())));
    // Said only when the figures fail to agree, because a posting that can no longer be listed may
    // then be the reason.
    if (done.postings_carried) {
      lines.push_back(
          "The month end has carried forward the postings "
          "before it: typed postings");
      lines.push_back(
          "among them that the bank has not shown cannot be "
          "listed.");
    }
  }
  // One pass at the end covers the lines of all helpers, so both outputs get them without trailing
  // blanks; spacing lines stay as empty strings.
  for (std::string& line : lines) line = TrimmedRight(line);
  return lines;
}

void PrintReconciliation(Context& context, const std::string& statement,
                         const ReconciledStatement& done) {
  ReportState report;
  StartReport(report, Headings(context, statement, done), "Y", 60);
  for (const std::string& line : ReconciliationLines(context, done))
    PrintReportLine(context, report, line);
}

// Neither flushes nor tests `out`; that is left to the caller, which does it once after the
// report.
void WriteReconciliation(Context& context, const std::string& statement,
                         const ReconciledStatement& done, std::ostream& out) {
  out << Centred(TrimmedRight(context.session.company_name)) << "\n"
      << context.session.session_date << "\n"
      << Centred(kReconciliationTitle) << "\n"
      << AccountLine(statement, done) << "\n"
      << std::string(79, '-') << "\n";
  for (const std::string& line : ReconciliationLines(context, done))
    out << line << "\n";
}

}  // namespace books
