#include "setup/demo_company.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "library/context.h"
#include "nominal/ledger.h"
#include "setup/unit_names.h"

namespace books {

namespace {

using Pence = long long;

struct Amount {
  const char* account;
  Pence pence;  // debit positive, credit negative
};

constexpr Pence Vat(Pence net) { return (net * 20 + 50) / 100; }

const std::vector<Amount>& OpeningBalances() {
  // The position at the last year end, after the final accounts; the
  // reserves take the difference.
  static const std::vector<Amount> balances = {
      {"FREEHOLD PROPERTY W.D.V.", 8500000},
      {"PLANT & MACHINERY W.D.V.", 1240000},
      {"FIXTURES/FITTINGS W.D.V.", 625000},
      {"MOTOR VEHICLES W.D.V.", 1860000},
      {"OFFICE EQUIPMENT W.D.V.", 318000},
      {"GOODWILL AT COST", 1000000},
      {"STOCK - GOODS FOR RESALE", 2435000},
      {"STOCK - CONSUMABLES", 86000},
      {"TRADE DEBTORS", 1842050},
      {"PREPAYMENTS", 120000},
      {"BANK CURRENT ACCOUNT", 1284527},
      {"BANK DEPOSIT ACCOUNT", 500000},
      {"PETTY CASH", 15000},
      {"VAT CONTROL ACCOUNT", -231040},
      {"TRADE CREDITORS", -1498035},
      {"PAYE AND NATIONAL INSURANCE", -186000},
      {"ACCRUALS", -45000},
      {"HIRE PURCHASE CREDITORS", -320000},
      {"CORPORATION TAX PROVISION", -420000},
      {"BANK LOAN", -2000000},
      {"ORDINARY SHARE CAPITAL", -5000000},
      {"DIRECTORS LOAN ACCOUNTS", -800000},
  };
  return balances;
}

constexpr char kReserves[] = "PROFIT AND LOSS ACCOUNT";

int AccountOf(const AccountChart& chart, const std::string& name) {
  const int account = chart.AccountNamed(name);
  if (account == 0) throw std::logic_error("no demo account " + name);
  return account;
}

// "AC" and the other account's number, as the accounts production chain
// writes its references.
std::string ChainReference(int other_account) {
  return "AC" + (" " + std::to_string(other_account) + "  ").substr(0, 4);
}

class JournalBook {
 public:
  explicit JournalBook(const AccountChart& chart) : chart_(chart) {}

  void Add(const CalendarDate& date, const std::string& reference,
           const std::vector<Amount>& amounts) {
    DemoJournal journal;
    journal.date = date.Number();
    Pence sum = 0;
    for (const Amount& amount : amounts) {
      sum += amount.pence;
      journal.legs.push_back({AccountOf(chart_, amount.account),
                              static_cast<double>(amount.pence) / 100.0,
                              reference});
    }
    if (sum != 0)
      throw std::logic_error("unbalanced demo journal " + reference);
    journals_.push_back(std::move(journal));
  }

  // The reversal of a closing value at the year end: the two legs carry
  // the chain's references.
  void AddReversal(const CalendarDate& date, const char* debit,
                   const char* credit, Pence pence) {
    const int debit_account = AccountOf(chart_, debit);
    const int credit_account = AccountOf(chart_, credit);
    const double amount = static_cast<double>(pence) / 100.0;
    journals_.push_back(
        {date.Number(),
         {{debit_account, amount, ChainReference(credit_account)},
          {credit_account, -amount, ChainReference(debit_account)}}});
  }

  std::vector<DemoJournal> Take() { return std::move(journals_); }

 private:
  const AccountChart& chart_;
  std::vector<DemoJournal> journals_;
};

void AddYearStart(JournalBook& book, const CalendarDate& start) {
  book.AddReversal(start, "PURCHASES - GOODS FOR RESALE",
                   "STOCK - GOODS FOR RESALE", 2435000);
  book.AddReversal(start, "CONSUMABLE MATERIALS", "STOCK - CONSUMABLES", 86000);
  book.AddReversal(start, "ACCRUALS", "LIGHT AND HEAT", 45000);
  book.AddReversal(start, "INSURANCE", "PREPAYMENTS", 120000);
}

// Sales, purchases, receipts, payments, wages and overheads of month m
// (0, 1, 2) of the year.
void AddTradingMonth(JournalBook& book, const CalendarDate& first, int m) {
  const Pence goods[] = {3820000, 4015000, 3960000};
  const Pence services[] = {120000, 95000, 142500};
  const Pence receipts[] = {4250000, 4580000, 4610000};
  const Pence purchases[] = {1850000, 1960000, 1910000};
  const Pence materials[] = {85000, 92000, 78000};
  const Pence carriage[] = {12000, 14500, 13200};
  const Pence payments[] = {2150000, 2380000, 2420000};
  const Pence paye_paid[] = {186000, 235000, 235000};
  const std::string month = std::to_string(first.month);
  const std::string mm = (first.month < 10 ? "0" : "") + month;
  auto on = [&](int day) { return first.WithDay(day); };
  for (int half = 0; half < 2; ++half) {
    const Pence g = goods[m] / 2;
    const Pence s = half == 0 ? services[m] : 0;
    book.Add(on(half == 0 ? 12 : 26), "SI" + mm + (half == 0 ? "A" : "B"),
             {{"TRADE DEBTORS", g + s + Vat(g) + Vat(s)},
              {"SALES - GOODS", -g},
              {"SALES - SERVICES", -s},
              {"VAT CONTROL ACCOUNT", -Vat(g) - Vat(s)}});
    const Pence p = purchases[m] / 2;
    const Pence r = half == 0 ? materials[m] : 0;
    const Pence c = half == 0 ? carriage[m] : 0;
    book.Add(on(half == 0 ? 8 : 22), "PI" + mm + (half == 0 ? "A" : "B"),
             {{"PURCHASES - GOODS FOR RESALE", p},
              {"PURCHASES - RAW MATERIALS", r},
              {"CARRIAGE INWARDS", c},
              {"VAT CONTROL ACCOUNT", Vat(p) + Vat(r) + Vat(c)},
              {"TRADE CREDITORS", -(p + r + c + Vat(p) + Vat(r) + Vat(c))}});
  }
  book.Add(
      on(20), "REC" + mm,
      {{"BANK CURRENT ACCOUNT", receipts[m]}, {"TRADE DEBTORS", -receipts[m]}});
  book.Add(on(25), "PAY" + mm,
           {{"TRADE CREDITORS", payments[m]},
            {"BANK CURRENT ACCOUNT", -payments[m]}});
  book.Add(on(13), "CON" + mm,
           {{"CONSUMABLE MATERIALS", 21000},
            {"PACKAGING", 9500},
            {"VAT CONTROL ACCOUNT", Vat(30500)},
            {"TRADE CREDITORS", -30500 - Vat(30500)}});
  book.Add(on(28), "WAGE" + mm,
           {{"WAGES - DIRECT", 420000},
            {"WAGES - OFFICE", 180000},
            {"PAYE AND NATIONAL INSURANCE", -145000},
            {"BANK CURRENT ACCOUNT", -455000}});
  book.Add(on(28), "DIR" + mm,
           {{"DIRECTORS SALARIES", 350000},
            {"PAYE AND NATIONAL INSURANCE", -90000},
            {"BANK CURRENT ACCOUNT", -260000}});
  book.Add(on(19), "PAYE" + mm,
           {{"PAYE AND NATIONAL INSURANCE", paye_paid[m]},
            {"BANK CURRENT ACCOUNT", -paye_paid[m]}});
  book.Add(on(10), "DD" + mm + "R",
           {{"RATES", 62000}, {"BANK CURRENT ACCOUNT", -62000}});
  book.Add(on(14), "DD" + mm + "T",
           {{"TELEPHONE", 18500},
            {"VAT CONTROL ACCOUNT", Vat(18500)},
            {"BANK CURRENT ACCOUNT", -18500 - Vat(18500)}});
  book.Add(on(9), "FUEL" + mm,
           {{"MOTOR EXPENSES", 48000},
            {"VAT CONTROL ACCOUNT", Vat(48000)},
            {"BANK CURRENT ACCOUNT", -48000 - Vat(48000)}});
  book.Add(on(16), "PC" + mm,
           {{"POSTAGE AND STATIONERY", 4250},
            {"SUNDRY EXPENSES", 1800},
            {"TRAVEL AND SUBSISTENCE", 2400},
            {"PETTY CASH", -8450}});
  book.Add(on(17), "PCT" + mm,
           {{"PETTY CASH", 8450}, {"BANK CURRENT ACCOUNT", -8450}});
  book.Add(on(1), "LOAN" + mm,
           {{"BANK LOAN", 50000},
            {"LOAN INTEREST", 12500},
            {"BANK CURRENT ACCOUNT", -62500}});
  book.Add(on(15), "HP" + mm,
           {{"HIRE PURCHASE CREDITORS", 40000},
            {"HIRE PURCHASE INTEREST", 3200},
            {"BANK CURRENT ACCOUNT", -43200}});
  book.Add(on(28), "BC" + mm,
           {{"BANK CHARGES", 3850}, {"BANK CURRENT ACCOUNT", -3850}});
}

// The items that happen once in the quarter.
void AddQuarterItems(JournalBook& book, const CalendarDate& m0,
                     const CalendarDate& m1, const CalendarDate& m2) {
  book.Add(m0.WithDay(2), "RENTQ1",
           {{"RENT", 450000},
            {"VAT CONTROL ACCOUNT", Vat(450000)},
            {"BANK CURRENT ACCOUNT", -450000 - Vat(450000)}});
  book.Add(m0.WithDay(21), "PC4471",
           {{"OFFICE EQUIPMENT ADDITIONS", 129900},
            {"VAT CONTROL ACCOUNT", Vat(129900)},
            {"BANK CURRENT ACCOUNT", -129900 - Vat(129900)}});
  book.Add(
      m0.WithDay(27), "VATQ4",
      {{"VAT CONTROL ACCOUNT", 231040}, {"BANK CURRENT ACCOUNT", -231040}});
  book.Add(
      m1.WithDay(2), "TFR1",
      {{"BANK DEPOSIT ACCOUNT", 300000}, {"BANK CURRENT ACCOUNT", -300000}});
  book.Add(m1.WithDay(6), "ADV217",
           {{"ADVERTISING", 75000},
            {"VAT CONTROL ACCOUNT", Vat(75000)},
            {"BANK CURRENT ACCOUNT", -75000 - Vat(75000)}});
  book.Add(m1.WithDay(11), "COM12",
           {{"BANK CURRENT ACCOUNT", 25000}, {"COMMISSION RECEIVED", -25000}});
  book.Add(m1.WithDay(15), "ELEC",
           {{"LIGHT AND HEAT", 98500},
            {"VAT CONTROL ACCOUNT", 4925},
            {"BANK CURRENT ACCOUNT", -103425}});
  book.Add(m1.WithDay(18), "VAN1",
           {{"MOTOR VEHICLES ADDITIONS", 1450000},
            {"VAT CONTROL ACCOUNT", Vat(1450000)},
            {"HIRE PURCHASE CREDITORS", -1100000},
            {"BANK CURRENT ACCOUNT", -350000 - Vat(1450000)}});
  book.Add(m1.WithDay(24), "DISC",
           {{"TRADE CREDITORS", 3500}, {"DISCOUNTS RECEIVED", -3500}});
  book.Add(m2.WithDay(1), "CTAX",
           {{"CORPORATION TAX PROVISION", 420000},
            {"BANK CURRENT ACCOUNT", -420000}});
  book.Add(m2.WithDay(11), "REP88",
           {{"REPAIRS AND MAINTENANCE", 34000},
            {"VAT CONTROL ACCOUNT", Vat(34000)},
            {"BANK CURRENT ACCOUNT", -34000 - Vat(34000)}});
  book.Add(m2.WithDay(20), "ACC",
           {{"ACCOUNTANCY FEES", 65000},
            {"VAT CONTROL ACCOUNT", Vat(65000)},
            {"BANK CURRENT ACCOUNT", -65000 - Vat(65000)}});
  book.Add(m2.WithDay(24), "SALE1",
           {{"BANK CURRENT ACCOUNT", 180000},
            {"PLANT & MACHINERY DISPOSALS", -150000},
            {"VAT CONTROL ACCOUNT", -30000}});
  book.Add(m2.WithDay(26), "BD",
           {{"BAD DEBTS", 42000}, {"TRADE DEBTORS", -42000}});
  book.Add(m2.WithDay(27), "DIV1",
           {{"INTERIM DIVIDEND", 500000}, {"BANK CURRENT ACCOUNT", -500000}});
  book.Add(
      m2.WithDay(28), "CTPROV",
      {{"CORPORATION TAX", 360000}, {"CORPORATION TAX PROVISION", -360000}});
  book.Add(m2.WithDay(28), "INT",
           {{"BANK DEPOSIT ACCOUNT", 1875}, {"SUNDRY INCOME", -1875}});
}

InitialStockItem Item(const char* description, int supplier, const char* unit,
                      double stock, double minimum, double maximum, double cost,
                      double price, const char* location) {
  InitialStockItem item;
  item.description = description;
  item.supplier = supplier;
  item.unit = StandardUnit(unit);
  if (item.unit == 0) throw std::logic_error(std::string("no unit ") + unit);
  item.current_stock = stock;
  item.minimum_stock = minimum;
  item.maximum_stock = maximum;
  item.lead_time_days = supplier == 0 ? 0 : 7 + 7 * (supplier % 3);
  item.cost_price = cost;
  item.selling_price = price;
  item.location = location;
  item.units = 1;
  return item;
}

std::vector<InitialStockCategory> DemoStock() {
  constexpr int kSize = 40;
  return {
      {"A",
       "TIMBER AND SHEET MATERIALS",
       kSize,
       {Item("SAWN TIMBER 47 X 100MM", 1, "METRE", 640, 200, 1500, 1.85, 3.10,
             "A01"),
        Item("PLANED TIMBER 22 X 144MM", 1, "METRE", 410, 150, 1000, 2.40, 3.95,
             "A02"),
        Item("PLYWOOD 18MM 2440 X 1220", 1, "SHEET", 36, 20, 120, 28.50, 44.95,
             "A03"),
        Item("MDF 12MM 2440 X 1220", 1, "SHEET", 52, 20, 100, 17.20, 26.50,
             "A03"),
        Item("ROOFING BATTEN 25 X 38MM", 1, "LENGTH", 300, 100, 800, 1.10, 1.95,
             "A04")}},
      {"B",
       "FIXINGS AND FASTENINGS",
       kSize,
       {Item("WOOD SCREWS 4 X 40MM", 2, "BOX", 85, 30, 200, 3.20, 5.75, "B01"),
        Item("WOOD SCREWS 5 X 60MM", 2, "BOX", 64, 30, 200, 4.10, 7.25, "B01"),
        Item("MASONRY PLUGS BROWN", 2, "PACK", 120, 40, 300, 0.95, 1.99, "B02"),
        Item("COACH BOLTS M10 X 100", 2, "BOX", 18, 10, 60, 9.60, 15.50, "B03"),
        Item("OVAL NAILS 50MM", 2, "KILOGRAM", 45, 20, 100, 2.70, 4.60, "B04"),
        Item("HINGES 75MM BRASS", 2, "PAIR", 8, 12, 48, 2.15, 4.25, "B05")}},
      {"C",
       "PAINTS AND DECORATING",
       kSize,
       {Item("EMULSION WHITE 5L", 3, "TIN", 48, 24, 120, 11.40, 19.99, "C01"),
        Item("GLOSS BRILLIANT WHITE 2.5L", 3, "TIN", 30, 12, 60, 13.80, 23.50,
             "C01"),
        Item("UNDERCOAT GREY 2.5L", 3, "TIN", 14, 12, 48, 12.10, 20.75, "C02"),
        Item("PAINT BRUSH SET 5 PIECE", 4, "SET", 22, 10, 40, 6.30, 11.99,
             "C03"),
        Item("DECORATORS CAULK", 3, "EACH", 96, 36, 200, 1.45, 2.89, "C04")}},
      {"D",
       "HAND TOOLS",
       kSize,
       {Item("CLAW HAMMER 16OZ", 4, "EACH", 15, 6, 30, 8.75, 15.99, "D01"),
        Item("TENON SAW 250MM", 4, "EACH", 9, 6, 24, 10.20, 17.50, "D01"),
        Item("CHISEL SET 4 PIECE", 4, "SET", 7, 4, 20, 14.60, 26.95, "D02"),
        Item("TAPE MEASURE 5M", 4, "EACH", 26, 12, 60, 3.40, 6.49, "D03"),
        Item("SPIRIT LEVEL 600MM", 4, "EACH", 11, 5, 25, 9.10, 16.99, "D03")}},
      {"E",
       "PLUMBING",
       kSize,
       {Item("COPPER PIPE 15MM X 3M", 5, "LENGTH", 74, 30, 150, 9.80, 15.60,
             "E01"),
        Item("COPPER PIPE 22MM X 3M", 5, "LENGTH", 41, 20, 100, 19.40, 29.90,
             "E01"),
        Item("COMPRESSION ELBOW 15MM", 5, "EACH", 150, 50, 400, 1.05, 2.19,
             "E02"),
        Item("PTFE TAPE", 5, "ROLL", 210, 60, 400, 0.22, 0.79, "E03"),
        Item("RADIATOR VALVE PAIR 15MM", 5, "PAIR", 16, 10, 40, 7.90, 14.50,
             "E04")}},
      {"F",
       "PACKAGING AND SUNDRIES",
       kSize,
       {Item("CARDBOARD BOXES LARGE", 6, "PACK", 250, 100, 500, 0.45, 0.95,
             "F01")}},
  };
}

std::vector<InitialSupplier> DemoSuppliers() {
  return {
      {"NORTHERN TIMBER SUPPLIES LTD",
       {"UNIT 4 CANAL WHARF", "LEEDS", "WEST YORKSHIRE"},
       "LS1 5PQ",
       "0113 496 0123"},
      {"FIXWELL FASTENINGS LTD",
       {"12 FOUNDRY LANE", "WALSALL", "WEST MIDLANDS"},
       "WS2 8BD",
       "01922 496 014"},
      {"COLOURMASTER PAINTS PLC",
       {"RIVERSIDE WORKS", "DARWEN", "LANCASHIRE"},
       "BB3 1AX",
       "01254 496 200"},
      {"SHEFFIELD TOOL COMPANY",
       {"47 CUTLERS WALK", "SHEFFIELD", "SOUTH YORKSHIRE"},
       "S1 2HE",
       "0114 496 0777"},
      {"AQUAFLOW PLUMBING SUPPLIES",
       {"2 MILL ROAD", "BRADFORD", "WEST YORKSHIRE"},
       "BD4 7TT",
       "01274 496 310"},
      {"PENNINE PACKAGING LTD",
       {"MOOR END INDUSTRIAL ESTATE", "HALIFAX", "WEST YORKSHIRE"},
       "HX2 0PL",
       "01422 496 555"},
  };
}

// Goods received notes and issues numbered through the stock, dated in
// the month before `today`.
void DateStockMovements(std::vector<InitialStockCategory>& stock,
                        const CalendarDate& today) {
  const CalendarDate last_month = today.FirstOfMonthBefore(1);
  int number = 0;
  for (InitialStockCategory& category : stock) {
    for (InitialStockItem& item : category.items) {
      ++number;
      item.grn_reference = "G" + std::to_string(1040 + number);
      item.grn_date = last_month.WithDay(1 + number % 14).Number();
      item.issue_reference = "I" + std::to_string(2210 + 2 * number);
      item.issue_date = last_month.WithDay(15 + number % 14).Number();
    }
  }
}

}  // namespace

CalendarDate DemoYearStart(const CalendarDate& today) {
  return today.FirstOfMonthBefore(3);
}

CompanyContent DemoCompanyContent(const CalendarDate& today) {
  CompanyContent content;
  content.chart = StandardChart(BusinessKind::kCompany);
  content.opening.assign(content.chart.accounts.size(), 0.0);
  Pence sum = 0;
  for (const Amount& amount : OpeningBalances()) {
    content.opening[static_cast<std::size_t>(
        AccountOf(content.chart, amount.account) - 1)] =
        static_cast<double>(amount.pence) / 100.0;
    sum += amount.pence;
  }
  content.opening[static_cast<std::size_t>(AccountOf(content.chart, kReserves) -
                                           1)] =
      static_cast<double>(-sum) / 100.0;
  content.stock = DemoStock();
  DateStockMovements(content.stock, today);
  content.suppliers = DemoSuppliers();
  content.supplier_records = 50;
  return content;
}

std::vector<DemoJournal> DemoJournals(const AccountChart& chart,
                                      const CalendarDate& today) {
  JournalBook book(chart);
  const CalendarDate m0 = DemoYearStart(today);
  const CalendarDate m1 = today.FirstOfMonthBefore(2);
  const CalendarDate m2 = today.FirstOfMonthBefore(1);
  AddYearStart(book, m0);
  AddQuarterItems(book, m0, m1, m2);
  AddTradingMonth(book, m0, 0);
  AddTradingMonth(book, m1, 1);
  AddTradingMonth(book, m2, 2);
  std::vector<DemoJournal> journals = book.Take();
  std::stable_sort(journals.begin(), journals.end(),
                   [](const DemoJournal& a, const DemoJournal& b) {
                     return a.date < b.date;
                   });
  return journals;
}

void PostJournals(const std::string& folder, int account_count,
                  const std::vector<DemoJournal>& journals) {
  SessionContext session;
  session.nominal_path = folder;
  session.account_file_name = kAccountFileName;
  session.posting_file_name = kPostingFileName;
  session.chart_file_name = kChartFileName;
  session.account_count = static_cast<std::int16_t>(account_count);
  Platform platform;
  Context context(session, platform, "SETUP");
  NominalLedger ledger(context);
  ledger.OpenAccountFile(1);
  ledger.OpenPostingFile(2);
  for (const DemoJournal& journal : journals)
    for (const DemoJournalLeg& leg : journal.legs)
      ledger.PostToAccount(leg.account, journal.date, leg.reference,
                           leg.amount);
  platform.files.CloseAll();
}

}  // namespace books
