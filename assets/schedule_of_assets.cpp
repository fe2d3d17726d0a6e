/*
 * Walks the fixed asset accounts in groups of four and then the three goodwill accounts, printing
 * and totalling the balances of those it shows. Printing and posting are interleaved: a movement
 * account is read, printed and only then rolled into the first account, so the figures shown are
 * those held before the roll-in. The postings go to the ledger held in the state, and both callers
 * open a company update before the call and commit it afterwards.
 */
#include "assets/schedule_of_assets.h"

#include <cmath>

#include "library/money_format.h"
#include "yearend/chain_ledger.h"

namespace books {

namespace {

constexpr int kGroupSize = 4;
constexpr int kName = 5;
constexpr int kCaption = 40;
constexpr int kAmount = 65;
// Just under 0.01, so that a balance of one hundredth still counts while the residue of
// floating-point sums does not.
constexpr double kShownLimit = 0.009;

void Print(AssetsState& state, const PrintLineBuffer& line) {
  PrintReportLine(state.context, state.report, line.Text());
}

void CaptionLine(AssetsState& state, const std::string& caption, double value) {
  PrintLineBuffer line;
  line.Put(kCaption, caption)
      .Put(kAmount, FormatMoneySigned(state.context, value));
  Print(state, line);
}

// Prints nothing itself: with too few lines left it only sets the count to zero, ahead of the next
// line printed.
void NewPageUnless(AssetsState& state, int lines) {
  if (state.report.lines_left < lines) state.report.lines_left = 0;
}

// Moves `balance`, the balance of `account`, into `into`.
void RollIn(AssetsState& state, int account, int into, double balance) {
  if (balance == 0) return;
  PostBalanceInto(state.ledger, state.context.session.session_date_number,
                  account, into, balance);
}

// "----------", the total, "========== " and a blank line.
void GroupTotal(AssetsState& state, double total) {
  Print(state, PrintLineBuffer().Put(kAmount, "----------"));
  Print(state, PrintLineBuffer().Put(kAmount,
                                     FormatMoneySigned(state.context, total)));
  Print(state, PrintLineBuffer().Put(kAmount, "========== "));
  Print(state, PrintLineBuffer());
}

// The group whose first account, `group`, holds its written-down value.
void AssetGroup(AssetsState& state, int group) {
  NominalLedger& ledger = state.ledger;
  // Eight lines are one for the written down value, three for the movements and four from
  // GroupTotal, so a group stays on one page.
  NewPageUnless(state, 8);
  const double acquisitions = ledger.ReadAccount(group + 1).balance;
  const Account first_account = ledger.ReadAccount(group);
  if (std::fabs(first_account.balance + acquisitions) < kShownLimit) return;
  // Summed here rather than read back after the roll-ins: 1000 with movements of 200, -50 and -100
  // prints 1050, the balance the roll-ins bring the first account to.
  double total = first_account.balance;
  PrintLineBuffer first;
  first.Put(kName, first_account.name.substr(0, 30))
      .Put(kCaption, "Written Down Value")
      .Put(kAmount, FormatMoneySigned(state.context, total));
  Print(state, first);
  const char* captions[] = {"Acquisitions", "Disposals", "Depreciation"};
  for (int i = 1; i < kGroupSize; ++i) {
    const double balance = ledger.ReadAccount(group + i).balance;
    CaptionLine(state, captions[i - 1], balance);
    total += balance;
    RollIn(state, group + i, group, balance);
  }
  GroupTotal(state, total);
}

// Goodwill, whose first account `goodwill` holds it at cost.
void Goodwill(AssetsState& state, int goodwill) {
  NominalLedger& ledger = state.ledger;
  NewPageUnless(state, 6);
  const double at_cost = ledger.ReadAccount(goodwill).balance;
  PrintLineBuffer first;
  first.Put(kName, "GOODWILL")
      .Put(kCaption, "At Cost")
      .Put(kAmount, FormatMoney(state.context, at_cost));
  const double acquisition = ledger.ReadAccount(goodwill + 1).balance;
  double total = at_cost + acquisition;
  if (std::fabs(acquisition) < kShownLimit && std::fabs(at_cost) < kShownLimit)
    return;
  Print(state, first);
  CaptionLine(state, "Acquisition", acquisition);
  RollIn(state, goodwill + 1, goodwill, acquisition);
  const double disposal = ledger.ReadAccount(goodwill + 2).balance;
  total += disposal;
  CaptionLine(state, "Disposal", disposal);
  RollIn(state, goodwill + 2, goodwill, disposal);
  GroupTotal(state, total);
  PrintReportLine(state.context, state.report, std::string(79, '='));
}

}  // namespace

void PrintScheduleOfAssets(AssetsState& state) {
  Context& context = state.context;
  const int count = context.session.account_count;
  // Groups are counted in fours from the first account of the span. With a span of 41 to 46 and 46
  // accounts in the ledger, the group at 41 is printed, but the one at 45 would need account 48
  // and is left out.
  const AccountSpan groups = CategoryAccounts(state.ledger, count, "DA");
  // A group, and goodwill, needs all its accounts in the ledger.
  if (!groups.Empty())
    for (int group = groups.first; group <= groups.last && group + 3 <= count;
         group += kGroupSize)
      AssetGroup(state, group);
  const AccountSpan goodwill = CategoryAccounts(state.ledger, count, "EB");
  if (!goodwill.Empty() && goodwill.first + 2 <= count)
    Goodwill(state, goodwill.first);
}

}  // namespace books
