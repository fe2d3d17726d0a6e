#include "assets/schedule_of_assets.h"

#include <cmath>

#include "library/money_format.h"

namespace books {

namespace {

constexpr int kGroupSize = 4;
constexpr int kName = 5;
constexpr int kCaption = 40;
constexpr int kAmount = 65;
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

void NewPageUnless(AssetsState& state, int lines) {
  if (state.report.lines_left < lines) state.report.lines_left = 0;
}

// Moves the balance of `account` (as just read) into `into`.
void RollIn(AssetsState& state, int account, int into) {
  NominalLedger& ledger = state.ledger;
  const double balance = ledger.account.balance;
  if (balance == 0) return;
  PostBalanceInto(ledger, state.context.session.session_date_number, account,
                  into, balance);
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
  NewPageUnless(state, 8);
  ledger.ReadAccount(group + 1);
  const double acquisitions = ledger.account.balance;
  ledger.ReadAccount(group);
  if (std::fabs(ledger.account.balance + acquisitions) < kShownLimit) return;
  double total = ledger.account.balance;
  PrintLineBuffer first;
  first.Put(kName, ledger.account.name.substr(0, 30))
      .Put(kCaption, "Written Down Value")
      .Put(kAmount, FormatMoneySigned(state.context, total));
  Print(state, first);
  const char* captions[] = {"Acquisitions", "Disposals", "Depreciation"};
  for (int i = 1; i < kGroupSize; ++i) {
    ledger.ReadAccount(group + i);
    CaptionLine(state, captions[i - 1], ledger.account.balance);
    total += ledger.account.balance;
    RollIn(state, group + i, group);
  }
  GroupTotal(state, total);
}

// Goodwill, whose first account `goodwill` holds it at cost.
void Goodwill(AssetsState& state, int goodwill) {
  NominalLedger& ledger = state.ledger;
  NewPageUnless(state, 6);
  ledger.ReadAccount(goodwill);
  const double at_cost = ledger.account.balance;
  PrintLineBuffer first;
  first.Put(kName, "GOODWILL")
      .Put(kCaption, "At Cost")
      .Put(kAmount, FormatMoney(state.context, at_cost));
  ledger.ReadAccount(goodwill + 1);
  double total = at_cost + ledger.account.balance;
  if (std::fabs(ledger.account.balance) < kShownLimit &&
      std::fabs(at_cost) < kShownLimit)
    return;
  Print(state, first);
  CaptionLine(state, "Acquisition", ledger.account.balance);
  RollIn(state, goodwill + 1, goodwill);
  ledger.ReadAccount(goodwill + 2);
  total += ledger.account.balance;
  CaptionLine(state, "Disposal", ledger.account.balance);
  RollIn(state, goodwill + 2, goodwill);
  GroupTotal(state, total);
  PrintReportLine(state.context, state.report, std::string(79, '='));
}

}  // namespace

void PrintScheduleOfAssets(AssetsState& state) {
  Context& context = state.context;
  const int count = context.session.account_count;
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
