/*
 * Builds the standard chart of accounts for a company or a partnership and writes it out as the
 * text of the category file. An account's number is its position in the chart, counted from 1, so
 * the order in which StandardChart adds things decides the numbering. The tables list categories
 * with their account names, and ChartBuilder turns them into accounts and into categories that
 * record the first and last number they cover. Asset groups, partners and stocks have methods of
 * their own because their categories overlap.
 */
#include "setup/chart_of_accounts.h"

#include <string_view>

namespace books {

namespace {

// Says which kind of business a block is meant for; ChartBuilder leaves out the blocks of the
// other kind.
enum class For { kBoth, kCompany, kPartnership };

// One category whose accounts follow each other.
struct Block {
  const char* code;
  const char* description;
  // A code may stand twice in a table with different wording, as "KG", "ZJ" and "ZK" do, provided
  // the two entries are for different kinds. One of them is then filtered out and the code stays
  // unique in the chart.
  For business;
  std::vector<const char*> names;
};

// One class of fixed asset, which becomes four accounts in the chart. The rate ends up on the last
// of the four.
struct AssetGroup {
  const char* name;  // the asset class (at most 17 characters), which
                     // starts each of the group's account names
  float rate;        // yearly depreciation percentage
};

// Trading, expenses and the fixed and current assets up to the partners.
const std::vector<Block>& BlocksBeforeAssets() {
  // Built on the first call and shared afterwards. Position matters: "AA" takes accounts 1 to 3,
  // "AB" 4 and 5, and so on to 31 at the end of "CE". A name inserted here moves every later
  // account up by one.
  static const std::vector<Block> blocks = {
      {"AA",
       "TURNOVER",
       For::kBoth,
       {"SALES - GOODS", "SALES - SERVICES", "SALES - OTHER"}},
      {"AB",
       "OTHER TRADING INCOME",
       For::kBoth,
       {"COMMISSION RECEIVED", "SUNDRY INCOME"}},
      {"AC", "DISCOUNTS RECEIVED", For::kBoth, {"DISCOUNTS RECEIVED"}},
      {"BA",
       "COST OF SALES",
       For::kBoth,
       {"PURCHASES - GOODS FOR RESALE", "PURCHASES - RAW MATERIALS",
        "CARRIAGE INWARDS"}},
      {"BB",
       "DIRECT EXPENSES",
       For::kBoth,
       {"WAGES - DIRECT", "SUBCONTRACT LABOUR", "CARRIAGE OUTWARDS"}},
      {"BC",
       "SELLING AND DISTRIBUTION",
       For::kBoth,
       {"ADVERTISING", "MOTOR EXPENSES", "TRAVEL AND SUBSISTENCE"}},
      {"CA", "CONSUMABLES", For::kBoth, {"CONSUMABLE MATERIALS", "PACKAGING"}},
      {"CB",
       "PREMISES COSTS",
       For::kBoth,
       {"RENT", "RATES", "LIGHT AND HEAT", "REPAIRS AND MAINTENANCE",
        "INSURANCE"}},
      {"CC",
       "ADMINISTRATION",
       For::kBoth,
       {"WAGES - OFFICE", "TELEPHONE", "POSTAGE AND STATIONERY",
        "COMPUTER COSTS"}},
      {"CD",
       "PROFESSIONAL FEES",
       For::kBoth,
       {"ACCOUNTANCY FEES", "LEGAL FEES"}},
      {"CE",
       "BANK CHARGES AND SUNDRIES",
       For::kBoth,
       {"BANK CHARGES", "BAD DEBTS", "SUNDRY EXPENSES"}},
  };
  return blocks;
}

const std::vector<AssetGroup>& AssetGroups() {
  static const std::vector<AssetGroup> groups = {
      {"FREEHOLD PROPERTY", 2.0f},  {"PLANT & MACHINERY", 15.0f},
      {"FIXTURES/FITTINGS", 10.0f}, {"MOTOR VEHICLES", 25.0f},
      {"OFFICE EQUIPMENT", 33.33f},
  };
  return groups;
}

// Everything up to the end of this table is for both kinds of business, so accounts 1 to 71 are
// the same in both charts. The numbering parts after that, where a partnership gets its partner
// groups.
const std::vector<Block>& IntangiblesAndCurrentItems() {
  static const std::vector<Block> blocks = {
      {"EA", "INVESTMENTS", For::kBoth, {"INVESTMENTS"}},
      {"EB",
       "GOODWILL",
       For::kBoth,
       {"GOODWILL AT COST", "GOODWILL ACQUISITIONS", "GOODWILL DISPOSALS"}},
      {"EC", "GOODWILL AMORTISATION", For::kBoth, {"GOODWILL AMORTISATION"}},
      {"ED",
       "PATENTS AND TRADE MARKS",
       For::kBoth,
       {"PATENTS AND TRADE MARKS"}},
      {"FA", "DEBTORS", For::kBoth, {"TRADE DEBTORS", "OTHER DEBTORS"}},
      {"FB", "PREPAYMENTS", For::kBoth, {"PREPAYMENTS"}},
      {"FC", "VAT", For::kBoth, {"VAT CONTROL ACCOUNT"}},
      {"FD",
       "BANK",
       For::kBoth,
       {"BANK CURRENT ACCOUNT", "BANK DEPOSIT ACCOUNT"}},
      {"FE", "CASH", For::kBoth, {"PETTY CASH"}},
      {"FZ", "OTHER ASSETS", For::kBoth, {"LOANS TO STAFF"}},
      {"GA", "TRADE CREDITORS", For::kBoth, {"TRADE CREDITORS"}},
      {"GB", "ACCRUALS", For::kBoth, {"ACCRUALS"}},
      {"GC",
       "OTHER CREDITORS",
       For::kBoth,
       {"PAYE AND NATIONAL INSURANCE", "OTHER CREDITORS"}},
      {"GD", "H.P. CONTRACTS", For::kBoth, {"HIRE PURCHASE CREDITORS"}},
      {"GZ", "OTHER LIABILITIES", For::kBoth, {"DEPOSITS RECEIVED"}},
  };
  return blocks;
}

// Capital, provisions and the profit and loss items after the partners.
const std::vector<Block>& BlocksAfterPartners() {
  // Most of these blocks belong to one kind of business, so the same code can have different
  // account numbers in the two charts. Look accounts up by category, not by a fixed number.
  static const std::vector<Block> blocks = {
      {"KA", "SHARE CAPITAL", For::kCompany, {"ORDINARY SHARE CAPITAL"}},
      {"KC",
       "CAPITAL RESERVES",
       For::kCompany,
       {"SHARE PREMIUM ACCOUNT", "GENERAL RESERVE"}},
      {"KD", "DEBENTURES", For::kCompany, {"DEBENTURES"}},
      {"KE",
       "REGIONAL DEVELOPMENT GRANT",
       For::kBoth,
       {"REGIONAL DEVELOPMENT GRANT"}},
      {"KF", "DEFERRED TAXATION", For::kCompany, {"DEFERRED TAXATION"}},
      {"KG", "DIRECTORS LOANS", For::kCompany, {"DIRECTORS LOAN ACCOUNTS"}},
      {"KG", "PARTNERSHIP LOANS", For::kPartnership, {"PARTNERS LOANS"}},
      {"KH", "LOANS", For::kBoth, {"BANK LOAN"}},
      {"KZ", "OTHER CAPITAL", For::kBoth, {"OTHER CAPITAL"}},
      {"LA",
       "DIRECTORS REMUNERATION",
       For::kCompany,
       {"DIRECTORS SALARIES", "DIRECTORS PENSIONS"}},
      {"LB", "LOAN INTEREST", For::kBoth, {"LOAN INTEREST"}},
      {"LC",
       "BANK AND H.P. INTEREST",
       For::kBoth,
       {"BANK INTEREST", "HIRE PURCHASE INTEREST"}},
      {"LD", "AUDIT FEE", For::kCompany, {"AUDIT FEE"}},
      {"LE", "DIVIDEND PROVISION", For::kCompany, {"PROPOSED DIVIDEND"}},
      {"LF",
       "DEBENTURE INTEREST PROVISION",
       For::kCompany,
       {"DEBENTURE INTEREST DUE"}},
      {"LG",
       "TRANSFERS TO RESERVES",
       For::kCompany,
       {"TRANSFER TO GENERAL RESERVE"}},
      {"LK",
       "TAXATION PROVISION",
       For::kCompany,
       {"CORPORATION TAX PROVISION"}},
  };
  return blocks;
}

const std::vector<Block>& ClosingBlocks() {
  // The profit and loss program takes the first "ZC" account as the reserves and the first "ZD"
  // account as the trading result, so the order of names inside those two blocks would matter if
  // more were added.
  static const std::vector<Block> blocks = {
      {"ZA", "WORK IN PROGRESS", For::kBoth, {"WORK IN PROGRESS"}},
      {"ZB", "CONTRAS", For::kBoth, {"SUSPENSE ACCOUNT"}},
      {"ZC", "RESERVES", For::kBoth, {"PROFIT AND LOSS ACCOUNT"}},
      {"ZD", "TRADING ACCOUNT", For::kBoth, {"TRADING ACCOUNT"}},
      {"ZE", "DEPRECIATION", For::kBoth, {"DEPRECIATION"}},
      {"ZF",
       "DISPOSALS OF FIXED ASSETS",
       For::kBoth,
       {"LOSS/PROFIT ON DISPOSALS"}},
      {"ZG",
       "COMPANY FORMATION EXPENSES",
       For::kCompany,
       {"FORMATION EXPENSES"}},
      {"ZH", "TAXATION", For::kCompany, {"CORPORATION TAX"}},
      {"ZJ", "DIVIDENDS PAID", For::kCompany, {"INTERIM DIVIDEND"}},
      {"ZJ", "PARTNERS SALARIES", For::kPartnership, {"PARTNERS SALARIES"}},
      {"ZK", "DIVIDENDS PROPOSED", For::kCompany, {"PROPOSED FINAL DIVIDEND"}},
      {"ZK",
       "INTEREST ON CAPITAL",
       For::kPartnership,
       {"INTEREST ON PARTNERS CAPITAL"}},
  };
  return blocks;
}

// Adds accounts and categories to one chart in the order of the calls. Accounts are only ever
// appended, so numbers already recorded in a category stay right.
class ChartBuilder {
 public:
  explicit ChartBuilder(BusinessKind kind) : kind_(kind) {}

  void AddBlocks(const std::vector<Block>& blocks) {
    for (const Block& block : blocks) {
      if (!Applies(block.business)) continue;
      // The next free number is taken before and after the names are added, which gives the span.
      // Three names starting at 7 cover 7 to 9. A block without names would end one below its
      // start.
      const int first = Next();
      for (const char* name : block.names) Add(name, block.code);
      Category(block.code, block.description, first, Next() - 1);
    }
  }

  // "D" spans the groups, "DA" starts every group, "DD" is every group's
  // fourth account, which carries the depreciation rate.
  void AddAssetGroups() {
    const int first = Next();
    for (const AssetGroup& group : AssetGroups()) {
      // With a class name of 17 characters the longest account name, the one ending in
      // DEPRECIATION, comes to 30.
      const std::string name = group.name;
      Add(name + " W.D.V.", "DA");
      Add(name + " ADDITIONS", "DA");
      Add(name + " DISPOSALS", "DA");
      // The rate is set through the reference that Add returns, while this account is still the
      // last one.
      Add(name + " DEPRECIATION", "DD").rate = group.rate;
    }
    const int last = Next() - 1;
    // "D" and "DA" cover the same accounts and serve different readers: one takes them as a whole,
    // the other group by group.
    Category("D", "FIXED ASSETS", first, last);
    Category("DA", "FIXED ASSET GROUPS", first, last);
    // In the standard chart the groups fill accounts 32 to 51, so "DD" starts at 35. Stepping by
    // four from there meets the depreciation accounts 35, 39, 43, 47 and 51.
    Category("DD", "DEPRECIATION RATES", first + kAssetGroupSize - 1, last);
  }

  // One group of 5 per partner; each "J" code starts at its place in the
  // first group and runs to the end of the partners' accounts, so that
  // every fifth account from its start is the partner's account of that
  // kind.
  void AddPartnerGroups() {
    // A company's chart has no "J" categories at all, so looking one up there finds nothing.
    if (kind_ != BusinessKind::kPartnership) return;
    // The three tables are read with the same index and must stay in step. The profit share has to
    // remain first, because the rate below is given to index 0.
    static const char* const kCodes[kPartnerGroupSize] = {"JE", "JA", "JB",
                                                          "JC", "JD"};
    static const char* const kKinds[kPartnerGroupSize] = {
        "PROFIT SHARE", "CAPITAL", "CURRENT ACCOUNT", "DRAWINGS",
        "SALARY/INTEREST"};
    static const char* const kDescriptions[kPartnerGroupSize] = {
        "PARTNERS PROFIT SHARES", "PARTNERS CAPITAL",
        "PARTNERS CURRENT ACCOUNTS", "PARTNERS DRAWINGS",
        "PARTNERS SALARIES AND INTEREST"};
    const int first = Next();
    for (int partner = 0; partner < kStandardPartners; ++partner) {
      // The letter comes from the partner's index: 0 gives "PARTNER A ", 1 gives "PARTNER B ".
      const std::string who =
          std::string("PARTNER ") + static_cast<char>('A' + partner) + " ";
      for (int k = 0; k < kPartnerGroupSize; ++k) {
        ChartAccount& account = Add(who + kKinds[k], kCodes[k]);
        // Two partners share the profit equally until the operator sets
        // the shares on the profit percentages screen.
        if (k == 0 && partner < 2) account.rate = 50.0f;
      }
    }
    const int last = Next() - 1;
    for (int k = 0; k < kPartnerGroupSize; ++k)
      Category(kCodes[k], kDescriptions[k], first + k, last);
  }

  // "X" spans the stock accounts: "XA" trading stocks (one for each of
  // the first purchases accounts, which are their contras) and "XB" the
  // consumable stock, the contra of every consumables account.
  void AddStocks() {
    const int first = Next();
    Add("STOCK - GOODS FOR RESALE", "XA");
    Add("STOCK - RAW MATERIALS", "XA");
    // The spans are written as offsets from the first stock account and rely on exactly three
    // accounts being added in this order. Another stock means changing the offsets as well.
    Category("XA", "TRADING STOCKS", first, first + 1);
    Add("STOCK - CONSUMABLES", "XB");
    Category("XB", "CONSUMABLE STOCKS", first + 2, first + 2);
    Category("X", "STOCKS", first, first + 2);
  }

  // Hands the chart over by moving it out of the builder, so this has to be the last call.
  AccountChart Take() { return std::move(chart_); }

 private:
  bool Applies(For business) const {
    if (business == For::kBoth) return true;
    // Both comparisons ask whether the kind is a company, so equal answers mean a match. A
    // partnership block in a partnership compares false with false and is taken.
    return (business == For::kCompany) == (kind_ == BusinessKind::kCompany);
  }
  // The number the next account will get. Numbers start at 1, which leaves 0 free to mean no
  // account.
  int Next() const { return chart_.AccountCount() + 1; }
  // Accounts start with a rate of 0. Use the returned reference before the next Add, as adding
  // another account may move the stored ones.
  ChartAccount& Add(const std::string& name, const std::string& code) {
    chart_.accounts.push_back({name, code, 0.0f});
    return chart_.accounts.back();
  }
  void Category(const std::string& code, const std::string& description,
                int first, int last) {
    chart_.categories.push_back({code, description, first, last});
  }

  BusinessKind kind_;
  AccountChart chart_;
};

// The quotes keep a comma inside a description from being read as the end of the field.
std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

// The whole code has to match, so "D" does not find "DA". The pointer leads into the chart's own
// list and holds while the chart exists and its categories are unchanged; an unknown code gives
// null.
const ChartCategory* AccountChart::Find(const std::string& code) const {
  for (const ChartCategory& category : categories)
    if (category.code == code) return &category;
  return nullptr;
}

// Turns the position in the list into an account number by adding 1. The name must match exactly;
// the first match wins, and 0 means there is none.
int AccountChart::AccountNamed(const std::string& name) const {
  for (std::size_t i = 0; i < accounts.size(); ++i)
    if (accounts[i].name == name) return static_cast<int>(i) + 1;
  return 0;
}

// The order of these calls fixes the account numbers. Swapping two of them still gives a
// consistent chart, but one numbered differently from ledgers already set up with it.
AccountChart StandardChart(BusinessKind kind) {
  ChartBuilder builder(kind);
  builder.AddBlocks(BlocksBeforeAssets());
  builder.AddAssetGroups();
  builder.AddBlocks(IntangiblesAndCurrentItems());
  builder.AddPartnerGroups();
  builder.AddBlocks(BlocksAfterPartners());
  builder.AddStocks();
  builder.AddBlocks(ClosingBlocks());
  return builder.Take();
}

// The text starts with the number of categories, so a reader knows where they end and the account
// codes begin. The first category comes out as "AA","TURNOVER",1,3.
std::string CategoryFileText(const AccountChart& chart) {
  std::string text = std::to_string(chart.categories.size()) + "\r\n";
  for (const ChartCategory& category : chart.categories)
    text += Quoted(category.code) + "," + Quoted(category.description) + "," +
            std::to_string(category.first_account) + "," +
            std::to_string(category.last_account) + "\r\n";
  // One code per account, in account order, so the place of the line stands for the account
  // number. The overall codes "D" and "X" do not occur here, as accounts carry the narrower code,
  // such as "DA" or "XB".
  for (const ChartAccount& account : chart.accounts)
    text += Quoted(account.code) + "\r\n";
  return text;
}

}  // namespace books
