/*
 * Builds the trading account statement section by section, closing the accounts of each category
 * it totals into one collector account. TradingAccount sets the money format, attaches the ledger,
 * then runs turnover, cost of sales, additional income, expenses and the result in that order.
 * They share one TradingState, in which total starts again from zero for each section while result
 * carries on through all of them. Account details go to the report alone; the screen gets a
 * summary.
 */
#include "trading/trading_account.h"

#include <cmath>
#include <vector>

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "nominal/nominal_ledger.h"
#include "yearend/chain_ledger.h"
#include "yearend/chain_start.h"
#include "yearend/statement_layout.h"

namespace books {

namespace {

constexpr double kSizeLimit = 100000000.0;

// Credits show as plain figures, a debit as a deduction.
const SignSuffixTable kStatementSuffixes{"   ", "   ", "-  "};

struct TradingState {
  explicit TradingState(Context& c) : context(c), ledger(c, kChainFiles) {}
  Context& context;
  NominalLedger ledger;
  ReportState report;
  int collector = 0;  // the first "ZD" account
  double turnover = 0;
  double total = 0;   // the current section's total
  // Credits are negative here: turnover -1000.00, cost of sales 600.00, additional income -50.00
  // and expenses 300.00 leave -150.00, a profit.
  double result = 0;  // the result so far, turnover first
};

std::string Amount(TradingState& state, double value) {
  return FormatMoneySigned(state.context, value);
}

void Print(TradingState& state, const PrintLineBuffer& line) {
  PrintReportLine(state.context, state.report, line.Text());
}

void Show(TradingState& state, const PrintLineBuffer& line) {
  ShowStatementLine(state.context, line.Text());
}

void PrintAndShow(TradingState& state, const PrintLineBuffer& line) {
  Print(state, line);
  Show(state, line);
}

PrintLineBuffer CaptionLine(TradingState& state, const std::string& caption,
                            double value) {
  return MainLine(caption, Amount(state, value));
}

// Adds the balances of the category's accounts into the section total,
// printing each when `details` is on, and closes each into the collector.
void CloseCategory(TradingState& state, const std::string& code, bool details) {
  state.total += CloseCategoryInto(
      state.context, state.ledger, code, state.collector,
      [&](const Account& account) {
        if (details)
          Print(state,
                DetailLine(account.name, Amount(state, account.balance)));
      });
  // Rounded after each category so that binary fractions do not build up; CostOfSales compares the
  // total with exactly zero.
  state.total = RoundedMoney(state.context, state.total);
}

void Turnover(TradingState& state) {
  // Has to run before the other sections: result is set here, not added to, and the gross profit
  // percentage divides by the turnover stored here.
  state.total = 0;
  CloseCategory(state, "AA", false);
  state.turnover = state.total;
  state.result = state.total;
  PrintAndShow(state, CaptionLine(state, "TURNOVER", state.turnover));
}

// "( " + the percentage's last six places + "%  )".
std::string GrossProfitPercentage(TradingState& state) {
  std::string figure(6, ' ');
  // Without turnover the figure stays six blanks, which also avoids dividing by zero. Turnover
  // -1000.00 and result -400.00 give 40 + 0.005 = 40.005 to format.
  if (state.turnover != 0) {
    const double percentage = state.result / state.turnover * 100 + 0.005;
    figure = FormatMoney(state.context, percentage).substr(4);
  }
  return "( " + figure + "%  )";
}

void CostOfSales(TradingState& state) {
  state.total = 0;
  CloseCategory(state, "BA", false);
  // With no cost of sales the gross profit would only repeat the turnover, so the lines and rules
  // below are left out and result stays as it is.
  if (state.total == 0) return;
  PrintAndShow(state, CaptionLine(state, "COST OF SALES", state.total));
  state.result += state.total;
  PrintLineBuffer rule;
  rule.Put(kCaptionColumn, "------------").Put(kMainAmountColumn, "----------");
  Print(state, rule);
  PrintLineBuffer gross = CaptionLine(state, "GROSS PROFIT", state.result);
  // A result below zero is a gross profit and gets its percentage; a loss or a zero result shows
  // the amount alone.
  if (state.result < 0) gross.Put(26, GrossProfitPercentage(state));
  PrintAndShow(state, gross);
  EndLine(state.context);
  PrintLineBuffer double_rule;
  double_rule.Put(kCaptionColumn, "============")
      .Put(kMainAmountColumn, "==========");
  Print(state, double_rule);
}

// The detail lines of the section's categories, then its total.
void DetailSection(TradingState& state, const std::string& caption,
                   const std::vector<std::string>& codes, bool expenses) {
  PrintLineBuffer heading;
  heading.Put(kCaptionColumn, caption);
  Print(state, heading);
  PrintLineBuffer underline;
  underline.Put(kCaptionColumn, std::string(caption.size(), '-'));
  Print(state, underline);
  // Expenses are normally debits, which the statement's own suffixes would mark as deductions. The
  // switch covers the detail lines; the suffixes are put back before the total is formatted,
  // because Amount works from the context as it stands at the call.
  if (expenses) state.context.values.sign_suffixes = kDebitPlainSuffixes;
  state.total = 0;
  for (const std::string& code : codes) CloseCategory(state, code, true);
  Print(state, DetailUnderline());
  state.context.values.sign_suffixes = kStatementSuffixes;
  Print(state, TotalLine("        TOTAL                 ",
                         Amount(state, state.total)));
  state.result += state.total;
  Show(state, CaptionLine(state, caption, state.total));
  EndLine(state.context);
  Print(state, DetailUnderline());
}

void Result(TradingState& state) {
  Print(state, PrintLineBuffer());
  Print(state, PrintLineBuffer());
  PrintReportLine(state.context, state.report, std::string(80, '-'));
  PrintLineBuffer line;
  line.Put(kCaptionColumn, "TRADING PROFIT (LOSS)");
  PutBracketed(state.context, line, kMainAmountColumn, state.result);
  Print(state, line);
  PrintReportLine(state.context, state.report, std::string(80, '='));
  EndLine(state.context);
  Show(state, line);
}

// Has to run before any section, since they close into the collector and print through the report
// set up here.
void StartStatement(TradingState& state) {
  Context& context = state.context;
  ShowScreenHeader(context, "PRINT TRADING ACCOUNT");
  AT(context, 7, 1);
  AttachChainLedger(context, state.ledger, "PRINT TRADING ACCOUNT");
  state.collector = state.ledger.FindCategory("ZD").first_account;
  // A first account beyond the session's account count becomes 0, meaning no collector. With 200
  // accounts, 201 gives 0 and 200 is kept.
  if (state.collector > context.session.account_count) state.collector = 0;
  StartReport(state.report, StatementHeadings(context, 5, "TRADING ACCOUNT"));
}

}  // namespace

void TradingAccount(Context& context) {
  ProgramStart(context);
  context.values.money_size_limit = kSizeLimit;
  context.values.sign_suffixes = kStatementSuffixes;
  TradingState state(context);
  StartStatement(state);
  // The closings of the whole statement reach the ledger together, and the
  // statement goes to the printer only once they are in.
  CompanyUpdate update(context, "trading account closing",
                       {LedgerPart(state.ledger)});
  Turnover(state);
  CostOfSales(state);
  Print(state, PrintLineBuffer());
  Print(state, PrintLineBuffer());
  DetailSection(state, "ADDITIONAL INCOME", {"AC", "AB"}, false);
  Print(state, PrintLineBuffer());
  DetailSection(state, "EXPENSES", {"BB", "CA", "CB", "BC"}, true);
  Result(state);
  // Comes after the last closing and before the transfer, so LGPROFIT starts from a ledger that
  // already holds them.
  update.Commit();
  TransferTo(context, LGPROFIT);
}

}  // namespace books
