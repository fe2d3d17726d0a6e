/*
 * Builds the headings, amount texts and lines of the printed statements, so that their columns
 * agree from one statement to the next. Callers first make an amount text, for example with
 * SignedAmount, and pass it to a line builder, which only places it.
 */
#include "yearend/statement_layout.h"

#include "library/help_line.h"
#include "library/money_format.h"
#include "library/screen_ops.h"

namespace books {

std::vector<std::string> StatementHeadings(Context& context, int date_indent,
                                           const std::string& title) {
  NoteReport(context, title);
  return {EnlargedTitle(context, context.session.company_name),
          std::string(static_cast<std::size_t>(date_indent), ' ') +
              context.session.session_date,
          EnlargedTitle(context, title)};
}

std::string SignedAmount(Context& context, const SignSuffixTable& suffixes,
                         double value) {
  // The formatter takes its suffixes from the context, so the table must be set before the call.
  context.values.sign_suffixes = suffixes;
  return FormatMoneySigned(context, value);
}

void PutBracketed(Context& context, PrintLineBuffer& line, int column,
                  double value) {
  line.Put(column, FormatMoney(context, value));
  // Positive values are debits here. At column 65 the brackets stand at 64 and 75, around ten
  // places for the amount; zero and credits get none.
  if (value > 0) line.Put(column - 1, "(").Put(column + 10, ")");
}

PrintLineBuffer MainLine(const std::string& caption,
                         const std::string& amount) {
  PrintLineBuffer line;
  line.Put(kCaptionColumn, caption).Put(kMainAmountColumn, amount);
  return line;
}

PrintLineBuffer DetailLine(const std::string& name, const std::string& amount) {
  PrintLineBuffer line;
  // Cut to 30 places, a name from column 12 ends at 41, clear of the amount at 50.
  line.Put(kDetailColumn, name.substr(0, 30)).Put(kDetailAmountColumn, amount);
  return line;
}

PrintLineBuffer TotalLine(const std::string& caption,
                          const std::string& amount) {
  PrintLineBuffer line;
  line.Put(kDetailColumn, caption)
      .Put(kDetailAmountColumn, amount)
      .Put(kMainAmountColumn, amount);
  return line;
}

PrintLineBuffer DetailUnderline() {
  PrintLineBuffer line;
  line.Put(kDetailColumn, std::string(30, '-'))
      .Put(kDetailAmountColumn, std::string(10, '-'));
  return line;
}

void ShowStatementLine(Context& context, const std::string& text) {
  std::string shown = text;
  // For a line of blanks find_last_not_of gives npos, and adding 1 wraps it to 0, so the whole
  // text is erased.
  shown.erase(shown.find_last_not_of(' ') + 1);
  WriteText(context, shown);
  EndLine(context);
}

}  // namespace books
