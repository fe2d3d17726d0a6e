/*
 * Closes the profit and loss categories block by block and prints the statement in the same pass.
 * One ProfitState goes through every step: closing a category posts to the ledger and adds to the
 * block total, and each block total is added to the running result. Debits are positive, so a
 * profit is a negative number. TradingResult has to come first, since it finds the reserves
 * account, the opening reserves and the starting result; ResultLines then sets the amount that
 * Appropriation divides for a partnership. Control is transferred only after the update is
 * committed.
 */
#include "profitloss/profit_and_loss.h"

#include <cmath>
#include <string>
#include <vector>

#include "books/company_files.h"
#include "books/company_update.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/program_start.h"
#include "library/report.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "nominal/nominal_ledger.h"
#include "profitloss/partner_shares.h"
#include "yearend/chain_ledger.h"
#include "yearend/chain_start.h"
#include "yearend/statement_layout.h"

namespace books {

namespace {

constexpr const char* kScreenTitle = "PRINT PROFIT & LOSS";
// Partner accounts lie in groups of this many, and the first account of a group carries the
// partner's percentage and name.
constexpr int kPartnerGroup = 5;

// A block total: a credit with "+", a debit with "-".
const SignSuffixTable kTotalSuffixes{"+  ", "   ", "-  "};

struct Captions {
  std::string result;
  std::string brought_forward;
  std::string carried_forward;
};

const Captions kCompany{"PROFIT/LOSS TO RESERVES", "RESERVES B/F",
                        "RESERVES C/F"};
// The last caption differs because a partnership's closing figure is not left in the reserves but
// is the amount Appropriation divides.
const Captions kPartnership{"PROFIT FOR THE PERIOD", "PROFIT & LOSS B/F",
                            "TOTAL TO APPROPRIATION ACCOUNT"};

// The share stays zero until Appropriation fills it in, and PostShares passes over a partner whose
// share is zero.
struct Partner {
  float percentage = 0;
  int account = 0;
  std::string name;
  double share = 0;
};

// Amounts keep the ledger's sign, debit positive: a result of -3800 is a profit of 3800. A
// reserves number of 0 means that no "ZC" account was found.
struct ProfitState {
  explicit ProfitState(Context& c) : context(c), ledger(c, kChainFiles) {}
  Context& context;
  NominalLedger ledger;
  ReportState report;
  bool partnership = false;
  int reserves = 0;   // the first "ZC" account, which takes every closing
  double result = 0;  // the result so far, the trading result first
  double total = 0;   // the current block's total
  double brought_forward = 0;  // the reserves before anything is closed in
  double appropriated = 0;     // result + brought forward, rounded
};

// The amount without sign; a loss or debit in brackets.
std::string Bracketed(ProfitState& state, double value) {
  // Only a value above zero, a debit, is bracketed. The first character of the formatted text
  // gives way to the opening bracket, so the closing one makes the text one character longer; zero
  // and credits stay as formatted.
  std::string text = FormatMoney(state.context, value);
  if (value > 0) text = "(" + text.substr(1) + ")";
  return text;
}

void Print(ProfitState& state, const PrintLineBuffer& line) {
  PrintReportLine(state.context, state.report, line.Text());
}

void Blank(ProfitState& state) { Print(state, PrintLineBuffer()); }

// Only result lines come here; account details, block totals and underlines go to the report
// alone.
void Show(ProfitState& state, const PrintLineBuffer& line) {
  ShowStatementLine(state.context, line.Text());
}

// A result line: caption and the amount in brackets form, printed and shown.
void ResultLine(ProfitState& state, const std::string& caption, double value) {
  const PrintLineBuffer line = MainLine(caption, Bracketed(state, value));
  Print(state, line);
  Show(state, line);
}

PrintLineBuffer FullUnderline() {
  PrintLineBuffer line = DetailUnderline();
  line.Put(kMainAmountColumn, std::string(10, '-'));
  return line;
}

// Closes the category's accounts into the reserves account, adding each
// balance into the block total and printing it when `details` is on.
void CloseCategory(ProfitState& state, const std::string& code, bool details) {
  // The sum goes on from whatever the total already holds, so several categories can share one
  // block; CloseBlock sets it to zero beforehand.
  state.total += CloseCategoryInto(
      state.context, state.ledger, code, state.reserves,
      [&](const Account& account) {
        if (details)
          Print(state,
                DetailLine(account.name,
                           SignedAmount(state.context, kDebitPlainSuffixes,
                                        account.balance)));
      });
}

void CloseBlock(ProfitState& state, const std::vector<std::string>& codes) {
  state.total = 0;
  for (const std::string& code : codes) CloseCategory(state, code, true);
}

void BlockTotal(ProfitState& state, const std::string& caption) {
  Print(state, TotalLine(caption, SignedAmount(state.context, kTotalSuffixes,
                                               state.total)));
}

// A block that ends in a result line: details, total, the result so far.
void BlockWithResult(ProfitState& state, const std::vector<std::string>& codes,
                     const std::string& result_caption) {
  CloseBlock(state, codes);
  Print(state, DetailUnderline());
  BlockTotal(state, "        TOTAL                 ");
  // The signed total is simply added: a trading result of -5000 and a block of 1200 net debits
  // give -3800, a profit of 3800. The next block starts from that figure.
  state.result += state.total;
  Print(state, FullUnderline());
  Blank(state);
  ResultLine(state, result_caption, state.result);
  Blank(state);
}

void TradingResult(ProfitState& state) {
  NominalLedger& ledger = state.ledger;
  const int count = state.context.session.account_count;
  const AccountSpan trading = CategoryAccounts(ledger, count, "ZD");
  if (!trading.Empty()) {
    // The result starts from the balance of the first "ZD" account, which must be read before that
    // category is closed below. Without such an account it stays zero.
    state.result = ledger.ReadAccount(trading.first).balance;
  }
  ResultLine(state, "TRADING PROFIT (LOSS)", state.result);
  Blank(state);
  Blank(state);
  const AccountSpan reserves = CategoryAccounts(ledger, count, "ZC");
  if (!reserves.Empty()) {
    state.reserves = reserves.first;
    // This too is read before the first closing, because every closing posts to this account. Read
    // later, the balance would already contain part of this period's result, which ResultLines
    // would then count twice.
    state.brought_forward = ledger.ReadAccount(state.reserves).balance;
  }
  // No details are printed, as the trading result already has its own line. The amount also lands
  // in the block total, but the next CloseBlock clears that, so it is not added to the result a
  // second time.
  CloseCategory(state, "ZD", false);
}

void ResultLines(ProfitState& state) {
  const Captions& captions = state.partnership ? kPartnership : kCompany;
  ResultLine(state, captions.result, state.result);
  ResultLine(state, captions.brought_forward, state.brought_forward);
  // With a result of -3800 and -200 brought forward this gives -4000. The rounded sum is kept
  // because the partners' shares must add up to the very figure printed as carried forward.
  state.appropriated =
      RoundedMoney(state.context, state.result + state.brought_forward);
  Blank(state);
  ResultLine(state, captions.carried_forward, state.appropriated);
  Blank(state);
  PrintReportLine(state.context, state.report, std::string(80, '='));
}

std::vector<Partner> CollectPartners(ProfitState& state) {
  std::vector<Partner> partners;
  const AccountSpan span =
      CategoryAccounts(state.ledger, state.context.session.account_count, "JE");
  if (span.Empty()) return partners;
  // A span from 101 to 115 is visited at 101, 106 and 111, so the first "JE" account must begin a
  // group. A group whose first account has a rate of zero is left out.
  for (int group = span.first; group <= span.last; group += kPartnerGroup) {
    const Account account = state.ledger.ReadAccount(group);
    if (account.rate != 0)
      partners.push_back(
          Partner{account.rate, group, account.name.substr(0, 30)});
  }
  return partners;
}

// Each share is posted twice with opposite signs, so the two postings cancel out over the ledger:
// a share of -2000 credits the partner and debits the reserves by 2000. Without a reserves account
// nothing is posted, as the second half would have nowhere to go.
void PostShares(ProfitState& state, const std::vector<Partner>& partners) {
  const float date = state.context.session.session_date_number;
  for (const Partner& partner : partners) {
    if (partner.share == 0 || state.reserves == 0) continue;
    state.ledger.PostToAccount(partner.account, date, "EX P&L", partner.share);
    state.ledger.PostToAccount(
        state.reserves, date,
        ("PS " + std::to_string(partner.account)).substr(0, 6), -partner.share);
  }
}

void PrintAppropriation(ProfitState& state,
                        const std::vector<Partner>& partners) {
  Context& context = state.context;
  // The account takes five lines besides the partners: title, blank line, rule, total and double
  // rule. Three partners thus need eight lines; with fewer left, the count is set to zero so that
  // the account is not split over two pages.
  if (static_cast<int>(partners.size()) + 5 > state.report.lines_left)
    state.report.lines_left = 0;
  NoteReport(context, "APPROPRIATION ACCOUNT");
  PrintReportLine(context, state.report,
                  EnlargedTitle(context, "APPROPRIATION ACCOUNT"));
  Blank(state);
  for (const Partner& partner : partners) {
    Print(state, MainLine(partner.name, Bracketed(state, partner.share)));
  }
  PrintLineBuffer rule;
  rule.Put(kMainAmountColumn, "----------");
  Print(state, rule);
  PrintLineBuffer total;
  // This prints the amount that was divided, not a sum of the shares; the two agree because
  // ShareOut gives the last partner the rest.
  total.Put(kMainAmountColumn, Bracketed(state, state.appropriated));
  Print(state, total);
  PrintLineBuffer double_rule;
  double_rule.Put(kMainAmountColumn, "==========");
  Print(state, double_rule);
}

// Shares the amount to appropriate between the partners with a share (any
// number of them), posts and prints them.
void Appropriation(ProfitState& state) {
  std::vector<Partner> partners = CollectPartners(state);
  std::vector<float> percentages;
  for (const Partner& partner : partners)
    percentages.push_back(partner.percentage);
  const std::vector<double> shares =
      ShareOut(state.context, percentages, state.appropriated);
  // Shares are matched to partners by position, so the percentages must be passed in the order of
  // the partners, with none skipped.
  for (std::size_t i = 0; i < partners.size(); ++i)
    partners[i].share = shares[i];
  PostShares(state, partners);
  PrintAppropriation(state, partners);
}

void StartStatement(ProfitState& state) {
  Context& context = state.context;
  ShowScreenHeader(context, kScreenTitle);
  AT(context, 7, 1);
  AttachChainLedger(context, state.ledger, kScreenTitle);
  StartReport(state.report,
              StatementHeadings(context, 6, "PROFIT & LOSS ACCOUNT"));
}

}  // namespace

void ProfitAndLoss(Context& context) {
  ProgramStart(context, VersionLabels{"v1.01", "v3.40"});
  ProfitState state(context);
  state.partnership = LoadInstallationOptions(context, {24})[0] == "Y";
  StartStatement(state);
  // The closings and shares reach the ledger together, and the statements
  // go to the printer only once they are in.
  CompanyUpdate update(context, "profit and loss closing",
                       {LedgerPart(state.ledger)});
  TradingResult(state);
  BlockWithResult(state, {"ZE", "ZF", "LA", "LB", "LC", "LD", "CC", "CD", "CE"},
                  "PROFIT/LOSS BEFORE TAXATION");
  BlockWithResult(state, {"ZH", "KF"}, "PROFIT/LOSS AFTER TAXATION");
  CloseBlock(state, {"ZJ", "ZK", "LG"});
  // This block prints no result line of its own, because ResultLines opens with the final result;
  // the total must therefore be added here first.
  state.result += state.total;
  Print(state, DetailUnderline());
  BlockTotal(state, "        TOTAL                  ");
  Print(state, FullUnderline());
  Blank(state);
  ResultLines(state);
  if (state.partnership) Appropriation(state);
  update.Commit();
  // The transfer ends the print run, so it has to follow the commit.
  TransferTo(context, LGBALSHT);
}

}  // namespace books
