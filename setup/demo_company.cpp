/*
 * Builds the demonstration company's starting content from fixed tables: opening balances, stock
 * and suppliers. Only the dates of the stock movements depend on the day passed in.
 * DemoCompanyContent takes the standard company chart, places each balance by looking its account
 * up by name, and gives the reserves whatever makes the whole sum to zero. The stock tables refer
 * to suppliers by number and to units by name, so a change to the supplier order or to an account
 * or unit name has to be carried through here.
 */
#include "setup/demo_company.h"

#include <stdexcept>

#include "setup/unit_names.h"

namespace books {

// Whole pence keep the sum exact, which the balancing figure relies on. The table is built once
// and shared by reference with the journals, which start their running balances from it.
const std::vector<DemoOpeningBalance>& DemoOpeningBalances() {
  // The position at the last year end, after the final accounts; the
  // reserves take the difference.
  static const std::vector<DemoOpeningBalance> balances = {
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

namespace {

constexpr char kReserves[] = "PROFIT AND LOSS ACCOUNT";

int AccountOf(const AccountChart& chart, const std::string& name) {
  const int account = chart.AccountNamed(name);
  // AccountNamed gives 0 for a name the chart lacks. Callers subtract 1 to get an index, so a 0
  // must not get past this point.
  if (account == 0) throw std::logic_error("no demo account " + name);
  return account;
}

InitialStockItem Item(const char* description, int supplier, const char* unit,
                      double stock, double minimum, double maximum, double cost,
                      double price, const char* location) {
  InitialStockItem item;
  item.description = description;
  item.supplier = supplier;
  item.unit = StandardUnit(unit);
  // A unit name that StandardUnit does not know stops the set-up here, so no item is stored with
  // unit 0.
  if (item.unit == 0) throw std::logic_error(std::string("no unit ") + unit);
  item.current_stock = stock;
  item.minimum_stock = minimum;
  item.maximum_stock = maximum;
  // Lead times are 7, 14 or 21 days, spread by supplier number: supplier 1 gives 7 + 7 * 1 = 14,
  // supplier 2 gives 21 and supplier 3 gives 7. An item without a supplier gets 0.
  item.lead_time_days = supplier == 0 ? 0 : 7 + 7 * (supplier % 3);
  item.cost_price = cost;
  item.selling_price = price;
  item.location = location;
  item.units = 1;
  return item;
}

std::vector<InitialStockCategory> DemoStock() {
  // The size given to each category. It leaves room to spare, as the fullest, B, lists six items.
  constexpr int kSize = 40;
  // The brass hinges in category B are the one item below its minimum, 8 in stock against 12. In
  // each item the numbers after the unit are stock, minimum, maximum, cost and selling price, in
  // that order.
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

// The order matters: the items in DemoStock use supplier numbers 1 to 6, which follow the entries
// here, with timber from the first and packaging from the sixth.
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
  // Runs on across categories, so no two items share a reference.
  int number = 0;
  for (InitialStockCategory& category : stock) {
    for (InitialStockItem& item : category.items) {
      ++number;
      item.grn_reference = "G" + std::to_string(1040 + number);
      // Receipts fall on days 1 to 14 and issues on days 15 to 28, so both dates exist even in
      // February and each issue comes 14 days after its receipt. Item 1 gets G1041 on day 2 and
      // I2212 on day 16; item 14 wraps round to days 1 and 15.
      item.grn_date = last_month.WithDay(1 + number % 14).Number();
      item.issue_reference = "I" + std::to_string(2210 + 2 * number);
      item.issue_date = last_month.WithDay(15 + number % 14).Number();
    }
  }
}

}  // namespace

CompanyContent DemoCompanyContent(const CalendarDate& today) {
  CompanyContent content;
  content.chart = StandardChart(BusinessKind::kCompany);
  content.opening.assign(content.chart.accounts.size(), 0.0);
  long long sum = 0;
  for (const DemoOpeningBalance& amount : DemoOpeningBalances()) {
    // This assigns, while the sum below adds, so an account may appear only once in the table; a
    // second entry would leave the books out of balance.
    content.opening[static_cast<std::size_t>(
        AccountOf(content.chart, amount.account) - 1)] =
        static_cast<double>(amount.pence) / 100.0;
    sum += amount.pence;
  }
  // The table sums to 9325502 pence of net debit, so the reserves open at -93255.02, a credit.
  content.opening[static_cast<std::size_t>(AccountOf(content.chart, kReserves) -
                                           1)] =
      static_cast<double>(-sum) / 100.0;
  content.stock = DemoStock();
  DateStockMovements(content.stock, today);
  content.suppliers = DemoSuppliers();
  content.supplier_records = 50;
  return content;
}

}  // namespace books
