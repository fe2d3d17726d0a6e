#include "postingrun/line_entry.h"

#include <algorithm>
#include <cstdio>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/screen_ops.h"
#include "nominal/account_help.h"
#include "postingrun/run_screen.h"

namespace books {
namespace {

// Column of each field of a line row.
constexpr int kDateColumn = 8;
constexpr int kDebitAccountColumn = 21;
constexpr int kDebitReferenceColumn = 28;
constexpr int kDebitAmountColumn = 36;
constexpr int kCreditAccountColumn = 54;
constexpr int kCreditReferenceColumn = 61;
constexpr int kCreditAmountColumn = 69;

struct Side {
  const char* name;  // "Debit" or "Credit"
  int& account;
  std::string& reference;
  double& amount;
  double& total;
  std::string& last_reference;
  int account_column;
  int reference_column;
  int amount_column;
};

Side DebitSide(PostingProgram& p, RunLine& line) {
  return Side{"Debit",
              line.debit_account,
              line.debit_reference,
              line.debit_amount,
              p.run.debit_total,
              p.last_debit_reference,
              kDebitAccountColumn,
              kDebitReferenceColumn,
              kDebitAmountColumn};
}

Side CreditSide(PostingProgram& p, RunLine& line) {
  return Side{"Credit",
              line.credit_account,
              line.credit_reference,
              line.credit_amount,
              p.run.credit_total,
              p.last_credit_reference,
              kCreditAccountColumn,
              kCreditReferenceColumn,
              kCreditAmountColumn};
}

// Pounds and pence with blanks between the thousands: 9 999 999.99.
std::string Spaced(double amount) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", amount);
  std::string digits = text;
  const std::size_t point = digits.find('.');
  for (std::size_t at = point; at > 3; at -= 3) digits.insert(at - 3, " ");
  return digits;
}

// A typed amount the run can take: valid, not negative, and small enough
// that the side's total (`other_amounts` without this amount) stays below
// the money size limit, so that the total's money text stays a number.
Outcome<AmountCheck> AmountAnswer(Context& context, const std::string& text,
                                  double other_amounts) {
  AmountCheck check = ValidateAmount(text);
  const double limit = context.values.money_size_limit;
  const double room = limit - 0.01 - other_amounts;
  if (!check.ok)
    return RefusedWith(
        "Amount: digits with two decimals or none, e.g. 12 or 12.50");
  if (check.amount < 0)
    return RefusedWith("Amount: not negative; the column says debit or credit");
  if (check.amount >= limit || other_amounts + check.amount >= limit - 0.005)
    return RefusedWith(
        other_amounts == 0
            ? "Amount: at most " + Spaced(limit - 0.01) + ", two decimals"
            : "Amount: at most " + Spaced(std::max(0.0, room)) +
                  " more on this side, the run's total stays below " +
                  Spaced(limit));
  return check;
}

// A side's total after a change by `change`, kept at two decimals: the
// value of its own money text, however often it is amended, so that a run
// out by a penny never looks balanced and a balanced one never looks out.
void ChangeTotal(Context& context, double& total, double change) {
  total = RoundedMoney(context, total + change);
}

FieldHelp AmountHelp(const Side& side, bool keep) {
  FieldHelp help;
  help.title = std::string(side.name) + " amount";
  help.takes = {
      "An amount such as 12, 12.50 or .50: digits with two "
      "decimals or none, not negative, at most 9 999 999.99 (the "
      "run's total on each side stays below 10 000 000)."};
  if (keep) help.enter = "as the first key keeps the amount shown";
  help.keys = {{"C", keep ? "(a new line) goes back to the account"
                          : "goes back to the account"}};
  return help;
}

FieldHelp ReferenceHelp(const Side& side, bool keep) {
  FieldHelp help;
  help.title = std::string(side.name) + " reference";
  help.takes = {"Up to 6 characters of any kind."};
  help.enter = keep ? "as the first key keeps the reference shown"
                    : "repeats the last " + std::string(side.name) +
                          " reference (" +
                          (side.last_reference.empty() ? "none yet"
                                                       : side.last_reference) +
                          ")";
  return help;
}

FieldHelp SideAccountHelp(PostingProgram& p, const Side& side, bool amending) {
  FieldHelp help =
      AccountFieldHelp(p.ledger, std::string(side.name) + " account", 1,
                       p.context.session.account_count);
  const bool debit = std::string(side.name) == "Debit";
  if (amending) {
    help.enter = "keeps the account (or leaves the side empty)";
    help.keys = {{"C", "removes this side from the line"}};
  } else if (debit) {
    help.enter = "leaves the line without a debit side";
    help.keys = {{"C", "starts the line again, before a reference"}};
  } else {
    help.enter = "ends the line with its debit side only";
    help.keys = {{"E", "ends the entry of the run here"}};
  }
  return help;
}

// The account number typed, its name shown on row 22; refused with the
// accounts the ledger has.
Outcome<int> AccountAnswer(PostingProgram& p, const std::string& text) {
  const AccountCheck check = p.ledger.CheckAccountNumber(text);
  if (check.flag != "Y")
    return RefusedWith(AccountRefusal(p.context.session.account_count, text));
  WriteAt(p.context, 22, 1, p.ledger.ReadAccount(check.account).name);
  return check.account;
}

// The fields of a line's side on row `row`.
FormField<int> AccountField(PostingProgram& p, int row, const Side& side,
                            bool amending) {
  FormField<int> field;
  field.row = row;
  field.column = side.account_column;
  field.width = 4;
  field.help = SideAccountHelp(p, side, amending);
  field.check = [&p](const std::string& answer) {
    return AccountAnswer(p, answer);
  };
  return field;
}

FormField<std::string> ReferenceField(int row, const Side& side, bool keep) {
  FormField<std::string> field;
  field.row = row;
  field.column = side.reference_column;
  field.width = 6;
  field.help = ReferenceHelp(side, keep);
  return field;
}

FormField<AmountCheck> AmountField(Context& context, int row, const Side& side,
                                   bool keep, double other_amounts) {
  FormField<AmountCheck> field;
  field.row = row;
  field.column = side.amount_column;
  field.width = 10;
  field.help = AmountHelp(side, keep);
  field.check = [&context, other_amounts](const std::string& answer) {
    return AmountAnswer(context, answer, other_amounts);
  };
  return field;
}

// Blanks a removed side's columns on the line's row, so that the screen
// shows what will be posted.
void BlankSide(Context& context, int row, const Side& side) {
  if (side.account_column == kDebitAccountColumn)
    WriteAt(context, row, 24, std::string(23, ' '));
  else
    ClearToEndOfLine(context, row, 57);
}

// Steps of a new line's entry.
enum class Step { kRestart, kDebitAccount, kCreditAccount, kDone, kEnd };

// A new side's reference: Enter repeats the side's last reference.
void EnterReference(PostingProgram& p, int row, Side& side) {
  FormField<std::string> field = ReferenceField(row, side, false);
  field.check = [&p, row,
                 &side](const std::string& answer) -> Outcome<std::string> {
    if (!answer.empty()) return answer;
    if (side.last_reference.empty())
      return RefusedWith(std::string(side.name) +
                         " reference: type up to 6 characters; no last one "
                         "yet for Enter to repeat");
    WriteAt(p.context, row, side.reference_column, side.last_reference);
    return side.last_reference;
  };
  side.reference = *Ask(p.context, field).value;
  side.last_reference = side.reference;
}

// A new side's amount; false when the operator goes back with "C".
bool EnterAmount(PostingProgram& p, int row, Side& side) {
  Context& context = p.context;
  FormField<AmountCheck> field =
      AmountField(context, row, side, false, side.total);
  field.own_answers = {"C"};
  const FieldAnswer<AmountCheck> answer = Ask(context, field);
  if (!answer.value) return false;
  side.amount = answer.value->amount;
  WriteAt(context, row, side.amount_column, answer.value->display);
  ChangeTotal(context, side.total, side.amount);
  return true;
}

Step EnterDebitSide(PostingProgram& p, int row, RunLine& line) {
  Side side = DebitSide(p, line);
  for (;;) {
    FormField<int> field = AccountField(p, row, side, false);
    field.own_answers = {""};
    // "C" starts the line again only before a reference has been typed.
    if (line.debit_reference.empty()) field.own_answers.push_back("C");
    const FieldAnswer<int> answer = Ask(p.context, field);
    if (answer.Is("")) {
      line.debit_account = 0;
      return Step::kCreditAccount;
    }
    if (answer.Is("C")) return Step::kRestart;
    line.debit_account = *answer.value;
    EnterReference(p, row, side);
    if (EnterAmount(p, row, side)) return Step::kCreditAccount;
    line.debit_account = 0;
    BlankSide(p.context, row, side);
  }
}

Step EnterCreditSide(PostingProgram& p, int row, RunLine& line) {
  Side side = CreditSide(p, line);
  for (;;) {
    FormField<int> field = AccountField(p, row, side, false);
    field.own_answers = {"", "E"};
    const FieldAnswer<int> answer = Ask(p.context, field);
    if (answer.Is("")) {
      line.credit_account = 0;
      if (line.debit_account != 0) return Step::kDone;
      RefuseAnswer(
          p.context,
          "A line needs a debit or a credit account: type one of them");
      return Step::kDebitAccount;
    }
    if (answer.Is("E")) return Step::kEnd;
    line.credit_account = *answer.value;
    EnterReference(p, row, side);
    if (EnterAmount(p, row, side)) return Step::kDone;
    // Going back from the amount takes the side off until it is entered
    // again: a side without an amount is never posted.
    line.credit_account = 0;
    BlankSide(p.context, row, side);
  }
}

}  // namespace

std::string EnterLine(PostingProgram& p, int number) {
  Context& context = p.context;
  RunLine& line = p.run.lines[number];
  const int row = RowOfLine(number);
  if (row == 7) {
    ClearToEndOfScreen(context, 7, 1);
    ShowTotals(p);
    p.run.current_page = PageOfLine(number);
  }
  Step step = Step::kRestart;
  while (step != Step::kDone && step != Step::kEnd) {
    if (step == Step::kRestart) {
      line = RunLine{};
      WriteAt(context, row, 1, NumericPrintForm(number) + std::string(40, ' '));
      FieldHelp help = DateFieldHelp();
      help.title = "Date of line " + std::to_string(number);
      help.keys = {{"R", "takes today's date"},
                   {"E or C",
                    "ends the entry of the run; this line is "
                    "dropped"}};
      SetFieldHelp(context, help);
      const DateEntry date = EnterDate(context, row, kDateColumn);
      if (date.BackedOut()) {
        line = RunLine{};
        --p.run.line_count;
        return date.answer;
      }
      line.date = date.date_number;
      step = Step::kDebitAccount;
    }
    if (step == Step::kDebitAccount) step = EnterDebitSide(p, row, line);
    if (step == Step::kCreditAccount) step = EnterCreditSide(p, row, line);
  }
  return step == Step::kEnd ? "E" : "";
}

namespace {

// DD.MM.YY to YYMMDD.
float DateNumberOf(const std::string& text) {
  const std::string digits =
      text.substr(6, 2) + text.substr(3, 2) + text.substr(0, 2);
  return CheckDigits(digits) ? std::stof(digits) : 0.0f;
}

// The amended date; false when the line has been cancelled.
bool AmendDate(PostingProgram& p, int number, int row) {
  Context& context = p.context;
  RunLine& line = p.run.lines[number];
  SetColours(context, Scheme::kReverse);
  WriteAt(context, row, 1, NumericPrintForm(number));
  SetColours(context, Scheme::kNormal);
  FieldHelp help = DateFieldHelp();
  help.title = "Date of line " + std::to_string(number);
  help.enter = "as the first key keeps the date shown";
  help.keys = {{"R", "takes today's date"}, {"C", "cancels the whole line"}};
  SetFieldHelp(context, help);
  const std::string answer = FieldAt(context, row, kDateColumn, 6, true);
  WriteAt(context, row, 1, NumericPrintForm(number));
  if (answer.empty()) return true;
  if (answer == "C") {
    CancelLine(p, number);
    return false;
  }
  // A fresh question answered "E" or "C" keeps the line's date.
  const DateEntry entry = CompleteDate(context, row, kDateColumn, answer);
  if (entry.BackedOut()) return true;
  const std::string text = entry.text;
  WriteAt(context, row, kDateColumn, text);
  line.date = DateNumberOf(text);
  return true;
}

// Amends one side. The credit side's account and reference ask again
// without the bell. A side removed with "C", or left without an account,
// ends the side's amendment.
void AmendSide(PostingProgram& p, int row, Side side, bool debit) {
  Context& context = p.context;
  // Whether the side had an account when its amendment began: what the
  // line had is kept on Enter, what it lacks must be typed.
  const bool had = side.account != 0;
  const OnEnter on_enter = had ? OnEnter::kKeeps : OnEnter::kChecked;
  FormField<int> account = AccountField(p, row, side, true);
  account.on_enter = on_enter;
  account.own_answers = {"C"};
  if (!had) account.own_answers.push_back("");
  // The credit side asks again without the bell; the reason is shown
  // all the same.
  account.bell = debit;
  const FieldAnswer<int> chosen = Ask(context, account);
  if (chosen.Is("")) return;
  if (chosen.Is("C")) {
    if (had) ChangeTotal(context, side.total, -side.amount);
    side.account = 0;
    BlankSide(context, row, side);
    return;
  }
  if (chosen.value) side.account = *chosen.value;

  FormField<std::string> reference = ReferenceField(row, side, had);
  reference.on_enter = on_enter;
  reference.bell = debit;
  reference.check = [&side](const std::string& answer) -> Outcome<std::string> {
    if (answer.empty())
      return RefusedWith(std::string(side.name) +
                         " reference: a new side needs one, up to 6 "
                         "characters");
    return answer;
  };
  const FieldAnswer<std::string> typed = Ask(context, reference);
  if (typed.value) side.reference = *typed.value;

  const double others = had ? side.total - side.amount : side.total;
  FormField<AmountCheck> amount = AmountField(context, row, side, had, others);
  amount.on_enter = on_enter;
  amount.check = [&context, &side,
                  others](const std::string& answer) -> Outcome<AmountCheck> {
    if (answer.empty())
      return RefusedWith(std::string(side.name) +
                         " amount: a new side needs one, e.g. 12.50");
    return AmountAnswer(context, answer, others);
  };
  const FieldAnswer<AmountCheck> checked = Ask(context, amount);
  if (!checked.value) return;
  ChangeTotal(context, side.total,
              checked.value->amount - (had ? side.amount : 0.0));
  side.amount = checked.value->amount;
  WriteAt(context, row, side.amount_column, checked.value->display);
}

}  // namespace

void CancelLine(PostingProgram& p, int number) {
  const int row = RowOfLine(number);
  RunLine& line = p.run.lines[number];
  if (line.debit_account != 0)
    ChangeTotal(p.context, p.run.debit_total, -line.debit_amount);
  if (line.credit_account != 0)
    ChangeTotal(p.context, p.run.credit_total, -line.credit_amount);
  line.date = 0;
  line.debit_account = 0;
  line.credit_account = 0;
  ClearToEndOfLine(p.context, row,
                   2 + static_cast<int>(std::to_string(number).size()));
}

void AmendLine(PostingProgram& p, int number) {
  RunLine& line = p.run.lines[number];
  const int row = RowOfLine(number);
  if (line.date == 0) return;
  if (!AmendDate(p, number, row)) return;
  AmendSide(p, row, DebitSide(p, line), true);
  AmendSide(p, row, CreditSide(p, line), false);
}

}  // namespace books
