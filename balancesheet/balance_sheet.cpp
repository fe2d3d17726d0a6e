/*
 * Works down the sheet in one pass over the ledger balances, debits counting as positive and
 * credits as negative, so that liabilities are deducted simply by being added. BalanceSheet
 * attaches the ledger and then calls the sections in printing order, which matters because they
 * share SheetState: net gathers the asset side until NetAssets prints it, and Funds sets it back
 * to 0 to gather the other side. The sections get their amounts from CategorySum and hand them to
 * Line, which prints them and, when asked, shows them on the screen.
 */
#include "balancesheet/balance_sheet.h"

#include <string>
#include <vector>

#include "library/help_line.h"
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

constexpr const char* kScreenTitle = "PRINT BALANCE SHEET";
// The stride PartnerGroupSum reads with: the first account of a category, then the sixth, the
// eleventh and so on.
constexpr int kPartnerGroup = 5;

// Suffixes by section: negative, zero, positive. The assets take
// kAssetSuffixes, as the schedule of assets does.
const SignSuffixTable kLiabilitySuffixes{" ", "   ", "+"};
const SignSuffixTable kTotalAssetSuffixes{" Dr", "   ", "   "};
// Funds are normally credits, so a negative amount gets a blank suffix and a debit one is marked
// "-".
const SignSuffixTable kFundSuffixes{" ", "   ", "-"};

// The ledger is constructed here but attached later, by AttachChainLedger in BalanceSheet, before
// any section reads a balance.
struct SheetState {
  explicit SheetState(Context& c) : context(c), ledger(c, kChainFiles) {}
  Context& context;
  NominalLedger ledger;
  bool partnership = false;
  double net = 0;  // the net total: of the assets, then of the funds
  // The two current totals are kept apart from net so that NetAssets can print them taken
  // together.
  double current_assets = 0;
  double current_liabilities = 0;
};

// When a line is printed, and whether the screen shows it.
enum class When { kIfNotZero, kAlways };
enum class OnScreen { kNo, kYes };

void PrintBuffer(SheetState& state, const PrintLineBuffer& line) {
  PrintLine(state.context, line.Text());
}

void ShowText(SheetState& state, const std::string& text) {
  ShowStatementLine(state.context, text);
}

void Blank(SheetState& state) { PrintLine(state.context, ""); }

void Rule(SheetState& state, int column, const std::string& text) {
  PrintBuffer(state, PrintLineBuffer().Put(column, text));
}

// The balances of the category's accounts (every `step`-th from the
// first), rounded to two decimals; 0 for a category the chart lacks.
double CategorySum(SheetState& state, const std::string& code, int step = 1) {
  const AccountSpan span =
      CategoryAccounts(state.ledger, state.context.session.account_count, code);
  if (span.Empty()) return 0;
  double sum = 0;
  // Both ends of the span count: with a step of 5, a span of 100 to 112 reads accounts 100, 105
  // and 110.
  for (int account = span.first; account <= span.last; account += step) {
    sum += state.ledger.ReadAccount(account).balance;
  }
  // Rounding clears the residue of adding doubles, so accounts that cancel out give exactly 0 and
  // Line can leave the caption off.
  return RoundedMoney(state.context, sum);
}

// Each category is rounded on its own; the total is not rounded again here.
double Sum(SheetState& state, const std::vector<std::string>& codes) {
  double sum = 0;
  for (const std::string& code : codes) sum += CategorySum(state, code);
  return sum;
}

double PartnerGroupSum(SheetState& state,
                       const std::vector<std::string>& codes) {
  // As in Sum, only the parts are rounded, so the callers round the total themselves.
  double sum = 0;
  for (const std::string& code : codes)
    sum += CategorySum(state, code, kPartnerGroup);
  return sum;
}

// A statement line: printed unless it is 0 (or always), shown when asked.
void Line(SheetState& state, const std::string& caption, bool main,
          double value, const SignSuffixTable& suffixes,
          When when = When::kIfNotZero, OnScreen screen = OnScreen::kNo) {
  const std::string amount = SignedAmount(state.context, suffixes, value);
  const PrintLineBuffer line =
      main ? MainLine(caption, amount) : DetailLine(caption, amount);
  // Paper and screen are decided separately: a zero line left off the paper still appears on the
  // screen when kYes is given.
  if (when == When::kAlways || value != 0) PrintBuffer(state, line);
  if (screen == OnScreen::kYes) ShowText(state, line.Text());
}

void SubRule(SheetState& state) { PrintBuffer(state, DetailUnderline()); }

// "=" under the caption, "-" up to column 64, "==========" at 65.
PrintLineBuffer DoubleRule(int caption_width) {
  PrintLineBuffer line;
  line.Put(kCaptionColumn,
           std::string(static_cast<std::size_t>(caption_width), '='));
  // The dashes fill what the caption leaves before the amount column. The caption must fit in that
  // gap, since a negative length cast to size_t would ask for an enormous string.
  line.Put(kCaptionColumn + caption_width,
           std::string(static_cast<std::size_t>(kMainAmountColumn -
                                                kCaptionColumn - caption_width),
                       '-'));
  line.Put(kMainAmountColumn, "==========");
  return line;
}

void PrintHeading(SheetState& state) {
  Context& context = state.context;
  // The new-page code goes in the same print line as the company name, ahead of it, so the heading
  // starts the page.
  PrintLine(context, context.session.printer_new_page +
                         EnlargedTitle(context, context.session.company_name));
  PrintLine(context, std::string(5, ' ') + context.session.session_date);
  NoteReport(context, "BALANCE SHEET");
  PrintLine(context, EnlargedTitle(context, "BALANCE SHEET"));
  PrintLine(context, "");
}

void FixedAssets(SheetState& state) {
  const struct {
    const char* caption;
    std::vector<std::string> codes;
  } lines[] = {{"TANGIBLE ASSETS", {"D"}},
               {"INVESTMENTS", {"EA"}},
               {"GOODWILL", {"EB", "EC", "ED"}}};
  // One caption may cover several categories: GOODWILL is a single line for EB, EC and ED
  // together.
  for (const auto& line : lines) {
    const double value = Sum(state, line.codes);
    state.net += value;
    Line(state, line.caption, true, value, kAssetSuffixes, When::kIfNotZero,
         OnScreen::kYes);
  }
  Blank(state);
}

void CurrentAssets(SheetState& state) {
  // VAT and bank can fall on either side of the sheet. A VAT balance of 120 is listed here and
  // counts as 0 in CurrentLiabilities; -120 does the reverse. The two sets of tests must stay
  // complementary, or a balance would be counted twice or missed; zero passes both and adds
  // nothing.
  const double vat = CategorySum(state, "FC");
  const double bank = CategorySum(state, "FD");
  const std::vector<std::pair<const char*, double>> lines = {
      {"STOCKS", CategorySum(state, "X")},
      {"WORK IN PROGRESS", CategorySum(state, "ZA")},
      {"DEBTORS", CategorySum(state, "FA")},
      {"PREPAYMENTS", CategorySum(state, "FB")},
      {"VAT RECLAIMABLE", vat >= 0 ? vat : 0},
      {"BANK", bank >= 0 ? bank : 0},
      {"CASH", CategorySum(state, "FE")},
      {"OTHER ASSETS", CategorySum(state, "FZ")}};
  for (const auto& [caption, value] : lines) {
    state.current_assets += value;
    Line(state, caption, false, value, kAssetSuffixes);
  }
  SubRule(state);
  // The loop adds only to current_assets; net takes the subtotal once, here.
  state.net += state.current_assets;
  Line(state, "CURRENT ASSETS", false, state.current_assets, kAssetSuffixes,
       When::kAlways, OnScreen::kYes);
  SubRule(state);
  Blank(state);
}

void CurrentLiabilities(SheetState& state) {
  const double vat = CategorySum(state, "FC");
  const double bank = CategorySum(state, "FD");
  const std::vector<std::pair<const char*, double>> lines = {
      {"CREDITORS", Sum(state, {"GA", "GC"})},
      {"ACCRUALS", CategorySum(state, "GB")},
      {"VAT PAYABLE", vat <= 0 ? vat : 0},
      {"H.P. CONTRACTS", CategorySum(state, "GD")},
      {"OTHERS", CategorySum(state, "GZ")},
      {"TAXATION PROVISION", CategorySum(state, "LK")},
      {"DIVIDEND PROVISION", CategorySum(state, "LE")},
      {"DEBENTURE INTEREST PROVISION", CategorySum(state, "LF")},
      {"BANK OVERDRAFT", bank <= 0 ? bank : 0}};
  for (const auto& [caption, value] : lines) {
    state.current_liabilities += value;
    Line(state, caption, false, value, kLiabilitySuffixes);
  }
  SubRule(state);
  // Rounded before it is tested and added, because a residue such as 0.1 + 0.2 - 0.3 leaves would
  // not compare equal to 0.
  state.current_liabilities =
      RoundedMoney(state.context, state.current_liabilities);
  // The total is normally negative, so adding deducts it: 8000 of assets and -3000 of liabilities
  // leave 5000.
  state.net += state.current_liabilities;
  Line(state, "CURRENT LIABILITIES", false, state.current_liabilities,
       kLiabilitySuffixes, When::kIfNotZero, OnScreen::kYes);
  SubRule(state);
  Blank(state);
}

void NetAssets(SheetState& state) {
  // For information only: both halves are already in net, so their sum (5000 and -3000 give 2000)
  // is not added again.
  Line(state, "NET CURRENT ASSETS/LIABILITIES", true,
       state.current_assets + state.current_liabilities, kAssetSuffixes,
       When::kAlways, OnScreen::kYes);
  Blank(state);
  // Deferred tax and the grant go in with their own sign, so a credit balance lowers total assets.
  const double deferred_tax = CategorySum(state, "KF");
  state.net += deferred_tax;
  Line(state, "DEFERRED TAXATION", true, deferred_tax, kAssetSuffixes);
  const double grant = CategorySum(state, "KE");
  state.net += grant;
  Line(state, "REGIONAL DEVELOPMENT GRANT", true, grant, kAssetSuffixes);
  state.net = RoundedMoney(state.context, state.net);
  const double formation = CategorySum(state, "ZG");
  state.net += formation;
  Line(state, "COMPANY FORMATION EXPENSES", true, formation, kAssetSuffixes);
  const double reserves = CategorySum(state, "ZC");
  // Reserves of 400, a debit, count here and Funds leaves them out; reserves of -400 give 0 here
  // and appear under the funds instead.
  const double adverse = reserves >= 0 ? reserves : 0;
  state.net += adverse;
  Line(state, "RESERVES (ADVERSE)", true, adverse, kAssetSuffixes);
  Blank(state);
  Rule(state, kMainAmountColumn, "----------");
  Line(state, "TOTAL ASSETS", true, state.net, kTotalAssetSuffixes,
       When::kAlways, OnScreen::kYes);
  // 12 is the length of "TOTAL ASSETS", so the "=" run ends where the caption does.
  const PrintLineBuffer rule = DoubleRule(12);
  PrintBuffer(state, rule);
  ShowText(state, rule.Text());
}

// A funds line: adds into the net total, printed unless 0; `screen` as the
// table says.
void Fund(SheetState& state, const std::string& caption, double value,
          OnScreen screen = OnScreen::kNo) {
  state.net += value;
  Line(state, caption, true, value, kFundSuffixes, When::kIfNotZero, screen);
}

void BlankOnBoth(SheetState& state) {
  Blank(state);
  ShowText(state, "");
}

void PartnershipFunds(SheetState& state) {
  Context& context = state.context;
  Fund(state, "PARTNERSHIP CAPITAL ACCOUNTS",
       RoundedMoney(context, PartnerGroupSum(state, {"JA", "JE"})));
  Fund(state, "PARTNERSHIP LOAN ACCOUNTS",
       RoundedMoney(context, CategorySum(state, "KG")));
  Fund(state, "PARTNERSHIP CURRENT ACCOUNTS",
       RoundedMoney(context, PartnerGroupSum(state, {"JB", "JC", "JD"})));
  Rule(state, kMainAmountColumn, "----------");
  // Funds clears net just before this section, so the subtotal holds the partners' accounts alone;
  // reserves are added after it.
  Line(state, "PARTNERSHIP FUNDS", true, state.net, kFundSuffixes,
       When::kAlways, OnScreen::kYes);
  BlankOnBoth(state);
}

void Funds(SheetState& state) {
  Context& context = state.context;
  Blank(state);
  PrintLine(context, std::string(5, ' ') + "Represented by :-");
  ShowText(state, "Represented by");
  // Without this the funds would be added on top of total assets.
  state.net = 0;
  Blank(state);
  if (state.partnership) {
    PartnershipFunds(state);
  } else {
    Fund(state, "SHARE CAPITAL", CategorySum(state, "KA"), OnScreen::kYes);
  }
  // Reserves with a debit balance were shown among the assets.
  const double reserves = CategorySum(state, "ZC");
  // The opposite test to the one in NetAssets. Zero reserves pass here, adding nothing and showing
  // only on the screen.
  if (reserves <= 0) Fund(state, "RESERVES", reserves, OnScreen::kYes);
  if (!state.partnership) {
    Fund(state, "CAPITAL RESERVES", CategorySum(state, "KC"), OnScreen::kYes);
    Rule(state, kMainAmountColumn, "----------");
    // Unlike the partnership's subtotal, this one comes after reserves and capital reserves and
    // includes both.
    Line(state, "SHAREHOLDERS FUNDS", true, state.net, kFundSuffixes,
         When::kIfNotZero, OnScreen::kYes);
    BlankOnBoth(state);
    state.net = RoundedMoney(context, state.net);
  }
  Fund(state, "DEBENTURES", CategorySum(state, "KD"));
  Fund(state, "LOANS", CategorySum(state, "KH"));
  // For a partnership, category KG is already in net as the partners' loan accounts, and adding it
  // here would count it twice.
  if (!state.partnership)
    Fund(state, "DIRECTORS LOANS", CategorySum(state, "KG"));
  Fund(state, "CONTRAS", CategorySum(state, "ZB"));
  Fund(state, "OTHER CAPITAL", CategorySum(state, "KZ"));
  Rule(state, kMainAmountColumn, "----------");
  // Laid out here instead of through Line because PutBracketed places the amount, without a sign
  // suffix table; it is printed and shown even when zero.
  PrintLineBuffer total;
  total.Put(kCaptionColumn, "TOTAL FUNDS");
  PutBracketed(context, total, kMainAmountColumn, state.net);
  PrintBuffer(state, total);
  ShowText(state, total.Text());
  const PrintLineBuffer rule = DoubleRule(11);
  PrintBuffer(state, rule);
  ShowText(state, rule.Text());
}

}  // namespace

void BalanceSheet(Context& context) {
  ProgramStart(context);
  SheetState state(context);
  // Only an exact "Y" means a partnership. The answer settles both the layout of the funds and
  // which program follows.
  state.partnership = LoadInstallationOptions(context, {24})[0] == "Y";
  ShowScreenHeader(context, kScreenTitle);
  AT(context, 6, 1);
  // Must come before the sections, which read their balances through this ledger.
  AttachChainLedger(context, state.ledger, kScreenTitle, false);
  PrintHeading(state);
  FixedAssets(state);
  CurrentAssets(state);
  CurrentLiabilities(state);
  NetAssets(state);
  Funds(state);
  TransferTo(context, state.partnership ? LGBALPTN : LGASSETS);
}

}  // namespace books
