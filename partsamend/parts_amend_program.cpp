/*
 * Runs the screen dialogue that amends or prints parts explosions. The main question leads to an
 * amend or a print dialogue, each of which reads PARTS afresh on every round and comes back when
 * the operator ends it. An amendment is made on a StructureEdit in memory, one command at a time,
 * and reaches the disk only in SaveStructure, which reads the file again under a hold and compares
 * it with the lines the operator started from.
 */
#include "partsamend/parts_amend_program.h"

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/file_locks.h"
#include "library/file_request.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "partsamend/structure_print.h"
#include "partsamend/structure_screen.h"
#include "screen/key_source.h"

namespace books {

namespace {

constexpr int kCommandRow = 23;

struct AmendProgram {
  PartsBooks books;
};

// The lines of PARTS now, or nothing after telling the operator why not.
std::optional<std::vector<PartsLine>> LinesNow(Context& context) {
  Outcome<std::vector<PartsLine>> lines = ReadPartsNow(context);
  if (!lines.ok()) {
    ShowRefusal(context, PartsAmendTitle(), lines.reason());
    return std::nullopt;
  }
  // Moved out, as the Outcome is done with, so that the whole file's lines are not copied.
  return std::move(lines.value());
}

// The parts' costs, or nothing once the refusal has been shown; both dialogues then end.
std::optional<PartCost> CostsNow(Context& context, const PartsBooks& books) {
  Outcome<PartCost> costs = PartCosts(context, books);
  if (!costs.ok()) {
    ShowRefusal(context, PartsAmendTitle(), costs.reason());
    return std::nullopt;
  }
  return std::move(costs.value());
}

// An item in use chosen at row 6; nothing for "E".
std::optional<PartsItem> AskAssembly(Context& context, const PartsBooks& books,
                                     const std::vector<PartsLine>& file,
                                     const std::string& prompt,
                                     bool all_allowed) {
  FormField<std::string> field;
  field.prompt = prompt;
  // Centres the prompt on column 30 with the answer right behind it: the 21 characters of
  // "Assembly Item Number " start at column 20 and the field at column 41.
  field.prompt_column = 30 - static_cast<int>(prompt.size()) / 2;
  field.row = 6;
  field.column = field.prompt_column + static_cast<int>(prompt.size());
  field.width = 5;
  field.name = "Assembly";
  field.takes = "an item number in use, such as A2 (F1 lists the items)";
  field.own_answers = {"E"};
  // Without all_allowed, "A" is not one of the field's own answers and is judged as an item number
  // like any other text.
  if (all_allowed) field.own_answers.push_back("A");
  field.help.title = prompt;
  field.help.takes = {
      "The item number of the assembly, such as A2: any item in use may "
      "be given lines."};
  if (all_allowed) field.help.keys.push_back({"A", "prints every assembly"});
  field.help.keys.push_back({"E", "returns to the amend or print question"});
  const PartsStructures structures(file);
  field.help.choices_heading = "Items in use";
  // The closure keeps its own copy of structures but only references to context and books, which
  // must outlive the question.
  field.help.choices = [&context, &books, structures] {
    return PartsItemChoices(context, books, structures);
  };
  // The check proves that the answer parses but keeps it as text, since the field's value is a
  // string; the item is parsed again once the answer is in.
  field.check = [&](const std::string& answer) -> Outcome<std::string> {
    const Outcome<PartsItem> item = ParsePartsItem(context, books, answer);
    if (!item.ok()) return RefusedWith(item.reason());
    return answer;
  };
  const FieldAnswer<std::string> answer = Ask(context, field);
  if (answer.Is("E")) return std::nullopt;
  // An item with an empty category stands for every assembly; RunPrintDialogue tests for exactly
  // that.
  if (answer.Is("A")) return PartsItem{};
  // Taking the value without a test relies on the check above having accepted this same text.
  return ParsePartsItem(context, books, *answer.value).value();
}

// Writes the assembly's structure in one update of the company, under the
// hold of STOCK that every writer of PARTS takes. Refused, with nothing
// written, when another terminal changed the assembly's lines since they
// were read, or when they would now make a structure contain itself.
Outcome<void> SaveStructure(Context& context, const StructureEdit& edit) {
  try {
    CompanyUpdate update(context, "parts explosion save",
                         {StockFilePart(context)});
    // The hold comes before the read, so that no other writer can change PARTS between the
    // comparison below and the writes.
    update.Hold();
    const Outcome<std::vector<PartsLine>> now =
        ReadPartsFile(context.platform.disk, PartsPath(context));
    if (!now.ok()) return RefusedWith(now.reason());
    const PartsStructures structures(now.value());
    // edit.read holds the lines as they were when the assembly was chosen. Only this assembly is
    // compared: changes made elsewhere to other assemblies do not stop the save, and they are
    // kept, because the new contents are built from `now` and not from edit.file.
    if (structures.LinesOf(edit.assembly) != edit.read)
      return RefusedWith("The lines of " + edit.assembly.Code() +
                         " have been changed on another terminal since "
                         "you chose it.\nYour changes have not been saved: "
                         "choose it again to see them as they are now.");
    // Judged against the file as it is now. If this edit gives A2 the component B1 while another
    // terminal has just given B1 the component A2, each looked right when it was typed, and the
    // loop shows only here.
    if (const Outcome<void> sound =
            structures.CheckNoCycle(edit.assembly, edit.lines);
        !sound.ok())
      return RefusedWith(sound.reason() + ".\nNothing has been saved.");
    const std::vector<PartsLine> after =
        WithStructure(now.value(), edit.assembly, edit.lines);
    FileRequest(context, "O", kPartsFile, PartsPath(context),
                kPartsRecordLength);
    // Counted once the file is open and before the first write, so that the changes are worked out
    // against the file as it stood.
    const long records = context.platform.files.RecordCount(kPartsFile);
    for (const PartsRecordWrite& write :
         PartsFileChanges(now.value(), records, after)) {
      // The bytes go into the file's buffer first, since the "W" request itself carries only the
      // record number.
      FileBuffer(context, kPartsFile) = write.bytes;
      FileRequest(context, "W", kPartsFile, "", 0, write.record);
    }
    // Reached only when every write has gone through; an exception on the way skips it.
    update.Commit();
    FileRequest(context, "C", kPartsFile);
    return {};
  } catch (const FileInUse& in_use) {
    // The exception may come before or after PARTS was opened, and the close is asked for in
    // either case.
    FileRequest(context, "C", kPartsFile);
    return RefusedWith(in_use.message);
  }
}

// The operator counts lines from 1, the result counts from 0: with 12 lines, "7" gives 6. E and C
// give nothing. With no lines every number is refused, which leaves only those two letters.
std::optional<std::size_t> AskLineNumber(Context& context,
                                         const StructureEdit& edit,
                                         const std::string& prompt) {
  FormField<std::size_t> field;
  field.prompt = prompt;
  field.prompt_column = 2;
  field.row = kCommandRow;
  field.column = 2 + static_cast<int>(prompt.size());
  field.width = 3;
  field.name = "Line No.";
  field.takes =
      edit.lines.empty()
          ? std::string("a line number; the assembly has no lines")
          : "a line number from 1 to " + std::to_string(edit.lines.size());
  field.own_answers = {"E", "C"};
  field.help.keys = {{"E or C", "deletes nothing"}};
  field.check = [&](const std::string& answer) -> Outcome<std::size_t> {
    // Digits are checked first because std::stoul throws on letters; a field of three characters
    // cannot overflow it.
    if (!CheckDigits(answer)) return RefusedWith(field.Refusal());
    const std::size_t n = std::stoul(answer);
    if (n < 1 || n > edit.lines.size()) return RefusedWith(field.Refusal());
    return n - 1;
  };
  const FieldAnswer<std::size_t> answer = Ask(context, field);
  ClearToEndOfLine(context, kCommandRow, 1);
  if (!answer.value) return std::nullopt;
  return *answer.value;
}

// Built from the edit as it stands, because E saves when there are changes and merely goes back
// when there are none.
FieldHelp CommandHelp(const StructureEdit& edit) {
  FieldHelp help;
  help.title = "Line No.";
  help.takes = {"The number of a line to amend, or one of the letters."};
  help.keys = {{"A", "adds a line at the end"},
               {"D", "deletes a line"},
               {"N", "shows the next lines"},
               {"B", "shows the lines before"},
               {"E", edit.Changed() ? std::string("saves the lines")
                                    : "returns to the assembly number"},
               {"C", "gives up the changes: the lines stay as saved"}};
  return help;
}

// Returns the command: "A", "D", "N", "B", "E", "C" or a line index.
struct Command {
  // Empty when a line was chosen; `line` is then its index from 0. With a letter, `line` is 0 and
  // means nothing.
  std::string letter;
  std::size_t line = 0;
};

Command AskCommand(Context& context, const StructureEdit& edit) {
  FormField<std::size_t> field;
  field.prompt = "Line No. ";
  field.prompt_column = 2;
  field.row = kCommandRow;
  field.column = 11;
  field.width = 3;
  field.name = "Line No.";
  field.takes = "a line number, or A, D, N, B, E or C";
  field.own_answers = {"A", "D", "N", "B", "E", "C"};
  field.help = CommandHelp(edit);
  field.check = [&](const std::string& answer) -> Outcome<std::size_t> {
    // With no lines the range would read "1 to 0", so the message points to A instead.
    const std::string refusal =
        edit.lines.empty()
            ? std::string("There are no lines yet: A adds one; E or C ends")
            : "Line No.: 1 to " + std::to_string(edit.lines.size()) +
                  ", or A add, D delete, N next, B back, E save, C cancel";
    if (!CheckDigits(answer)) return RefusedWith(refusal);
    const std::size_t n = std::stoul(answer);
    if (n < 1 || n > edit.lines.size()) return RefusedWith(refusal);
    return n - 1;
  };
  ClearToEndOfLine(context, kCommandRow, 1);
  const FieldAnswer<std::size_t> answer = Ask(context, field);
  // An answer is either one of the letters, in `own`, or an index that the check has passed, in
  // `value`.
  if (answer.own) return {*answer.own, 0};
  return {"", *answer.value};
}

// Takes commands until C, an E with nothing changed, or a save that succeeds. Commands alter
// edit.lines and the window only; edit.read must stay as it was read, or SaveStructure could no
// longer tell that another terminal had changed the assembly.
void AmendAssembly(Context& context, const PartsBooks& books,
                   const PartCost& costs, StructureEdit& edit) {
  ShowStructure(context, books, costs, edit);
  for (;;) {
    const Command command = AskCommand(context, edit);
    if (command.letter == "E") {
      if (!edit.Changed()) return;
      const Outcome<void> saved = SaveStructure(context, edit);
      if (saved.ok()) {
        context.platform.log.Add("saved parts of " + edit.assembly.Code());
        return;
      }
      // A refused save keeps the operator's lines and returns to the question, so that a loop can
      // be corrected and saved again. After a clash with another terminal, edit.read is still the
      // old state, so saving goes on being refused while the file differs from it; C gives up and
      // lets the assembly be chosen afresh.
      ShowRefusal(context, PartsAmendTitle(), saved.reason());
      ShowStructure(context, books, costs, edit);
      continue;
    }
    if (command.letter == "C") return;
    if (command.letter == "N" || command.letter == "B") {
      // N and B reach the window as Page Down and Page Up. When it cannot move, the refusal is
      // shown without drawing the screen again.
      const ScrollWindow::Move move =
          edit.window.Take(command.letter == "N" ? kKeyPageDown : kKeyPageUp);
      if (move != ScrollWindow::Move::kMoved)
        RefuseAnswer(context, "There are no more lines that way");
      else
        ShowStructure(context, books, costs, edit);
      continue;
    }
    if (command.letter == "D") {
      if (edit.lines.empty()) {
        RefuseAnswer(context, "There are no lines to delete");
        continue;
      }
      const std::optional<std::size_t> line =
          AskLineNumber(context, edit, "Delete line No. ");
      // The lines after it move up by one, so the numbers on the screen hold only once it is drawn
      // again.
      if (line) edit.lines.erase(edit.lines.begin() + static_cast<long>(*line));
      ShowStructure(context, books, costs, edit);
      continue;
    }
    // Adding passes the index one past the last line: with 4 lines, A gives 4, while the answer
    // "4" gives 3, the last existing line.
    const std::size_t index =
        command.letter == "A" ? edit.lines.size() : command.line;
    const bool done = EditLine(context, books, edit, index);
    ShowStructure(context, books, costs, edit);
    // Comes after the redraw, so that the redraw cannot cover it.
    if (!done) ShowHint(context, "Line given up: the lines are as they were");
  }
}

void RunAmendDialogue(Context& context, const PartsBooks& books) {
  for (;;) {
    ShowScreenHeader(context, PartsAmendTitle());
    // Read on every round, so that a save just made, here or on another terminal, shows in the
    // next choice.
    const std::optional<std::vector<PartsLine>> file = LinesNow(context);
    if (!file) return;
    const std::optional<PartsItem> assembly =
        AskAssembly(context, books, *file, "Assembly Item Number ", false);
    if (!assembly) return;
    const std::optional<PartCost> costs = CostsNow(context, books);
    if (!costs) return;
    StructureEdit edit;
    edit.assembly = *assembly;
    edit.description = PartsItemName(context, books, *assembly);
    edit.file = *file;
    edit.read = PartsStructures(*file).LinesOf(*assembly);
    // Both start equal; from here on only `lines` is edited.
    edit.lines = edit.read;
    AmendAssembly(context, books, *costs, edit);
  }
}

void RunPrintDialogue(Context& context, const PartsBooks& books) {
  for (;;) {
    ShowScreenHeader(context, PartsAmendTitle());
    const std::optional<std::vector<PartsLine>> file = LinesNow(context);
    if (!file) return;
    const std::optional<PartsItem> chosen = AskAssembly(
        context, books, *file, "Assembly to print (A for all) ", true);
    if (!chosen) return;
    const PartsStructures structures(*file);
    std::vector<PartsItem> assemblies = chosen->category.empty()
                                            ? structures.Assemblies()
                                            : std::vector<PartsItem>{*chosen};
    // The test for an empty list must come first, as front() of an empty vector is undefined.
    // Looking at the front alone is enough: the list is either the one chosen item, which may have
    // no lines, or what Assemblies() returned.
    if (assemblies.empty() || !structures.IsAssembly(assemblies.front())) {
      RefuseAnswer(context,
                   chosen->category.empty()
                       ? "No assembly has lines yet: nothing to print"
                       : chosen->Code() + " has no lines: nothing to print");
      continue;
    }
    // Fetched only once there is something to print.
    const std::optional<PartCost> costs = CostsNow(context, books);
    if (!costs) return;
    const std::string printing = "PRINTING PARTS EXPLOSION";
    WriteAt(context, 13, CentreColumn(printing, 80, 1), printing);
    const Outcome<void> printed =
        PrintStructures(context, books, structures, *costs, assemblies);
    if (!printed.ok()) {
      ShowRefusal(context, PartsAmendTitle(), printed.reason());
      continue;
    }
    // The report goes to the printer as one job, and the help line says
    // so under the next question.
    ShowScreenHeader(context, PartsAmendTitle());
    EndPrintRun(context);
  }
}

}  // namespace

void RunPartsAmendProgram(Context& context) {
  ProgramStart(context);
  // Made once and passed by reference to both dialogues for the whole run.
  const PartsBooks books = StartPartsProgram(context, PartsAmendTitle());
  const std::string question = "Amend or Print Parts Explosions ? (A/P) ";
  for (;;) {
    ShowScreenHeader(context, PartsAmendTitle());
    WriteAt(context, 7, 20, question);
    FieldHelp help;
    help.title = question;
    help.takes = {"One capital letter: A or P."};
    help.keys = {{"A", "amends the lines of an assembly"},
                 {"P", "prints the structure of one assembly or of all"},
                 {"E", "returns to the stock control menu"}};
    SetFieldHelp(context, help);
    const std::string answer = InputField(context, 1);
    // The loop has no exit of its own; the program is left through this call.
    if (answer == "E") ReturnToMenu(context, INMAIN);
    if (answer == "A") {
      RunAmendDialogue(context, books);
    } else if (answer == "P") {
      RunPrintDialogue(context, books);
    } else {
      RefuseAnswer(context, "Answer A to amend, P to print or E to end");
    }
  }
}

}  // namespace books
