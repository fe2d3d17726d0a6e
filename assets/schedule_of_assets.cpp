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

void AssetGroup(AssetsState& state, int g) {
  NominalLedger& ledger = state.ledger;
  NewPageUnless(state, 8);
  ledger.ReadAccount(g + 1);
  const double acquisitions = ledger.account.balance;
  ledger.ReadAccount(g);
  if (std::fabs(ledger.account.balance + acquisitions) < kShownLimit) return;
  double total = ledger.account.balance;
  PrintLineBuffer first;
  first.Put(kName, ledger.account.name.substr(0, 30))
      .Put(kCaption, "Written Down Value")
      .Put(kAmount, FormatMoneySigned(state.context, total));
  Print(state, first);
  const char* captions[] = {"Acquisitions", "Disposals", "Depreciation"};
  for (int i = 1; i < kGroupSize; ++i) {
    ledger.ReadAccount(g + i);
    CaptionLine(state, captions[i - 1], ledger.account.balance);
    total += ledger.account.balance;
    RollIn(state, g + i, g);
  }
  GroupTotal(state, total);
}

void Goodwill(AssetsState& state, int e) {
  NominalLedger& ledger = state.ledger;
  NewPageUnless(state, 6);
  ledger.ReadAccount(e);
  const double at_cost = ledger.account.balance;
  PrintLineBuffer first;
  first.Put(kName, "GOODWILL")
      .Put(kCaption, "At Cost")
      .Put(kAmount, FormatMoney(state.context, at_cost));
  ledger.ReadAccount(e + 1);
  double total = at_cost + ledger.account.balance;
  if (std::fabs(ledger.account.balance) < kShownLimit &&
      std::fabs(at_cost) < kShownLimit)
    return;
  Print(state, first);
  CaptionLine(state, "Acquisition", ledger.account.balance);
  RollIn(state, e + 1, e);
  ledger.ReadAccount(e + 2);
  total += ledger.account.balance;
  CaptionLine(state, "Disposal", ledger.account.balance);
  RollIn(state, e + 2, e);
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
    for (int g = groups.first; g <= groups.last && g + 3 <= count;
         g += kGroupSize)
      AssetGroup(state, g);
  const AccountSpan goodwill = CategoryAccounts(state.ledger, count, "EB");
  if (!goodwill.Empty() && goodwill.first + 2 <= count)
    Goodwill(state, goodwill.first);
}

}  // namespace books
