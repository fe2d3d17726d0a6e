#include "partsamend/structure_screen.h"

#include "library/entry_checks.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/screen_ops.h"

namespace books {

namespace {

constexpr int kAssemblyRow = 6;
constexpr int kHeadingRow = 8;
constexpr int kPositionRow = 21;
constexpr int kNumberColumn = 2;
constexpr int kItemColumn = 7;
constexpr int kDescriptionColumn = 14;
constexpr int kQuantityColumn = 38;
constexpr int kStepColumn = 50;
constexpr int kItemWidth = 5;
constexpr int kQuantityWidth = 10;
constexpr int kDescriptionWidth = 23;

std::string RightAligned(const std::string& text, std::size_t width) {
  if (text.size() >= width) return text.substr(0, width);
  return std::string(width - text.size(), ' ') + text;
}

int RowOf(const StructureEdit& edit, std::size_t index) {
  return kFirstLineRow + static_cast<int>(index) - edit.window.Top();
}

void ShowLine(Context& context, const PartsBooks& books,
              const StructureEdit& edit, std::size_t index) {
  const int row = RowOf(edit, index);
  ClearToEndOfLine(context, row, 1);
  if (index >= edit.lines.size()) return;
  const PartsLine& line = edit.lines[index];
  WriteAt(context, row, kNumberColumn,
          RightAligned(std::to_string(index + 1), 3));
  WriteAt(context, row, kItemColumn, line.component.Code());
  WriteAt(context, row, kDescriptionColumn,
          PartsItemName(context, books, line.component)
              .substr(0, kDescriptionWidth));
  WriteAt(context, row, kQuantityColumn - 1,
          FormatMoney(context, line.quantity));
  WriteAt(context, row, kStepColumn, line.step);
}

void ShowLines(Context& context, const PartsBooks& books,
               const StructureEdit& edit) {
  for (int r = 0; r < kLineRows; ++r)
    ShowLine(context, books, edit,
             static_cast<std::size_t>(edit.window.Top() + r));
  ClearToEndOfLine(context, kPositionRow, 1);
  WriteAt(context, kPositionRow, kNumberColumn, edit.window.Position());
}

void ShowCost(Context& context, const PartsBooks& books, const PartCost& costs,
              const StructureEdit& edit) {
  ClearToEndOfLine(context, kAssemblyRow, 1);
  WriteAt(context, kAssemblyRow, kNumberColumn,
          "Assembly " + edit.assembly.Code() + "  " +
              edit.description.substr(0, 30));
  // The other assemblies as the file holds them, this one as amended.
  const PartsStructures structures(
      WithStructure(edit.file, edit.assembly, edit.lines));
  const Outcome<double> cost = RolledUpCost(structures, edit.assembly, costs);
  WriteAt(context, kAssemblyRow, 52, "Cost of one");
  WriteAt(context, kAssemblyRow, 64,
          cost.ok() ? FormatMoney(context, cost.value()) : "      ????");
  (void)books;
}

FieldHelp GiveUpHelp(FieldHelp help) {
  help.keys.push_back({"E or C",
                       "gives this line up: the lines stay as "
                       "they were"});
  return help;
}

// The component of the line: an item in use, not the assembly, and not an
// assembly that holds the assembly somewhere below it.
FormField<PartsItem> ComponentField(Context& context, const PartsBooks& books,
                                    const StructureEdit& edit,
                                    std::size_t index, int row, bool keeps) {
  FormField<PartsItem> field;
  field.row = row;
  field.column = kItemColumn;
  field.width = kItemWidth;
  field.name = "Component";
  field.takes = "an item number in use, such as A2 (F1 lists the items)";
  field.on_enter = keeps ? OnEnter::kKeeps : OnEnter::kChecked;
  field.own_answers = {"E", "C"};
  const PartsStructures structures(edit.file);
  field.help.title = "Component";
  field.help.takes = {
      "The item number of a part or sub-assembly that goes into one " +
      edit.assembly.Code() + "."};
  if (keeps) field.help.enter = "keeps the component shown";
  field.help = GiveUpHelp(field.help);
  field.help.choices_heading = "Items in use";
  field.help.choices = [&context, &books, structures] {
    return PartsItemChoices(context, books, structures);
  };
  field.check = [&context, &books, &edit, index,
                 row](const std::string& answer) -> Outcome<PartsItem> {
    if (answer.empty()) return RefusedWith("A line needs its component");
    const Outcome<PartsItem> item = ParsePartsItem(context, books, answer);
    if (!item.ok()) return item;
    if (item.value() == edit.assembly)
      return RefusedWith(edit.assembly.Code() +
                         " cannot be a component of itself");
    std::vector<PartsLine> lines = edit.lines;
    PartsLine line{edit.assembly, item.value(), 1, ""};
    if (index < lines.size())
      lines[index].component = item.value();
    else
      lines.push_back(line);
    const Outcome<void> sound =
        PartsStructures(edit.file).CheckNoCycle(edit.assembly, lines);
    if (!sound.ok()) return RefusedWith(sound.reason());
    ClearToEndOfLine(context, row, kDescriptionColumn);
    WriteAt(context, row, kDescriptionColumn,
            PartsItemName(context, books, item.value())
                .substr(0, kDescriptionWidth));
    return item;
  };
  return field;
}

FormField<double> QuantityField(Context& context, int row, bool keeps) {
  FormField<double> field;
  field.row = row;
  field.column = kQuantityColumn;
  field.width = kQuantityWidth;
  field.name = "Quantity";
  field.takes =
      "the units of the component in one assembly, above 0 and "
      "below 99999, such as 2 or 0.25";
  field.on_enter = keeps ? OnEnter::kKeeps : OnEnter::kChecked;
  field.own_answers = {"E", "C"};
  if (keeps) field.help.enter = "keeps the quantity shown";
  field.help = GiveUpHelp(field.help);
  field.check = [&context, row, refusal = field.Refusal()](
                    const std::string& answer) -> Outcome<double> {
    const AmountCheck check = ValidateAmount(answer);
    if (!check.ok || !(check.amount > 0) ||
        check.amount >= kLargestPartsQuantity)
      return RefusedWith(refusal);
    WriteAt(context, row, kQuantityColumn - 1,
            FormatMoney(context, check.amount));
    return check.amount;
  };
  return field;
}

FormField<std::string> StepField(int row, bool keeps) {
  FormField<std::string> field;
  field.row = row;
  field.column = kStepColumn;
  field.width = kPartsStepWidth;
  field.name = "Work step";
  field.takes =
      "what is done at the bench for this line, up to 30 "
      "characters, or none";
  field.on_enter = keeps ? OnEnter::kKeeps : OnEnter::kChecked;
  field.own_answers = {"E", "C"};
  field.help.enter =
      keeps ? "keeps the work step shown" : "leaves the line without one";
  field.help = GiveUpHelp(field.help);
  field.check = [](const std::string& answer) -> Outcome<std::string> {
    std::string step = answer;
    while (!step.empty() && step.back() == ' ') step.pop_back();
    return step;
  };
  return field;
}

void ShowKeys(Context& context) {
  ClearToEndOfLine(context, 22, 1);
  WriteAt(context, 22, kNumberColumn,
          "A add  D delete  N next  B back  E save  C cancel  or a line No.");
}

}  // namespace

std::string PartsAmendTitle() { return "PARTS EXPLOSION AMEND / PRINT"; }

void ShowStructure(Context& context, const PartsBooks& books,
                   const PartCost& costs, StructureEdit& edit) {
  ShowScreenHeader(context, PartsAmendTitle());
  ShowCost(context, books, costs, edit);
  ClearToEndOfLine(context, kHeadingRow, 1);
  WriteAt(context, kHeadingRow, kNumberColumn, "No.");
  WriteAt(context, kHeadingRow, kItemColumn, "Item");
  WriteAt(context, kHeadingRow, kDescriptionColumn, "Description");
  WriteAt(context, kHeadingRow, kQuantityColumn + 2, "Quantity");
  WriteAt(context, kHeadingRow, kStepColumn, "Work step");
  edit.window.SetCount(static_cast<int>(edit.lines.size()));
  ShowLines(context, books, edit);
  ShowKeys(context);
}

bool EditLine(Context& context, const PartsBooks& books, StructureEdit& edit,
              std::size_t index) {
  const bool adding = index >= edit.lines.size();
  PartsLine line =
      adding ? PartsLine{edit.assembly, {}, 0, ""} : edit.lines[index];
  edit.window.SetCount(static_cast<int>(edit.lines.size()) + (adding ? 1 : 0));
  const int top = edit.window.Top();
  const int at = static_cast<int>(index);
  if (at < top || at >= top + kLineRows)
    edit.window.ShowFrom(at - kLineRows + 1);
  ShowLines(context, books, edit);
  const int row = RowOf(edit, index);
  if (adding)
    WriteAt(context, row, kNumberColumn,
            RightAligned(std::to_string(index + 1), 3));

  const FieldAnswer<PartsItem> component =
      Ask(context, ComponentField(context, books, edit, index, row, !adding));
  if (component.own) return false;
  if (component.value) line.component = *component.value;
  const FieldAnswer<double> quantity =
      Ask(context, QuantityField(context, row, !adding));
  if (quantity.own) return false;
  if (quantity.value) line.quantity = *quantity.value;
  const FieldAnswer<std::string> step = Ask(context, StepField(row, !adding));
  if (step.own) return false;
  if (step.value) line.step = *step.value;
  if (adding)
    edit.lines.push_back(line);
  else
    edit.lines[index] = line;
  return true;
}

}  // namespace books
