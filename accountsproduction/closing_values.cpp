#include "accountsproduction/closing_values.h"

#include <array>

#include "accountsproduction/closing_items.h"
#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/screen_ops.h"
#include "nominal/account_help.h"
#include "stock/stock_valuation.h"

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

// The accounts of an entry: the one chosen for the item and its contra.
struct EntryAccounts {
  int chosen = 0;
  int contra = 0;
};

// The screen's own message on row 23.
void WriteMessage(Context& context, const std::string& text) {
  WriteAt(context, kMessageRow, 1, text);
  ClearToEndOfLine(context, kMessageRow, 1 + static_cast<int>(text.size()));
}

// A refusal shown on row 23 as well as on the help line.
void ShowMessage(Context& context, const std::string& text) {
  WriteMessage(context, text);
  RefuseAnswer(context, text);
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
  FormField<int> field;
  field.prompt = "Select 1-5 or E : ";
  field.prompt_column = 28;
  field.row = 20;
  field.column = 46;
  field.width = 1;
  field.own_answers = {"E"};
  std::vector<std::string> items;
  for (int item = 1; item <= kClosingItemCount; ++item)
    items.push_back(ClosingItemNumber(item).type_name);
  field.help = MenuHelp("Select 1-5 or E :", items,
                        "ends the closing values and posts them");
  field.help.enter =
      screen.previous_item != 0
          ? "takes item " + std::to_string(screen.previous_item) + " again"
          : "takes the last item again (none yet)";
  field.check = [&](const std::string& answer) -> Outcome<int> {
    if (answer.empty() && screen.previous_item != 0) {
      WriteAt(context, 20, 45, std::to_string(screen.previous_item));
      return screen.previous_item;
    }
    if (answer.size() == 1 && answer[0] >= '1' && answer[0] <= '5')
      return answer[0] - '0';
    return RefusedWith(answer.empty()
                           ? "No item chosen yet for Enter to repeat: type 1 "
                             "to 5, or E"
                           : "Select an item 1 to 5, or E to post the values");
  };
  const FieldAnswer<int> answer = Ask(context, field);
  if (answer.value) return *answer.value;
  ClearToEndOfLine(context, kMessageRow, 1);
  return 0;
}

// Whether the item can be entered now.
Outcome<void> CheckEntry(const ClosingScreen& screen, int item) {
  if (screen.state.lines.size() >= kMaxAdjustmentLines)
    return RefusedWith("No more than " + std::to_string(kMaxAdjustmentLines) +
                       " closing values can be entered: press E to post them");
  return CheckItemEntries(screen.state.ledger,
                          screen.context.session.account_count, item);
}

// The typed account of `item` as the item takes it, with its contra
// account; refused on row 23 as well as the help line where the screen has
// its own message.
Outcome<EntryAccounts> CheckAccount(ClosingScreen& screen, int item,
                                    const std::string& typed) {
  Context& context = screen.context;
  NominalLedger& ledger = screen.state.ledger;
  const ClosingItem& closing = ClosingItemNumber(item);
  const int count = context.session.account_count;
  const AccountCheck check = ledger.CheckAccountNumber(typed);
  if (check.flag != "Y") return RefusedWith(AccountRefusal(count, typed));
  if (!closing.required_category.empty() &&
      check.category != closing.required_category) {
    const CategoryRange range = ledger.FindCategory(closing.required_category);
    WriteMessage(context, "Account " + typed + " is not a valid " +
                              closing.type_name + " account");
    return RefusedWith(
        "Account " + typed + " is not a " + closing.type_name +
        " account: " + AccountRange(range.first_account, range.last_account) +
        (range.first_account == range.last_account ? " is" : " are"));
  }
  const Outcome<int> contra = ContraAccount(ledger, count, item, check.account);
  if (!contra.ok()) {
    WriteMessage(context, contra.reason());
    return RefusedWith(contra.reason());
  }
  return EntryAccounts{check.account, contra.value()};
}

// Asks for the chosen account of `item` on `row` (item 3 takes the work in
// progress account); fills in the account and its contra account.
Answer AskAccount(ClosingScreen& screen, int item, int row,
                  EntryAccounts& accounts) {
  Context& context = screen.context;
  NominalLedger& ledger = screen.state.ledger;
  const ClosingItem& closing = ClosingItemNumber(item);
  const int count = context.session.account_count;
  ClearToEndOfLine(context, row, 30);
  if (item == 3) {
    const int chosen = ledger.FindCategory("ZA").first_account;
    WriteAt(context, row, 30, std::to_string(chosen));
    const Outcome<int> contra = ContraAccount(ledger, count, item, chosen);
    if (!contra.ok()) {
      ShowMessage(context, contra.reason());
      return Answer::kBack;
    }
    accounts = EntryAccounts{chosen, contra.value()};
    return Answer::kTaken;
  }
  const CategoryRange range =
      closing.required_category.empty()
          ? CategoryRange{1, count, ""}
          : ledger.FindCategory(closing.required_category);
  FormField<EntryAccounts> field;
  field.row = row;
  field.column = 30;
  field.width = 3;
  field.own_answers = {"C"};
  field.help = AccountFieldHelp(ledger, closing.type_name + " account",
                                range.first_account, range.last_account);
  field.help.keys = {{"C", "goes back to Select 1-5 or E"}};
  field.check = [&screen, item](const std::string& typed) {
    return CheckAccount(screen, item, typed);
  };
  const FieldAnswer<EntryAccounts> answer = Ask(context, field);
  if (!answer.value) return Answer::kBack;
  accounts = *answer.value;
  return Answer::kTaken;
}

// Asks for the value on `row`, beside the name of the account it is for;
// kBack when the operator typed "C".
Answer AskAmount(ClosingScreen& screen, int item, int row,
                 const std::string& account_name, double& amount) {
  Context& context = screen.context;
  ClearToEndOfLine(context, kMessageRow, 1);
  FormField<AmountCheck> field;
  // The account's name stands beside the value while it is asked.
  field.prompt = account_name.substr(0, 30);
  field.prompt_column = 49;
  field.row = row;
  field.column = 37;
  field.width = 10;
  field.own_answers = {"C"};
  field.help.title = "Closing value";
  field.help.takes = {
      "An amount such as 1250 or 1250.50: digits with two "
      "decimals or none, a minus sign allowed. A value for an "
      "item and account typed before is replaced; 0 cancels it."};
  field.help.keys = {{"C", "goes back to the account"}};
  // The trading stock's value is typed beside what the stock file says.
  if (item == 1) {  // trading stocks
    const std::string note =
        StockValueNote(context.platform.disk, context.session);
    if (!note.empty()) {
      field.help.takes.push_back(note);
      ShowHint(context, note);
    }
  }
  field.bell = false;
  field.check = [](const std::string& typed) -> Outcome<AmountCheck> {
    const AmountCheck check = ValidateAmount(typed);
    if (!check.ok)
      return RefusedWith(
          "Value: digits with two decimals or none, e.g. 1250.50; 0 cancels");
    return check;
  };
  const FieldAnswer<AmountCheck> answer = Ask(context, field);
  if (!answer.value) return Answer::kBack;
  WriteAt(context, row, 37, answer.value->display);
  amount = answer.value->amount;
  return Answer::kTaken;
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
    EntryAccounts accounts;
    if (AskAccount(screen, item, row, accounts) == Answer::kBack) return;
    const Account account = screen.state.ledger.ReadAccount(accounts.chosen);
    double amount = 0;
    if (AskAmount(screen, item, row, account.name, amount) == Answer::kBack) {
      // Work in progress has no account question to go back to.
      if (item == 3) return;
      continue;
    }
    AddLine(screen.state, item, accounts.chosen, accounts.contra, amount);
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
    const Outcome<void> entry = CheckEntry(screen, item);
    if (!entry.ok()) {
      ShowMessage(state.context, entry.reason());
      continue;
    }
    EnterItem(screen, item);
  }
}

}  // namespace books
