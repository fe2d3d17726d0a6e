#include "posting/line_entry.h"

#include <optional>

#include "library/entry_checks.h"
#include "library/field_input.h"
#include "library/money_format.h"
#include "library/screen_ops.h"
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

struct Side {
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
  return Side{line.debit_account,     line.debit_reference,
              line.debit_amount,      p.run.debit_total,
              p.last_debit_reference, kDebitAccountColumn,
              kDebitReferenceColumn,  kDebitAmountColumn};
}

Side CreditSide(PostingProgram& p, RunLine& line) {
  return Side{line.credit_account,     line.credit_reference,
              line.credit_amount,      p.run.credit_total,
              p.last_credit_reference, kCreditAccountColumn,
              kCreditReferenceColumn,  kCreditAmountColumn};
}

// A typed amount the run can take: valid, not negative, and small enough
// that the side's total (`other_amounts` without this amount) stays below
// the money size limit, so that the total's money text stays a number.
std::optional<AmountCheck> AcceptAmount(Context& context,
                                        const std::string& text,
                                        double other_amounts) {
  AmountCheck check = ValidateAmount(text);
  const double limit = context.values.money_size_limit;
  if (!check.ok || check.amount < 0 || check.amount >= limit ||
      other_amounts + check.amount >= limit - 0.005)
    return std::nullopt;
  return check;
}

// Shows the account's name on row 22 and gives the account number, or
// nothing for a text that is not an account.
std::optional<int> AcceptAccount(PostingProgram& p, const std::string& text) {
  const AccountCheck check = p.ledger.CheckAccountNumber(text);
  if (check.flag != "Y") return std::nullopt;
  p.ledger.ReadAccount(check.account);
  WriteAt(p.context, 22, 1, p.ledger.account.name);
  return check.account;
}

// Steps of a new line's entry.
enum class Step { kRestart, kDebitAccount, kCreditAccount, kDone, kEnd };

// A new side's reference: Enter repeats the side's last reference.
void EnterReference(PostingProgram& p, int row, Side& side) {
  for (;;) {
    std::string answer = FieldAt(p.context, row, side.reference_column, 6);
    if (answer.empty()) {
      if (side.last_reference.empty()) {
        RingBell(p.context);
        continue;
      }
      answer = side.last_reference;
      WriteAt(p.context, row, side.reference_column, answer);
    }
    side.reference = answer;
    side.last_reference = answer;
    return;
  }
}

// A new side's amount; false when the operator goes back with "C".
bool EnterAmount(PostingProgram& p, int row, Side& side) {
  Context& context = p.context;
  for (;;) {
    const std::string answer = FieldAt(context, row, side.amount_column, 10);
    if (answer == "C") return false;
    const std::optional<AmountCheck> check =
        AcceptAmount(context, answer, side.total);
    if (!check) {
      RingBell(context);
      continue;
    }
    side.amount = check->amount;
    side.total += check->amount;
    WriteAt(context, row, side.amount_column, check->display);
    side.total = RoundedMoney(context, side.total);
    return true;
  }
}

Step EnterDebitSide(PostingProgram& p, int row, RunLine& line) {
  Side side = DebitSide(p, line);
  for (;;) {
    const std::string answer = FieldAt(p.context, row, side.account_column, 4);
    if (answer.empty()) {
      line.debit_account = 0;
      return Step::kCreditAccount;
    }
    if (answer == "C" && line.debit_reference.empty()) return Step::kRestart;
    const std::optional<int> account = AcceptAccount(p, answer);
    if (!account) {
      RingBell(p.context);
      continue;
    }
    line.debit_account = *account;
    EnterReference(p, row, side);
    if (EnterAmount(p, row, side)) return Step::kCreditAccount;
  }
}

Step EnterCreditSide(PostingProgram& p, int row, RunLine& line) {
  Side side = CreditSide(p, line);
  for (;;) {
    const std::string answer = FieldAt(p.context, row, side.account_column, 4);
    if (answer.empty()) {
      line.credit_account = 0;
      if (line.debit_account != 0) return Step::kDone;
      RingBell(p.context);
      return Step::kDebitAccount;
    }
    if (answer == "E") return Step::kEnd;
    const std::optional<int> account = AcceptAccount(p, answer);
    if (!account) {
      RingBell(p.context);
      continue;
    }
    line.credit_account = *account;
    EnterReference(p, row, side);
    if (EnterAmount(p, row, side)) return Step::kDone;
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
  const bool had = side.account != 0;
  for (;;) {
    const std::string answer =
        FieldAt(context, row, side.account_column, 4, had);
    if (answer.empty()) {
      if (!had) return;
      break;
    }
    if (answer == "C") {
      if (had) side.total -= side.amount;
      side.account = 0;
      if (debit)
        WriteAt(context, row, 24, std::string(23, ' '));
      else
        ClearToEndOfLine(context, row, 57);
      return;
    }
    if (const std::optional<int> account = AcceptAccount(p, answer)) {
      side.account = *account;
      break;
    }
    if (debit) RingBell(context);
  }
  for (;;) {
    const std::string answer =
        FieldAt(context, row, side.reference_column, 6, had);
    if (!answer.empty()) {
      side.reference = answer;
      break;
    }
    if (had) break;
    if (debit) RingBell(context);
  }
  for (;;) {
    const std::string answer =
        FieldAt(context, row, side.amount_column, 10, had);
    if (answer.empty()) {
      if (had) return;
      RingBell(context);
      continue;
    }
    const double others = had ? side.total - side.amount : side.total;
    const std::optional<AmountCheck> check =
        AcceptAmount(context, answer, others);
    if (!check) {
      RingBell(context);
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

void AmendLine(PostingProgram& p, int number) {
  RunLine& line = p.run.lines[number];
  const int row = RowOfLine(number);
  if (line.date == 0) return;
  if (!AmendDate(p, number, row)) return;
  AmendSide(p, row, DebitSide(p, line), true);
  AmendSide(p, row, CreditSide(p, line), false);
}

}  // namespace books
