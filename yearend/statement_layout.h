// How the printed statements of the year-end chain lay out their lines: the
// columns of captions, details and amounts, the sign suffix tables that
// more than one of them uses, and the amount texts built from them.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "library/report.h"

namespace books {

// The three page headings of a statement: the company name enlarged, the
// session date after `date_indent` blanks, and the title enlarged.
std::vector<std::string> StatementHeadings(Context& context, int date_indent,
                                           const std::string& title);

// A caption starts at column 6 with its amount at 65; a detail line (an
// account, or a line of a section) is set in at 12 with its amount at 50.
inline constexpr int kCaptionColumn = 6;
inline constexpr int kMainAmountColumn = 65;
inline constexpr int kDetailColumn = 12;
inline constexpr int kDetailAmountColumn = 50;

// Expenses as plain figures: a debit prints plain, a credit with "+".
inline const SignSuffixTable kDebitPlainSuffixes{"+  ", "   ", "   "};
// Assets in one place: a credit prints with "-", a debit with a blank.
inline const SignSuffixTable kAssetSuffixes{"-", "   ", " "};

// The amount with the suffix `suffixes` gives its sign (the table stays
// set for the amounts that follow).
std::string SignedAmount(Context& context, const SignSuffixTable& suffixes,
                         double value);

// The amount without its sign at `column`, enclosed in "(" and ")" when it
// is a debit (a loss, or funds below nothing).
void PutBracketed(Context& context, PrintLineBuffer& line, int column,
                  double value);

// A caption with its amount text in the main amount column.
PrintLineBuffer MainLine(const std::string& caption, const std::string& amount);
// A detail line: an account's name (its 30 places) or a line of a section,
// with its amount text in the detail amount column.
PrintLineBuffer DetailLine(const std::string& name, const std::string& amount);
// A section's total: the caption in the detail column and the amount text
// in both amount columns.
PrintLineBuffer TotalLine(const std::string& caption,
                          const std::string& amount);

// 30 "-" under the detail names and 10 "-" under the detail amounts.
PrintLineBuffer DetailUnderline();

// Shows the printed line on the screen as well, without its trailing
// blanks, and moves to the next screen line.
void ShowStatementLine(Context& context, const std::string& text);

}  // namespace books
