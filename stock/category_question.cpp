/*
 * Asks the opening question of a stock report until the answer names every category, names one in
 * the table, or leaves. The help is set again on each round, before the answer is read.
 */
#include "stock/category_question.h"

#include <string>
#include <vector>

#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/screen_ops.h"

namespace books {

std::optional<int> AskStockCategory(Context& context,
                                    const StockCategoryTable& categories) {
  const std::string question =
      "Enter 'A' for All or 'Cat:CAT ID' for Category  ";
  for (;;) {
    WriteAt(context, 8, 14, question);
    FieldHelp help;
    help.title = question;
    help.takes = {
        "A for every category, or CAT: and a category code (in "
        "capitals), such as CAT:A."};
    help.keys = {{"E or C", "returns to the stock control menu"}};
    help.choices_heading = "Categories";
    // The codes are listed when the help calls this; it holds the table by reference, so the table
    // must still exist then.
    help.choices = [&categories] {
      std::vector<std::string> lines;
      for (const StockCategory& c : categories.categories)
        lines.push_back("CAT:" + c.code);
      return lines;
    };
    SetFieldHelp(context, help);
    // Six is the length of "CAT:" with a two-letter code, such as CAT:BX.
    const std::string answer = InputField(context, 6);
    if (answer == "E" || answer == "C") return std::nullopt;
    if (answer == "A") return -1;
    if (answer.compare(0, 4, "CAT:") == 0) {
      const int found = categories.Find(answer.substr(4));
      // An unknown code falls through to the same refusal as any other wrong answer.
      if (found >= 0) return found;
    }
    RefuseAnswer(context,
                 "Answer A for all categories or CAT: and a category code");
  }
}

}  // namespace books
