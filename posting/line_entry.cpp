/*
 * Takes the lines of a posting run from the keyboard and keeps the run's two totals in step with
 * them. EnterLine walks a new line through date, debit side and credit side, each step naming the
 * next; AmendLine visits the same fields of an entered line, where Enter keeps what is shown. Both
 * reach a side through Side, which lets the same code serve debit and credit. An account of 0
 * means that the side is absent, whatever reference or amount is left in the line, and an amount
 * belongs in its total just while its account is set.
 */
#include "posting/line_entry.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/screen_ops.h"
#include "nominal/account_help.h"
#include "posting/run_screen.h"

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

// One side of a line together with its run total, remembered reference and screen columns. The
// reference members point into the RunLine and the PostingProgram, so changing a Side, even a copy
// passed by value, changes the run itself; both objects must outlive it.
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
  // Works leftwards from the decimal point, so an insertion never shifts the places still to be
  // visited. 9999999.99 has its point at 7: blanks go in at 4 and then at 1, giving 9 999 999.99.
  // With 999.99 the point is at 3 and nothing is inserted.
  for (std::size_t at = point; at > 3; at -= 3) digits.insert(at - 3, " ");
  return digits;
}

// A typed amount the run can take: valid, not negative, and small enough
// that the side's total (`other_amounts` without this amount) stays below
// the money size limit, so that the total's money text stays a number.
// Otherwise `why` says what is wrong.
std::optional<AmountCheck> AcceptAmount(Context& context,
                                        const std::string& text,
                                        double other_amounts,
                                        std::string& why) {
  AmountCheck check = ValidateAmount(text);
  const double limit = context.values.money_size_limit;
  // The most this side can still take. With a limit of 10 000 000 and 9 999 990.00 in the other
  // amounts, the room is 9.99; 9.99 is accepted and 10.00 refused. The half penny in the test
  // below keeps inexact binary sums from deciding the case.
  const double room = limit - 0.01 - other_amounts;
  if (!check.ok) {
    why = "Amount: digits with two decimals or none, e.g. 12 or 12.50";
  } else if (check.amount < 0) {
    why = "Amount: not negative; the column says debit or credit";
  } else if (check.amount >= limit ||
             other_amounts + check.amount >= limit - 0.005) {
    why = other_amounts == 0
              ? "Amount: at most " + Spaced(limit - 0.01) + ", two decimals"
              : "Amount: at most " + Spaced(std::max(0.0, room)) +
                    " more on this side, the run's total stays below " +
                    Spaced(limit);
  } else {
    return check;
  }
  return std::nullopt;
}

// `keep` says that the side already holds an amount, so the help offers Enter for keeping it.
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

// The three cases follow what the keys do in AmendSide, EnterDebitSide and EnterCreditSide; a
// change to a key there has to be made here too.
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

// Shows the account's name on row 22 and gives the account number, or
// nothing for a text that is not an account.
std::optional<int> AcceptAccount(PostingProgram& p, const std::string& text) {
  const AccountCheck check = p.ledger.CheckAccountNumber(text);
  if (check.flag != "Y") return std::nullopt;
  WriteAt(p.context, 22, 1, p.ledger.ReadAccount(check.account).name);
  return check.account;
}

// Blanks a removed side's columns on the line's row, so that the screen
// shows what will be posted.
void BlankSide(Context& context, int row, const Side& side) {
  // The account column tells the sides apart. The debit blanks end at column 46, short of the
  // credit side at 54, while the credit side is the last on the row and can be cleared to its end.
  if (side.account_column == kDebitAccountColumn)
    WriteAt(context, row, 24, std::string(23, ' '));
  else
    ClearToEndOfLine(context, row, 57);
}

// Steps of a new line's entry.
enum class Step { kRestart, kDebitAccount, kCreditAccount, kDone, kEnd };

// A new side's reference: Enter repeats the side's last reference.
void EnterReference(PostingProgram& p, int row, Side& side) {
  for (;;) {
    SetFieldHelp(p.context, ReferenceHelp(side, false));
    std::string answer = FieldAt(p.context, row, side.reference_column, 6);
    if (answer.empty()) {
      if (side.last_reference.empty()) {
        RefuseAnswer(p.context,
                     std::string(side.name) +
                         " reference: type up to 6 characters; no last one "
                         "yet for Enter to repeat");
        continue;
      }
      answer = side.last_reference;
      // The field was left empty, so the repeated reference is written out for the operator to
      // see.
      WriteAt(p.context, row, side.reference_column, answer);
    }
    side.reference = answer;
    // Remembered as soon as it is entered, even if the amount is then backed out of, and kept from
    // run to run because it lives in PostingProgram.
    side.last_reference = answer;
    return;
  }
}

// A new side's amount; false when the operator goes back with "C".
bool EnterAmount(PostingProgram& p, int row, Side& side) {
  Context& context = p.context;
  for (;;) {
    SetFieldHelp(context, AmountHelp(side, false));
    const std::string answer = FieldAt(context, row, side.amount_column, 10);
    // Tested before the amount check and before the total changes, so going back leaves nothing to
    // take out of the total.
    if (answer == "C") return false;
    std::string why;
    const std::optional<AmountCheck> check =
        AcceptAmount(context, answer, side.total, why);
    if (!check) {
      RefuseAnswer(context, why);
      continue;
    }
    side.amount = check->amount;
    side.total += check->amount;
    WriteAt(context, row, side.amount_column, check->display);
    // The total passes through RoundedMoney after each new amount; BalanceRun later compares the
    // two totals to within 0.001.
    side.total = RoundedMoney(context, side.total);
    return true;
  }
}

// Loops until the side is complete or left empty. Both lead on to the credit account, and
// EnterCreditSide decides whether a line without a debit side is acceptable.
Step EnterDebitSide(PostingProgram& p, int row, RunLine& line) {
  Side side = DebitSide(p, line);
  for (;;) {
    SetFieldHelp(p.context, SideAccountHelp(p, side, false));
    const std::string answer = FieldAt(p.context, row, side.account_column, 4);
    if (answer.empty()) {
      line.debit_account = 0;
      return Step::kCreditAccount;
    }
    // The reference is empty until EnterReference has run for this line, so a restart is possible
    // just up to that point, when no amount of the line is in a total yet. Later a "C" is checked
    // as an account number like other text.
    if (answer == "C" && line.debit_reference.empty()) return Step::kRestart;
    const std::optional<int> account = AcceptAccount(p, answer);
    if (!account) {
      RefuseAnswer(p.context,
                   AccountRefusal(p.context.session.account_count, answer));
      continue;
    }
    line.debit_account = *account;
    EnterReference(p, row, side);
    if (EnterAmount(p, row, side)) return Step::kCreditAccount;
    // The account goes back to 0 because the amount was not entered; otherwise Enter at the next
    // question would not be the sole thing keeping a side without an amount out of the run. The
    // reference stays in the line.
    line.debit_account = 0;
    BlankSide(p.context, row, side);
  }
}

// Finishes the line, or sends the operator back to the debit account when Enter would leave both
// sides empty.
Step EnterCreditSide(PostingProgram& p, int row, RunLine& line) {
  Side side = CreditSide(p, line);
  for (;;) {
    SetFieldHelp(p.context, SideAccountHelp(p, side, false));
    const std::string answer = FieldAt(p.context, row, side.account_column, 4);
    if (answer.empty()) {
      line.credit_account = 0;
      // Enter is a valid end for a line with a debit side alone; such a line leaves the run
      // unbalanced until another line makes up the difference.
      if (line.debit_account != 0) return Step::kDone;
      RefuseAnswer(
          p.context,
          "A line needs a debit or a credit account: type one of them");
      return Step::kDebitAccount;
    }
    // Tested before the account check, so "E" is never looked up as an account. The credit account
    // is still 0 here, and a debit side already entered stays in the run.
    if (answer == "E") return Step::kEnd;
    const std::optional<int> account = AcceptAccount(p, answer);
    if (!account) {
      RefuseAnswer(p.context,
                   AccountRefusal(p.context.session.account_count, answer));
      continue;
    }
    line.credit_account = *account;
    EnterReference(p, row, side);
    if (EnterAmount(p, row, side)) return Step::kDone;
    // Going back from the amount takes the side off until it is entered
    // again: a side without an amount is never posted.
    line.credit_account = 0;
    BlankSide(p.context, row, side);
  }
}

}  // namespace

// Drives the entry through the Step values until the line is done or the operator ends the run.
// `number` must be the last counted line, since backing out at the date takes one off the line
// count.
std::string EnterLine(PostingProgram& p, int number) {
  Context& context = p.context;
  RunLine& line = p.run.lines[number];
  const int row = RowOfLine(number);
  // Row 7 belongs to the first line of a page: 1, 16, 31 or 46. Clearing from there down also
  // wipes the totals below the lines, so they are shown again.
  if (row == 7) {
    ClearToEndOfScreen(context, 7, 1);
    ShowTotals(p);
    p.run.current_page = PageOfLine(number);
  }
  Step step = Step::kRestart;
  while (step != Step::kDone && step != Step::kEnd) {
    if (step == Step::kRestart) {
      // Start from an empty line, as the slot may hold the remains of an earlier attempt; the
      // blanks written next remove its text from the row.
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
    // Two separate tests rather than an else, so that a debit side just finished runs on into the
    // credit side in the same pass. A return to the debit account is picked up by the next pass.
    if (step == Step::kDebitAccount) step = EnterDebitSide(p, row, line);
    if (step == Step::kCreditAccount) step = EnterCreditSide(p, row, line);
  }
  // Unlike backing out at the date, ending with "E" at the credit account keeps the line and its
  // place in the count.
  return step == Step::kEnd ? "E" : "";
}

namespace {

// DD.MM.YY to YYMMDD.
float DateNumberOf(const std::string& text) {
  // Cuts by position, so the text must be a full DD.MM.YY: 05.03.24 becomes 240305. A text shorter
  // than six characters would make substr throw.
  const std::string digits =
      text.substr(6, 2) + text.substr(3, 2) + text.substr(0, 2);
  // Six digits stay below 16 777 216, up to which a float holds whole numbers exactly. Digits that
  // fail the check give 0, the mark of a cancelled line, so callers must pass a complete date.
  return CheckDigits(digits) ? std::stof(digits) : 0.0f;
}

// Takes the line out of the run but leaves its slot and number, so later lines are not renumbered.
// The totals are reduced before the accounts are set to 0, because the accounts tell which amounts
// are in the totals.
void CancelLine(PostingProgram& p, int number, int row) {
  RunLine& line = p.run.lines[number];
  if (line.debit_account != 0) p.run.debit_total -= line.debit_amount;
  if (line.credit_account != 0) p.run.credit_total -= line.credit_amount;
  line.date = 0;
  line.debit_account = 0;
  line.credit_account = 0;
  ClearToEndOfLine(p.context, row,
                   2 + static_cast<int>(std::to_string(number).size()));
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
  // The number is in reverse colours while this question is open and is rewritten in normal ones
  // straight after, before the branches below can return.
  const std::string answer = FieldAt(context, row, kDateColumn, 6, true);
  WriteAt(context, row, 1, NumericPrintForm(number));
  if (answer.empty()) return true;
  if (answer == "C") {
    CancelLine(p, number, row);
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
  // Noted before the account can change, because it decides everything after: whether Enter may
  // keep a field, and whether the old amount is in the total. A side removed earlier still holds
  // its old amount, but its account of 0 keeps that from being subtracted again.
  const bool had = side.account != 0;
  for (;;) {
    SetFieldHelp(context, SideAccountHelp(p, side, true));
    const std::string answer =
        FieldAt(context, row, side.account_column, 4, had);
    if (answer.empty()) {
      if (!had) return;
      break;
    }
    if (answer == "C") {
      // Pressing "C" on a side that is already empty must leave the total alone.
      if (had) side.total -= side.amount;
      side.account = 0;
      BlankSide(context, row, side);
      return;
    }
    if (const std::optional<int> account = AcceptAccount(p, answer)) {
      side.account = *account;
      break;
    }
    // The credit side asks again without the bell; the reason is shown
    // all the same.
    const std::string why =
        AccountRefusal(context.session.account_count, answer);
    if (debit)
      RefuseAnswer(context, why);
    else
      ShowHint(context, why);
  }
  for (;;) {
    SetFieldHelp(context, ReferenceHelp(side, had));
    const std::string answer =
        FieldAt(context, row, side.reference_column, 6, had);
    if (!answer.empty()) {
      // An amended reference does not become the one that Enter repeats on new lines.
      side.reference = answer;
      break;
    }
    if (had) break;
    const std::string why = std::string(side.name) +
                            " reference: a new side needs one, up to 6 "
                            "characters";
    if (debit)
      RefuseAnswer(context, why);
    else
      ShowHint(context, why);
  }
  for (;;) {
    SetFieldHelp(context, AmountHelp(side, had));
    const std::string answer =
        FieldAt(context, row, side.amount_column, 10, had);
    if (answer.empty()) {
      // Keeping the amount leaves the total as it was, even if the account or reference has
      // changed.
      if (had) return;
      RefuseAnswer(context, std::string(side.name) +
                                " amount: a new side needs one, e.g. 12.50");
      continue;
    }
    // The old amount is set aside before the new one is judged: with a total of 500 and an old
    // amount of 100, a new 150 is checked against 400 and the total becomes 550. A refused answer
    // changes neither.
    const double others = had ? side.total - side.amount : side.total;
    std::string why;
    const std::optional<AmountCheck> check =
        AcceptAmount(context, answer, others, why);
    if (!check) {
      RefuseAnswer(context, why);
      continue;
    }
    if (had) side.total -= side.amount;
    side.amount = check->amount;
    side.total += check->amount;
    WriteAt(context, row, side.amount_column, check->display);
    return;
  }
}

}  // namespace

// The debit side is amended first, then the credit side. Both may be removed with "C"; the line
// then keeps its date but yields no posting.
void AmendLine(PostingProgram& p, int number) {
  RunLine& line = p.run.lines[number];
  const int row = RowOfLine(number);
  if (line.date == 0) return;
  if (!AmendDate(p, number, row)) return;
  AmendSide(p, row, DebitSide(p, line), true);
  AmendSide(p, row, CreditSide(p, line), false);
}

}  // namespace books
