/*
 * Shows the stock control menu and passes control to the program chosen. The installation options
 * decide which of nine rows are shown, and the rows left are numbered afresh, so the number typed
 * is a place in the list shown and not in the full table. The same list feeds the drawing, the
 * help and the choice, which keeps them in step. The question repeats until an answer leads to
 * another program or ends the session.
 */
#include "stockmenu/stock_menu.h"

#include <string_view>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "stockmenu/program_disk.h"

namespace books {

namespace {

constexpr int kFrameLeft = 20;
// The 38 characters of the horizontal line and one corner on each side fill columns 20 to 59
// exactly.
constexpr int kFrameRight = 59;
constexpr int kOptionColumn = 21;

// The nine rows of the menu table, in their order; every row starts
// enabled, without the program-disk check.
struct NineRow {
  std::string_view text;
  ProgramName program;
};
constexpr NineRow kNineRows[] = {
    {"Stock File Amend/Print", INITEM},
    {"Stock Movement", INMOVE},
    {"Print Stock Valuation", INVALUE},
    {"Unit Table Amend/Print", INUNITS},
    {"Print Price Lists", INPRICE},
    {"Parts Explosion Amend/Print", BXAMEND},
    {"Parts Explosion Enquiry", BXENQ},
    {"Print Job Tickets", BXTICKET},
    {"Print Job Cards", BXCARDS},
};

// A row with its switch. Rows are switched off in place and not removed, so that the fixed
// positions used by BuildStockMenu stay valid until the end.
struct MenuTableRow {
  StockMenuRow row;
  bool enabled = true;
};

std::vector<MenuTableRow> NineRows() {
  std::vector<MenuTableRow> rows;
  for (const NineRow& nine : kNineRows)
    rows.push_back(
        {StockMenuRow{std::string(nine.text), nine.program, false, ""}, true});
  return rows;
}

std::string Box(int code) { return std::string(1, static_cast<char>(code)); }

// The sides cover one row for each of the n options and one for the E line. With n = 9 they run
// from row 8 to 17, and the bottom is on row 18.
void DrawFrame(Context& context, int n) {
  const std::string line(38, static_cast<char>(196));
  WriteAt(context, 7, kFrameLeft, Box(218) + line + Box(191));
  for (int row = 8; row <= 8 + n; ++row) {
    WriteAt(context, row, kFrameLeft, Box(179));
    WriteAt(context, row, kFrameRight, Box(179));
  }
  WriteAt(context, 9 + n, kFrameLeft, Box(192) + line + Box(217));
}

void ShowOptions(Context& context, const std::vector<StockMenuRow>& menu) {
  const int n = static_cast<int>(menu.size());
  for (int k = 1; k <= n; ++k) {
    const std::string number = std::to_string(k);
    AT(context, 7 + k, kOptionColumn);
    SetColours(context, Scheme::kBright);
    // Pads the number to two places, so that one-digit and two-digit numbers end in the same
    // column. It holds for up to 99 rows, and the table has nine.
    WriteText(context, std::string(2 - number.size(), ' ') + number);
    SetColours(context, Scheme::kNormal);
    WriteText(context, " " + menu[static_cast<std::size_t>(k - 1)].text);
  }
  AT(context, 8 + n, kOptionColumn);
  SetColours(context, Scheme::kBright);
  WriteText(context, " E END");
  SetColours(context, Scheme::kNormal);
}

// Puts the names CUSTNA, CUSTCTRL and STRAN into the session before the top menu starts, since
// stock programs such as INITEM set the supplier files' names there.
[[noreturn]] void LeaveForTopMenu(Context& context) {
  SessionContext& session = context.session;
  session.ledger_name_file = "CUSTNA";
  session.ledger_control_file = "CUSTCTRL";
  session.ledger_transaction_file = "STRAN";
  ProgramDiskCheck(context, TOPMENU, "MASTER");
  TransferTo(context, TOPMENU);
}

// The disk check, where the row asks for it, comes before the files are closed and control is
// passed on. The rows built in this menu have it switched off.
[[noreturn]] void StartChosen(Context& context, const StockMenuRow& row) {
  if (row.program_disk_check)
    ProgramDiskCheck(context, row.program, row.disk_name);
  context.platform.files.CloseAll();
  TransferTo(context, row.program);
}

// Asks until the answer transfers control or ends the session.
[[noreturn]] void AskForOption(Context& context,
                               const std::vector<StockMenuRow>& menu) {
  const int n = static_cast<int>(menu.size());
  std::vector<std::string> options;
  // The menu shows every row as specified; only its help says which of
  // them are not installed yet.
  for (const StockMenuRow& row : menu) {
    // Without a program registry there is nothing to ask, so the row counts as installed.
    const bool installed = context.programs == nullptr ||
                           context.programs->Installed(row.program.str());
    options.push_back(row.text + " (" + row.program.str() +
                      (installed ? ")" : ", not installed yet)"));
  }
  for (;;) {
    WriteAt(context, 11 + n, kOptionColumn,
            "    Which Option Do You Require ? ");
    SetFieldHelp(context, MenuHelp("Which Option Do You Require ?", options,
                                   "leaves stock control for the top menu"));
    const std::string answer = InputField(context, 2);
    // An empty answer must be caught here, because the search below finds an empty text in any
    // string and would leave the menu.
    if (answer.empty()) continue;
    if (std::string("Ee").find(answer) != std::string::npos)
      LeaveForTopMenu(context);
    // Ends the whole session from the menu, after closing the files.
    if (answer == "QQ") {
      context.platform.files.CloseAll();
      EndSession(context);
    }
    // Only digits may reach std::stoi, which throws on text without a number; the entry width of 2
    // keeps the value small. A number outside 1 to n, such as 0, falls through to the refusal.
    if (CheckDigits(answer)) {
      const int number = std::stoi(answer);
      if (number >= 1 && number <= n)
        StartChosen(context, menu[static_cast<std::size_t>(number - 1)]);
    }
    RefuseAnswer(context, MenuRefusal(n));
  }
}

}  // namespace

// Switches rows off by their place in the full table, then gathers the others in order. With
// option_5 "N" alone, rows 2, 3 and 5 go, and Unit Table Amend/Print moves up from 4 to 2.
std::vector<StockMenuRow> BuildStockMenu(const std::string& option_5,
                                         const std::string& option_47,
                                         const std::string& option_49) {
  std::vector<MenuTableRow> rows = NineRows();
  if (option_5 == "N") {
    // Places are counted from 1 here, as in the table, and reduced by 1 for the index.
    for (int i : {2, 3, 5})
      rows[static_cast<std::size_t>(i - 1)].enabled = false;
  }
  if (option_47 == "N") {
    for (int i : {6, 7, 8, 9})
      rows[static_cast<std::size_t>(i - 1)].enabled = false;
  }
  // Index 8 is the ninth row, Print Job Cards; the other three rows that "N" removes stay.
  if (option_47 == "2") rows[8].enabled = false;
  // Changes the fifth row's text and program but not its switch, so a row hidden by option_5 stays
  // hidden.
  if (option_49 == "1") {
    rows[4].row.text = "Driver/Agent Price Lists";
    rows[4].row.program = INAGENT;
  }
  std::vector<StockMenuRow> shown;
  for (const MenuTableRow& row : rows)
    if (row.enabled) shown.push_back(row.row);
  return shown;
}

void RunStockMenu(Context& context) {
  ProgramStart(context);
  context.platform.files.CloseAll();
  ShowScreenHeader(context, "STOCK CONTROL MAIN MENU");
  const std::vector<std::string> options =
      LoadInstallationOptions(context, {5, 45, 47, 49});
  // The values come in the order of the numbers requested, so indexes 0, 2 and 3 are options 5, 47
  // and 49. Index 1 is option 45, which only decides on the frame: "2" leaves it out.
  const std::vector<StockMenuRow> menu =
      BuildStockMenu(options[0], options[2], options[3]);
  if (options[1] != "2") DrawFrame(context, static_cast<int>(menu.size()));
  ShowOptions(context, menu);
  AskForOption(context, menu);
}

}  // namespace books
