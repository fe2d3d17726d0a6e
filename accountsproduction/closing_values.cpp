#include "accountsproduction/closing_values.h"

#include <array>

#include "accountsproduction/closing_items.h"
#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/screen_ops.h"
#include "nominal/account_help.h"

namespace books {

namespace {

constexpr int kMessageRow = 23;

// What the operator is doing on the screen: the item last chosen and the
// row toggle of every item (-1 or 0).
struct ClosingScreen {
  explicit ClosingScreen(ProductionState& s) : state(s), context(s.context) {}
  ProductionState& state;
  Context& context;
  int previous_item = 0;
  std::array<int, kClosingItemCount> toggles = {-1, -1, -1, -1, -1};
};

// How an account question ended.
enum class Answer { kTaken, kBack };

// The message on row 23 and, on the help line, `hint` (the message itself
// when none is given).
void ShowMessage(Context& context, const std::string& text,
                 const std::string& hint = "") {
  WriteAt(context, kMessageRow, 1, text);
  ClearToEndOfLine(context, kMessageRow, 1 + static_cast<int>(text.size()));
  RefuseAnswer(context, hint.empty() ? text : hint);
}

void ShowScreen(Context& context) {
  ShowScreenHeader(context, kProductionTitle);
  WriteAt(context, 7, 1, "ENTER CLOSING VALUES       A/C No.       VALUE");
  for (int item = 1; item <= kClosingItemCount; ++item) {
    const ClosingItem& closing = ClosingItemNumber(item);
    WriteAt(context, closing.row, 1, closing.menu_text);
  }
}

// The item number typed at "Select 1-5 or E : ", or 0 for "E".
int SelectItem(ClosingScreen& screen) {
  Context& context = screen.context;
  for (;;) {
    WriteAt(context, 20, 28, "Select 1-5 or E : ");
    std::vector<std::string> items;
    for (int item = 1; item <= kClosingItemCount; ++item)
      items.push_back(ClosingItemNumber(item).type_name);
    FieldHelp help = MenuHelp("Select 1-5 or E :", items,
                              "ends the closing values and posts them");
    help.enter =
        screen.previous_item != 0
            ? "takes item " + std::to_string(screen.previous_item) + " again"
            : "takes the last item again (none yet)";
    SetFieldHelp(context, help);
    const std::string answer = InputField(context, 1);
    if (answer == "E") {
      ClearToEndOfLine(context, kMessageRow, 1);
      return 0;
    }
    if (answer.empty() && screen.previous_item != 0) {
      WriteAt(context, 20, 45, std::to_string(screen.previous_item));
      return screen.previous_item;
    }
    if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '5')
      return answer[0] - '0';
    RefuseAnswer(context,
                 answer.empty()
                     ? std::string("No item chosen yet for Enter to repeat: "
                                   "type 1 to 5, or E")
                     : "Select an item 1 to 5, or E to post the values");
  }
}

// Why the item cannot be entered now, or empty.
std::string Refusal(const ClosingScreen& screen, int item) {
  if (screen.state.lines.size() >= kMaxAdjustmentLines)
    return "No more than " + std::to_string(kMaxAdjustmentLines) +
           " closing values can be entered: press E to post them";
  return ItemProblem(screen.state.ledger, screen.context.session.account_count,
                     item);
}

// Asks for the chosen account of `item` on `row` (item 3 takes the work in
// progress account); fills in the account and its contra account.
Answer AskAccount(ClosingScreen& screen, int item, int row, int& chosen,
                  int& contra) {
  Context& context = screen.context;
  NominalLedger& ledger = screen.state.ledger;
  const ClosingItem& closing = ClosingItemNumber(item);
  const int count = context.session.account_count;
  for (;;) {
    ClearToEndOfLine(context, row, 30);
    std::string typed;
    if (item == 3) {
      chosen = ledger.FindCategory("ZA").first_account;
      typed = std::to_string(chosen);
      WriteAt(context, row, 30, typed);
    } else {
      AT(context, row, 30);
      const CategoryRange range =
          closing.required_category.empty()
              ? CategoryRange{1, count, ""}
              : ledger.FindCategory(closing.required_category);
      FieldHelp help =
          AccountFieldHelp(ledger, closing.type_name + " account",
                           range.first_account, range.last_account);
      help.keys = {{"C", "goes back to Select 1-5 or E"}};
      SetFieldHelp(context, help);
      typed = InputField(context, 3);
      if (typed == "C") return Answer::kBack;
      const AccountCheck check = ledger.CheckAccountNumber(typed);
      if (check.flag != "Y") {
        RefuseAnswer(context, AccountRefusal(count, typed));
        continue;
      }
      if (!closing.required_category.empty() &&
          check.category != closing.required_category) {
        ShowMessage(
            context,
            "Account " + typed + " is not a valid " + closing.type_name +
                " account",
            "Account " + typed + " is not a " + closing.type_name +
                " account: " +
                AccountRange(range.first_account, range.last_account) +
                (range.first_account == range.last_account ? " is" : " are"));
        continue;
      }
      chosen = check.account;
    }
    const ContraChoice choice = ContraAccount(ledger, count, item, chosen);
    if (choice.problem.empty()) {
      contra = choice.account;
      return Answer::kTaken;
    }
    ShowMessage(context, choice.problem);
    if (item == 3) return Answer::kBack;
  }
}

// Asks for the value on `row`, beside the name of the account it is for;
// kBack when the operator typed "C".
Answer AskAmount(ClosingScreen& screen, int row,
                 const std::string& account_name, double& amount) {
  Context& context = screen.context;
  ClearToEndOfLine(context, kMessageRow, 1);
  for (;;) {
    WriteAt(context, row, 49, account_name.substr(0, 30));
    AT(context, row, 37);
    FieldHelp help;
    help.title = "Closing value";
    help.takes = {
        "An amount such as 1250 or 1250.50: digits with two "
        "decimals or none, a minus sign allowed. A value for an "
        "item and account typed before is replaced; 0 cancels it."};
    help.keys = {{"C", "goes back to the account"}};
    SetFieldHelp(context, help);
    const std::string typed = InputField(context, 10);
    if (typed == "C") return Answer::kBack;
    const AmountCheck check = ValidateAmount(typed);
    if (!check.ok) {
      ShowHint(context,
               "Value: digits with two decimals or none, e.g. 1250.50; "
               "0 cancels");
      continue;
    }
    WriteAt(context, row, 37, check.display);
    amount = check.amount;
    return Answer::kTaken;
  }
}

// A new value for an item and account replaces every earlier one.
void AddLine(ProductionState& state, int item, int chosen, int contra,
             double amount) {
  const bool chosen_is_debit = ClosingItemNumber(item).chosen_is_debit;
  for (AdjustmentLine& line : state.lines) {
    const int held = chosen_is_debit ? line.debit_account : line.credit_account;
    if (line.item == item && held == chosen) line.amount = 0;
  }
  AdjustmentLine line;
  line.item = item;
  line.amount = amount;
  line.debit_account = chosen_is_debit ? chosen : contra;
  line.credit_account = chosen_is_debit ? contra : chosen;
  state.lines.push_back(line);
}

// One entry for `item`: account, then value. Returns when the entry is
// made or the operator went back to the item question.
void EnterItem(ClosingScreen& screen, int item) {
  int& toggle = screen.toggles[static_cast<std::size_t>(item - 1)];
  const int row = ClosingItemNumber(item).row + 1 + toggle;
  for (;;) {
    int chosen = 0;
    int contra = 0;
    if (AskAccount(screen, item, row, chosen, contra) == Answer::kBack) return;
    const Account account = screen.state.ledger.ReadAccount(chosen);
    double amount = 0;
    if (AskAmount(screen, row, account.name, amount) == Answer::kBack) {
      // Work in progress has no account question to go back to.
      if (item == 3) return;
      continue;
    }
    AddLine(screen.state, item, chosen, contra, amount);
    toggle = toggle == -1 ? 0 : -1;
    return;
  }
}

}  // namespace

void EnterClosingValues(ProductionState& state) {
  ClosingScreen screen(state);
  ShowScreen(state.context);
  for (;;) {
    const int item = SelectItem(screen);
    if (item == 0) return;
    screen.previous_item = item;
    const std::string refusal = Refusal(screen, item);
    if (!refusal.empty()) {
      ShowMessage(state.context, refusal);
      continue;
    }
    EnterItem(screen, item);
  }
}

}  // namespace books
