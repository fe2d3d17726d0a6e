/*
 * Lets the operator call up a stock item, change it field by field, and then save, discard or
 * clear it. An item number is turned into a record number, the record is read for amendment, and
 * the edits go into a working copy that the steps share through one ItemAmendment. What a field
 * shows and accepts comes from the table built by MakeItemFields. The record on disk changes only
 * in SaveItem, and an item that was read for amendment is released before the next number is asked
 * for.
 */
#include "stockitems/item_amend.h"

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/entry_checks.h"
#include "library/file_locks.h"
#include "library/message_screen.h"
#include "library/screen_ops.h"
#include "stockitems/item_fields.h"
#include "stockitems/item_help.h"

namespace books {

namespace {

// The state of one item's amendment: AskItemNumber fills in where the record lies, AmendItem reads
// the item and sets the field limit, and the field prompts move current_field.
struct ItemAmendment {
  int category_index = 0;
  int sequence = 0;
  long record_number = 0;
  // The working copy; edits stay here until SaveItem writes them.
  StockItem item;
  // The field chosen last, 0 before the first choice; a bare Enter at the prompt takes the one
  // after it.
  int current_field = 0;
  int highest_field = kHighestItemField;
};

// Without value_at_input the value is written straight after the label, so such a label has to be
// padded with spaces up to the input column.
void ShowField(Context& context, const ItemField& field,
               const StockItem& item) {
  WriteAt(context, field.row, field.label_column, field.label);
  if (field.value_at_input)
    WriteAt(context, field.row, field.input_column, field.shown(context, item));
  else
    WriteText(context, field.shown(context, item));
}

void ShowItem(Context& context, const ItemFieldTable& fields,
              const StockItem& item) {
  for (int number = 1; number <= kHighestItemField; ++number) {
    const ItemField& field = fields[static_cast<std::size_t>(number)];
    ShowField(context, field, item);
    // Drawn right after its own field, because the marker stands on that field's row, to the right
    // of the value.
    if (field.shows_marker) ShowStockLevelMarker(context, item);
  }
}

// Returns "E", "C", "D" or the chosen field number as text.
std::string AskFieldNumber(Context& context, ItemAmendment& amendment) {
  FormField<std::string> field;
  field.prompt = "Field No. ";
  // The prompt is 10 characters long, so from column 34 it ends just where the answer starts, at
  // column 44.
  field.prompt_column = 34;
  field.row = 23;
  field.column = 44;
  field.width = 2;
  field.own_answers = {"E", "C", "D"};
  field.help = FieldNumberHelp(amendment.highest_field);
  const std::string refusal = FieldNumberRefusal(amendment.highest_field);
  field.check = [&](const std::string& answer) -> Outcome<std::string> {
    // Enter steps through the fields: after field 6 was chosen by number, the next Enter answers
    // "7".
    if (answer.empty()) {
      // The number stays above the last field, so that every further
      // Enter is refused too.
      if (++amendment.current_field > amendment.highest_field)
        return RefusedWith("No field after " +
                           std::to_string(amendment.highest_field) + ": " +
                           refusal);
      const std::string number = std::to_string(amendment.current_field);
      // Nothing was typed, so the number that Enter chose is put where a typed one would stand.
      WriteAt(context, 23, 44, number);
      return number;
    }
    if (!CheckDigits(answer)) return RefusedWith(refusal);
    const int number = std::stoi(answer);
    if (number < 1 || number > amendment.highest_field)
      return RefusedWith(refusal);
    amendment.current_field = number;
    return answer;
  };
  const FieldAnswer<std::string> answer = Ask(context, field);
  // One of the two is set: a number that passed the check, or one of the letters in own_answers.
  return answer.value ? *answer.value : *answer.own;
}

// Edits one field: the item takes the value only once an answer passes
// the field's check.
void EditField(Context& context, const ItemFieldTable& fields,
               ItemAmendment& amendment, int number) {
  // The form field works on its own copy of the item, so a refused answer leaves amendment.item as
  // it was.
  const FieldAnswer<StockItem> answer =
      Ask(context, ItemFormField(context, fields, number, amendment.item));
  if (answer.value) amendment.item = *answer.value;
}

// Asks for a stock item number until one is found; false for "E".
bool AskItemNumber(Context& context, const StockProgramState& program,
                   ItemAmendment& amendment) {
  FormField<ItemNumber> field;
  field.prompt = "Stock Item Number ";
  field.prompt_column = 30;
  field.row = 6;
  field.column = 48;
  field.width = 5;
  field.own_answers = {"E"};
  field.help = ItemNumberHelp(program);
  field.check = [&](const std::string& answer) -> Outcome<ItemNumber> {
    const ItemNumber number = ParseItemNumber(program.categories, answer);
    if (!number.found) return RefusedWith(ItemNumberRefusal(program));
    return number;
  };
  const FieldAnswer<ItemNumber> answer = Ask(context, field);
  // No value means the answer was "E", the one own answer of this prompt.
  if (!answer.value) return false;
  amendment.category_index = answer.value->category_index;
  amendment.sequence = answer.value->sequence;
  amendment.record_number = program.categories.RecordNumber(
      answer.value->category_index, answer.value->sequence);
  return true;
}

std::string AmendTitle(const StockOptions& options) {
  return options.stock_wording ? "STOCK FILE MAINTENANCE"
                               : "PRODUCT FILE MAINTENANCE";
}

// Saves the item; false when another program kept the file from being
// written (the operator has been told, and nothing was written).
bool SaveItem(Context& context, const StockProgramState& program,
              ItemAmendment& amendment) {
  try {
    // The write stands between the opening of the update and its Commit; if the file is in use,
    // the exception skips the Commit.
    CompanyUpdate update(context, "stock item save", {StockFilePart(context)});
    WriteItem(context, amendment.item, program.options,
              amendment.record_number);
    update.Commit();
    return true;
  } catch (const FileInUse& in_use) {
    ShowRefusal(context, AmendTitle(program.options), in_use.message);
    return false;
  }
}

// Runs one item from reading to release. "D" clears the working copy and then takes the same save
// as "E", while "C" goes straight to the release.
void AmendItem(Context& context, const StockProgramState& program,
               const ItemFieldTable& fields, ItemAmendment& amendment) {
  const StockOptions& options = program.options;
  try {
    amendment.item =
        ReadItemForAmendment(context, options, amendment.record_number);
  } catch (const FileInUse& in_use) {
    // Another terminal is changing the same item: the operator is told who
    // and since when, and asks for another item.
    const std::string item = ItemCode(
        program.categories
            .categories[static_cast<std::size_t>(amendment.category_index)],
        amendment.sequence);
    ShowRefusal(context, AmendTitle(options),
                "Stock item " + item + " is open on another terminal.\n" +
                    in_use.message);
    // The read failed, so there is no hold on the record to release here.
    return;
  }
  ShowItem(context, fields, amendment.item);
  amendment.current_field = 0;
  // The item with sequence 1 offers field 1 alone; there the first Enter chooses field 1 and the
  // second is refused.
  amendment.highest_field = amendment.sequence == 1 ? 1 : kHighestItemField;
  for (;;) {
    const std::string answer = AskFieldNumber(context, amendment);
    if (answer == "D") ClearItem(amendment.item, options);
    if (answer == "E" || answer == "D") SaveItem(context, program, amendment);
    // The letters must be dealt with before std::stoi below, which throws on text that is not a
    // number.
    if (answer == "E" || answer == "C" || answer == "D") {
      ReleaseItem(context, amendment.record_number);
      return;
    }
    EditField(context, fields, amendment, std::stoi(answer));
  }
}

}  // namespace

void RunAmendDialogue(Context& context, const StockProgramState& program) {
  const std::string title = AmendTitle(program.options);
  // Built once for the whole dialogue; the table keeps a pointer to `program`, which therefore has
  // to outlive it.
  const ItemFieldTable fields = MakeItemFields(program);
  for (;;) {
    ShowScreenHeader(context, title);
    // A fresh amendment for each pass, so that no field position or value of the last item carries
    // over.
    ItemAmendment amendment;
    if (!AskItemNumber(context, program, amendment)) return;
    AmendItem(context, program, fields, amendment);
  }
}

}  // namespace books
