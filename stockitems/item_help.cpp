/*
 * Builds the F1 help and the refusal words for the amend screen's two prompts. The category
 * choices and the example in the refusal come from the category table in the program state, so
 * they follow the file in use; the field number texts take the highest field from the caller.
 */
#include "stockitems/item_help.h"

namespace books {

FieldHelp ItemNumberHelp(const StockProgramState& program) {
  FieldHelp help;
  help.title = "Stock Item Number";
  help.takes = {
      "The category letters followed by the item's number in its "
      "category, e.g. A2 or BC12; number 1 is the category's "
      "title."};
  help.keys = {{"E", "returns to the amend or print question"}};
  // Copied so that the choices function below owns its table and can run after this function has
  // returned.
  const StockCategoryTable table = program.categories;
  help.choices_heading = "Categories";
  help.choices = [table] {
    std::vector<std::string> lines;
    // A category A of size 12 is listed as "A1 to A12".
    for (const StockCategory& category : table.categories)
      lines.push_back(category.code + "1 to " + category.code +
                      std::to_string(category.size));
    return lines;
  };
  return help;
}

std::string ItemNumberRefusal(const StockProgramState& program) {
  std::string text = "Stock item number: category letters and a number, e.g. ";
  // front() may not be called on an empty table, so a fixed example stands in when there are no
  // categories.
  if (!program.categories.categories.empty()) {
    const StockCategory& first = program.categories.categories.front();
    text += first.code + "1 to " + first.code + std::to_string(first.size);
  } else {
    text += "A1";
  }
  return text + "; F1 lists them";
}

FieldHelp FieldNumberHelp(int highest_field) {
  FieldHelp help;
  help.title = "Field No.";
  help.takes = {"The number of the field to change, 1 to " +
                std::to_string(highest_field) + "."};
  help.enter = "takes the next field";
  help.keys = {{"E", "saves the item"},
               {"C", "leaves the item as it was on file"},
               {"D", "clears the item to a free record and saves it"}};
  return help;
}

std::string FieldNumberRefusal(int highest_field) {
  return "Field No.: 1 to " + std::to_string(highest_field) +
         ", Enter for the next; E saves, C cancels, D deletes";
}

}  // namespace books
