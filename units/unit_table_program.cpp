#include "units/unit_table_program.h"

#include <string>

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "stock/printed_title.h"
#include "stock/unit_table.h"
#include "stock/unit_table_refusal.h"
#include "units/unit_table_hold.h"

namespace books {

namespace {

const char kTitle[] = "UNIT TABLE AMEND/PRINT";
constexpr int kNameWidth = 10;

struct UnitTableState {
  UnitTable table;
  // The entry last chosen at the field number prompt; 0 before any. Kept
  // when the amend screen is left and entered again.
  int current_entry = 0;
};

int EntryRow(int entry) { return entry <= 15 ? entry + 6 : entry - 9; }
int EntryColumn(int entry) { return entry <= 15 ? 20 : 55; }

// The name as the amend screen shows it: in the 10 columns of its entry.
std::string ShownName(const std::string& name) {
  std::string shown = name.substr(0, kNameWidth);
  shown.resize(kNameWidth, ' ');
  return shown;
}

void ShowEntry(Context& context, const UnitTableState& state, int entry) {
  WriteAt(context, EntryRow(entry), EntryColumn(entry),
          ShownName(state.table.Name(entry)));
}

std::string TemplateLine(int k) {
  auto label = [](int number) {
    std::string text = std::to_string(number) + ".";
    return std::string(3 - text.size(), ' ') + text;
  };
  return label(k) + std::string(32, ' ') + label(k + 15);
}

// What the field number prompt returns: "E" or "C", or the entry to edit.
struct EntryChoice {
  std::string command;
  int entry = 0;
};

// The field number prompt. "D" edits the current entry again; before any
// entry was chosen there is nothing to edit, so it is refused with the bell
// like any other wrong answer. An empty answer after entry 30 rings the bell
// and leaves the current entry at 30.
constexpr const char* kEntryRefusal =
    "Field No.: 1 to 30, Enter for the next; E saves, C leaves unsaved";

EntryChoice AskEntryNumber(Context& context, UnitTableState& state) {
  FormField<int> field;
  field.prompt = "Field No. ";
  field.prompt_column = 34;
  field.row = 23;
  field.column = 44;
  field.width = 2;
  field.own_answers = {"E", "C"};
  field.help.title = "Field No.";
  field.help.takes = {"The number of the unit to change, 1 to 30."};
  field.help.enter = "takes the next unit";
  field.help.keys = {{"E", "saves the table and leaves the screen"},
                     {"C", "leaves the screen without saving"},
                     {"D", "changes the unit last chosen again"}};
  field.check = [&](const std::string& answer) -> Outcome<int> {
    if (answer.empty()) {
      if (state.current_entry + 1 > kUnitCount)
        return RefusedWith("No unit after 30: " + std::string(kEntryRefusal));
      ++state.current_entry;
      WriteAt(context, 23, 44, std::to_string(state.current_entry));
      return state.current_entry;
    }
    if (answer == "D" && state.current_entry >= 1) return state.current_entry;
    const int number = CheckDigits(answer) ? std::stoi(answer) : 0;
    if (number < 1 || number > kUnitCount) return RefusedWith(kEntryRefusal);
    state.current_entry = number;
    return number;
  };
  const FieldAnswer<int> answer = Ask(context, field);
  if (answer.own) return {*answer.own, 0};
  return {"", *answer.value};
}

void EditEntry(Context& context, UnitTableState& state, int entry) {
  AT(context, EntryRow(entry), EntryColumn(entry));
  FieldHelp help;
  help.title = "Unit " + std::to_string(entry);
  help.takes = {
      "The unit's name, up to 10 characters; a name beginning "
      "with UNUSED marks a free unit number."};
  help.enter = "as the first key keeps the name shown";
  SetFieldHelp(context, help);
  const std::string answer =
      InputField(context, kNameWidth, PreRead::kKeepOnEnter);
  if (!answer.empty()) state.table.SetName(entry, answer);
  // An answer typed and rubbed out again leaves the stored name: show it.
  ShowEntry(context, state, entry);
}

void AmendHeldTable(Context& context, UnitTableState& state) {
  ClearToEndOfScreen(context, 6, 1);
  for (int k = 1; k <= 15; ++k)
    WriteAt(context, k + 6, 1, std::string(14, ' ') + TemplateLine(k));
  for (int entry = 1; entry <= kUnitCount; ++entry)
    ShowEntry(context, state, entry);
  for (;;) {
    const EntryChoice choice = AskEntryNumber(context, state);
    if (choice.command == "C") return;
    if (choice.command == "E") {
      // UNITS is replaced whole, so its save needs no journal: the
      // rename is its commit.
      CompanyUpdate update(context, "unit table save",
                           {UnitTablePart(kUnitTableFile)});
      update.ReplaceText(UnitTablePath(context.session),
                         UnitTableText(state.table));
      update.Commit();
      return;
    }
    EditEntry(context, state, choice.entry);
  }
}

// The table is read again once it is held: another terminal may have saved
// it since the opening question read it.
void AmendUnitTable(Context& context, UnitTableState& state) {
  const std::string path = UnitTablePath(context.session);
  if (const std::string refused = HoldUnitTable(context, path);
      !refused.empty()) {
    ShowRefusal(context, kTitle, refused);
    return;
  }
  const Outcome<UnitTable> read = ReadUnitTable(context.platform.disk, path);
  if (!read.ok()) RefuseUnitTable(context, kTitle, path, read.reason(), INMAIN);
  state.table = read.value();
  AmendHeldTable(context, state);
  LetGoUnitTable(context);
}

void ShowCentred(Context& context, int row, const std::string& text) {
  WriteAt(context, row, CentreColumn(text, 80, 1), text);
}

std::string UnitLine(const UnitTable& table, int entry) {
  PrintLineBuffer line;
  line.Put(32, " " + std::to_string(entry) + ".");
  line.Put(39, table.Name(entry));
  return line.Text().substr(0, 80);
}

void PrintUnitTable(Context& context, const UnitTableState& state) {
  ShowCentred(context, 10, "The Unit Table is being printed");
  WriteText(context, context.session.cursor_left_2);
  PrintNewPage(context);
  PrintLine(context, FittedTitle(context, context.session.company_name));
  PrintLine(context, context.session.session_date);
  NoteReport(context, "UNIT TABLE");
  PrintLine(context, FittedTitle(context, "UNIT TABLE"));
  PrintLine(context, std::string(80, '-'));
  PrintLine(context, "");
  PrintLine(context, "");
  for (int entry = 1; entry <= kUnitCount; ++entry)
    PrintLine(context, UnitLine(state.table, entry));
  // The whole table is with the printer before the operator is told so.
  EndPrintRun(context);
  ShowCentred(context, 12, "Printing complete");
  WriteText(context, context.session.cursor_left_2 + context.session.bell);
  // No pause follows: the bell tells the operator that the printing is
  // done, and the opening question comes back at once.
}

}  // namespace

void RunUnitTableProgram(Context& context) {
  ProgramStart(context);
  UnitTableState state;
  const std::string path = UnitTablePath(context.session);
  for (;;) {
    ShowScreenHeader(context, kTitle);
    const Outcome<UnitTable> read = ReadUnitTable(context.platform.disk, path);
    if (!read.ok())
      RefuseUnitTable(context, kTitle, path, read.reason(), INMAIN);
    state.table = read.value();
    for (;;) {
      WriteAt(context, 8, 23, "Amend or Print unit table (A/P) ? ");
      FieldHelp help;
      help.title = "Amend or Print unit table (A/P) ?";
      help.takes = {"One capital letter: A or P."};
      help.keys = {{"A", "amends the unit names"},
                   {"P", "prints the table"},
                   {"E", "returns to the stock control menu"}};
      SetFieldHelp(context, help);
      const std::string answer = InputField(context, 1);
      if (answer == "E") ReturnToMenu(context, INMAIN);
      if (answer == "A") {
        AmendUnitTable(context, state);
        break;
      }
      if (answer == "P") {
        PrintUnitTable(context, state);
        break;
      }
      RefuseAnswer(context, "Answer A to amend, P to print or E to end");
    }
  }
}

}  // namespace books
