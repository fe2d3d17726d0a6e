// The demonstration company's year of postings: twelve months of sales,
// purchases, wages and overheads, with the receipts, payments and returns
// that settle them as a small business settles its accounts.
#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

#include "library/context.h"
#include "library/date_order.h"
#include "nominal/ledger_update.h"
#include "nominal/nominal_ledger.h"
#include "setup/demo_company.h"

namespace books {

namespace {

using Pence = long long;

// Whole pence let Add test a journal for a sum of exactly zero, which doubles in pounds could miss
// by a rounding error.
struct Amount {
  const char* account;
  Pence pence;  // debit positive, credit negative
};

constexpr int kMonths = 12;
using Monthly = std::array<Pence, kMonths>;

// VAT at 20 %, in whole pence with a half rounded up: a net of 48 gives (960 + 50) / 100 = 10, a
// net of 47 gives 990 / 100 = 9. The division cuts towards zero, so this holds for amounts of zero
// or more; credits are made by negating the result.
constexpr Pence Vat(Pence net) { return (net * 20 + 50) / 100; }

int AccountOf(const AccountChart& chart, const std::string& name) {
  const int account = chart.AccountNamed(name);
  if (account == 0) throw std::logic_error("no demo account " + name);
  return account;
}

// "AC" and the other account's number, as the accounts production chain
// writes its references.
std::string ChainReference(int other_account) {
  // Pads to four characters after AC, so a number of up to three digits gives a reference of six:
  // 105 gives "AC 105", and 42 gives "AC 42" and a space.
  return "AC" + (" " + std::to_string(other_account) + "  ").substr(0, 4);
}

// The journals of the year as they are written, with each account's
// balance on any day, so that a settlement can pay what is owed.
class JournalBook {
 public:
  // Account numbers index the balances directly, hence one element more than there are accounts,
  // with 0 left unused. Accounts without an opening balance start at zero.
  explicit JournalBook(const AccountChart& chart)
      : chart_(chart), balances_(chart.accounts.size() + 1, 0) {
    for (const DemoOpeningBalance& opening : DemoOpeningBalances())
      balances_[static_cast<std::size_t>(AccountOf(chart_, opening.account))] =
          opening.pence;
  }

  void Add(const CalendarDate& date, const std::string& reference,
           const std::vector<Amount>& amounts) {
    DemoJournal journal;
    journal.date = date.Number();
    Pence sum = 0;
    for (const Amount& amount : amounts) {
      // A caller may pass lines that do not apply, such as services on a month's second invoice.
      // If every amount is zero, as when a settlement finds nothing owed, the journal is kept
      // without legs and posts nothing.
      if (amount.pence == 0) continue;
      sum += amount.pence;
      const int account = AccountOf(chart_, amount.account);
      journal.legs.push_back(
          {account, static_cast<double>(amount.pence) / 100.0, reference});
      // A second copy in pence for BalanceBefore, so later settlements add up exact amounts and
      // see this journal at once.
      legs_.push_back({journal.date, account, amount.pence});
    }
    if (sum != 0)
      throw std::logic_error("unbalanced demo journal " + reference);
    journals_.push_back(std::move(journal));
  }

  // The reversal of a closing value at the year end: the two legs carry
  // the chain's references.
  void AddReversal(const CalendarDate& date, const char* debit,
                   const char* credit, Pence pence) {
    // Add gives all legs one reference, while here each leg names the other's account, so the
    // journal is built directly. It must still be entered in legs_, or BalanceBefore would miss
    // it.
    const int debit_account = AccountOf(chart_, debit);
    const int credit_account = AccountOf(chart_, credit);
    const double amount = static_cast<double>(pence) / 100.0;
    journals_.push_back(
        {date.Number(),
         {{debit_account, amount, ChainReference(credit_account)},
          {credit_account, -amount, ChainReference(debit_account)}}});
    legs_.push_back({date.Number(), debit_account, pence});
    legs_.push_back({date.Number(), credit_account, -pence});
  }

  // The account's balance at the start of `date`: the opening balance and
  // every leg dated earlier.
  Pence BalanceBefore(const char* name, const CalendarDate& date) const {
    // Sees only what has been added so far, so a settlement must be added after the journals it is
    // to clear. The result is debit positive: money owed to others comes out negative, and the
    // settlements turn its sign.
    const int account = AccountOf(chart_, name);
    Pence balance = balances_[static_cast<std::size_t>(account)];
    for (const Leg& leg : legs_)
      if (leg.account == account && DateBefore(leg.date, date.Number()))
        balance += leg.pence;
    return balance;
  }

  std::vector<DemoJournal> Take() { return std::move(journals_); }

 private:
  struct Leg {
    float date;
    int account;
    Pence pence;
  };
  // Held by reference, so the chart must outlive the book.
  const AccountChart& chart_;
  std::vector<Pence> balances_;  // opening balances by account number
  std::vector<Leg> legs_;
  std::vector<DemoJournal> journals_;
};

// The first account is debited, the second credited. Opening stock of 24,350.00 thus becomes a
// cost of the new year, while the accrual goes the other way: 450.00 credited to heat offsets the
// part of the first bill that belongs to the year before.
void AddYearStart(JournalBook& book, const CalendarDate& start) {
  book.AddReversal(start, "PURCHASES - GOODS FOR RESALE",
                   "STOCK - GOODS FOR RESALE", 2435000);
  book.AddReversal(start, "CONSUMABLE MATERIALS", "STOCK - CONSUMABLES", 86000);
  book.AddReversal(start, "ACCRUALS", "LIGHT AND HEAT", 45000);
  book.AddReversal(start, "INSURANCE", "PREPAYMENTS", 120000);
}

// "MM": the month's number in two digits, for references.
std::string MonthDigits(const CalendarDate& first) {
  return (first.month < 10 ? "0" : "") + std::to_string(first.month);
}

// The sales and purchase invoices of month m, two of each: the goods of
// the month in halves, services, materials and carriage on the first.
void AddInvoices(JournalBook& book, const CalendarDate& first, int m) {
  // Net figures in pence, indexed by the month of the company's year, not of the calendar: the
  // first entry, 36,500.00, belongs to whichever month the year starts in.
  static constexpr Monthly goods = {3650000, 3720000, 3980000, 4150000,
                                    4260000, 4310000, 4180000, 4020000,
                                    3890000, 3760000, 3540000, 3320000};
  static constexpr Monthly services = {120000, 95000,  142500, 110000,
                                       135000, 150000, 128000, 116000,
                                       104000, 98000,  87000,  76500};
  static constexpr Monthly purchases = {2144000, 2185000, 2338000, 2438000,
                                        2502000, 2532000, 2455000, 2361000,
                                        2285000, 2209000, 2079000, 1950000};
  static constexpr Monthly materials = {85000, 92000, 78000, 81000,
                                        88000, 95000, 90000, 84000,
                                        79000, 76000, 72000, 70000};
  static constexpr Monthly carriage = {12000, 14500, 13200, 13800,
                                       15100, 15600, 14900, 14200,
                                       13500, 12800, 12100, 11400};
  const std::size_t i = static_cast<std::size_t>(m);
  const std::string mm = MonthDigits(first);
  for (int half = 0; half < 2; ++half) {
    const Pence g = goods[i] / 2;
    const Pence s = half == 0 ? services[i] : 0;
    // VAT is rounded for each line and the debtor is charged the same rounded figures, so the legs
    // cancel exactly. In month 0 the first invoice is 1825000 goods and 120000 services with
    // 365000 and 24000 VAT, 2334000 in all. The 26th falls after the receipt cut-off of the 20th,
    // so the second invoice waits a month.
    book.Add(first.WithDay(half == 0 ? 12 : 26),
             "SI" + mm + (half == 0 ? "A" : "B"),
             {{"TRADE DEBTORS", g + s + Vat(g) + Vat(s)},
              {"SALES - GOODS", -g},
              {"SALES - SERVICES", -s},
              {"VAT CONTROL ACCOUNT", -Vat(g) - Vat(s)}});
    const Pence p = purchases[i] / 2;
    const Pence r = half == 0 ? materials[i] : 0;
    const Pence c = half == 0 ? carriage[i] : 0;
    // The 8th is before the suppliers' cut-off of the 16th and the 22nd after it, so the first
    // invoice is paid in its own month and the second in the next.
    book.Add(first.WithDay(half == 0 ? 8 : 22),
             "PI" + mm + (half == 0 ? "A" : "B"),
             {{"PURCHASES - GOODS FOR RESALE", p},
              {"PURCHASES - RAW MATERIALS", r},
              {"CARRIAGE INWARDS", c},
              {"VAT CONTROL ACCOUNT", Vat(p) + Vat(r) + Vat(c)},
              {"TRADE CREDITORS", -(p + r + c + Vat(p) + Vat(r) + Vat(c))}});
  }
  book.Add(first.WithDay(13), "CON" + mm,
           {{"CONSUMABLE MATERIALS", 21000},
            {"PACKAGING", 9500},
            {"VAT CONTROL ACCOUNT", Vat(30500)},
            {"TRADE CREDITORS", -30500 - Vat(30500)}});
}

// A bill paid straight from the bank, with VAT on it.
void AddBankBill(JournalBook& book, const CalendarDate& date,
                 const std::string& reference, const char* expense, Pence net) {
  // Takes the net and pays the gross: 18500 for the telephone carries VAT of 3700 and takes 22200
  // from the bank. Trade creditors are not touched, so no settlement pays the bill again.
  book.Add(date, reference,
           {{expense, net},
            {"VAT CONTROL ACCOUNT", Vat(net)},
            {"BANK CURRENT ACCOUNT", -net - Vat(net)}});
}

// The wages, salaries, standing orders and petty cash of every month.
void AddMonthlyCosts(JournalBook& book, const CalendarDate& first) {
  const std::string mm = MonthDigits(first);
  // No day in these journals is later than the 28th, so each date exists in February too.
  auto on = [&](int day) { return first.WithDay(day); };
  // Gross pay of 600000 less 145000 held back leaves 455000 for the staff. The deductions stay
  // owed until AddSettlements pays them on the 19th of the next month.
  book.Add(on(28), "WAGE" + mm,
           {{"WAGES - DIRECT", 420000},
            {"WAGES - OFFICE", 180000},
            {"PAYE AND NATIONAL INSURANCE", -145000},
            {"BANK CURRENT ACCOUNT", -455000}});
  book.Add(on(28), "DIR" + mm,
           {{"DIRECTORS SALARIES", 350000},
            {"PAYE AND NATIONAL INSURANCE", -90000},
            {"BANK CURRENT ACCOUNT", -260000}});
  book.Add(on(10), "DD" + mm + "R",
           {{"RATES", 62000}, {"BANK CURRENT ACCOUNT", -62000}});
  AddBankBill(book, on(14), "DD" + mm + "T", "TELEPHONE", 18500);
  AddBankBill(book, on(9), "FUEL" + mm, "MOTOR EXPENSES", 48000);
  book.Add(on(16), "PC" + mm,
           {{"POSTAGE AND STATIONERY", 4250},
            {"SUNDRY EXPENSES", 1800},
            {"TRAVEL AND SUBSISTENCE", 2400},
            {"PETTY CASH", -8450}});
  // Puts back exactly what the day before took out (4250 + 1800 + 2400 = 8450), so petty cash ends
  // each month where it began. Change both journals together.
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

// Rent in advance each quarter, heat and light at each quarter's meter
// reading (more in the winter half), deposit interest at each quarter end.
void AddQuarterlyCosts(JournalBook& book, const CalendarDate& first, int m) {
  const std::string q = std::to_string(m / 3 + 1);
  if (m % 3 == 0)
    AddBankBill(book, first.WithDay(2), "RENTQ" + q, "RENT", 450000);
  if (m % 3 == 1) {
    static constexpr std::array<Pence, 4> heat = {98500, 71200, 64800, 112300};
    const Pence net = heat[static_cast<std::size_t>(m / 3)];
    // The lower rate rules out AddBankBill, which adds 20 %. The rounding is that of Vat: 98500
    // gives 4925.
    const Pence vat = (net * 5 + 50) / 100;  // fuel and power: 5 %
    book.Add(first.WithDay(15), "ELEC" + q,
             {{"LIGHT AND HEAT", net},
              {"VAT CONTROL ACCOUNT", vat},
              {"BANK CURRENT ACCOUNT", -net - vat}});
  }
  if (m % 3 == 2)
    book.Add(first.WithDay(28), "INT" + q,
             {{"BANK DEPOSIT ACCOUNT", 1875}, {"SUNDRY INCOME", -1875}});
}

// What happens once in the year, by month of the year.
void AddOnceInTheYear(JournalBook& book, const CalendarDate& first, int m) {
  auto on = [&](int day) { return first.WithDay(day); };
  switch (m) {
    case 0:
      AddBankBill(book, on(21), "PC4471", "OFFICE EQUIPMENT ADDITIONS", 129900);
      break;
    case 1:
      AddBankBill(book, on(6), "ADV217", "ADVERTISING", 75000);
      book.Add(
          on(11), "COM12",
          {{"BANK CURRENT ACCOUNT", 25000}, {"COMMISSION RECEIVED", -25000}});
      // The finance covers 1100000 of the net price; the bank pays the other 350000 and all of the
      // VAT, 290000.
      book.Add(on(18), "VAN1",
               {{"MOTOR VEHICLES ADDITIONS", 1450000},
                {"VAT CONTROL ACCOUNT", Vat(1450000)},
                {"HIRE PURCHASE CREDITORS", -1100000},
                {"BANK CURRENT ACCOUNT", -350000 - Vat(1450000)}});
      // Dated after the 16th, so this month's payment takes no account of it; next month's is
      // 35.00 lower instead.
      book.Add(on(24), "DISC",
               {{"TRADE CREDITORS", 3500}, {"DISCOUNTS RECEIVED", -3500}});
      break;
    case 2:
      AddBankBill(book, on(11), "REP88", "REPAIRS AND MAINTENANCE", 34000);
      AddBankBill(book, on(20), "ACC", "ACCOUNTANCY FEES", 65000);
      book.Add(on(24), "SALE1",
               {{"BANK CURRENT ACCOUNT", 180000},
                {"PLANT & MACHINERY DISPOSALS", -150000},
                {"VAT CONTROL ACCOUNT", -30000}});
      // After the customers' cut-off of the 20th, so next month's receipt falls by 420.00. BD2,
      // dated the 12th, lowers the receipt of its own month.
      book.Add(on(26), "BD", {{"BAD DEBTS", 42000}, {"TRADE DEBTORS", -42000}});
      break;
    case 4:
      book.Add(on(3), "INS25",
               {{"INSURANCE", 312000}, {"BANK CURRENT ACCOUNT", -312000}});
      AddBankBill(book, on(19), "PC5120", "COMPUTER COSTS", 48500);
      break;
    case 5:
      book.Add(on(2), "TFR1",
               {{"BANK DEPOSIT ACCOUNT", 300000},
                {"BANK CURRENT ACCOUNT", -300000}});
      book.Add(
          on(27), "DIV1",
          {{"INTERIM DIVIDEND", 500000}, {"BANK CURRENT ACCOUNT", -500000}});
      book.Add(on(24), "DISC2",
               {{"TRADE CREDITORS", 4200}, {"DISCOUNTS RECEIVED", -4200}});
      break;
    case 6:
      book.Add(
          on(8), "COM31",
          {{"BANK CURRENT ACCOUNT", 31500}, {"COMMISSION RECEIVED", -31500}});
      AddBankBill(book, on(22), "REP141", "REPAIRS AND MAINTENANCE", 56000);
      break;
    case 7:
      AddBankBill(book, on(5), "ADV288", "ADVERTISING", 92000);
      book.Add(on(12), "BD2",
               {{"BAD DEBTS", 26500}, {"TRADE DEBTORS", -26500}});
      break;
    case 9:
      AddBankBill(book, on(14), "LEG17", "LEGAL FEES", 38000);
      book.Add(on(24), "DISC3",
               {{"TRADE CREDITORS", 3900}, {"DISCOUNTS RECEIVED", -3900}});
      break;
    case 11:
      book.Add(on(28), "CTPROV",
               {{"CORPORATION TAX", 340000},
                {"CORPORATION TAX PROVISION", -340000}});
      break;
    default:
      break;
  }
}

// The month's settlements, each paying what is owed on its day: customers
// settle everything invoiced before the 20th, suppliers are paid what was
// owed on the 16th, PAYE what was deducted up to the month before, VAT at
// the start of each quarter for the quarter before, and the corporation tax
// of the year before in the tenth month.
void AddSettlements(JournalBook& book, const CalendarDate& first, int m) {
  const std::string mm = MonthDigits(first);
  // In month 1 this finds the second invoice of month 0, 2190000, and the first of month 1,
  // 2346000, and so receives 4536000; everything older went with the receipt before.
  const Pence received = book.BalanceBefore("TRADE DEBTORS", first.WithDay(20));
  book.Add(first.WithDay(20), "REC" + mm,
           {{"BANK CURRENT ACCOUNT", received}, {"TRADE DEBTORS", -received}});
  // A creditor's balance is a credit, so it is negated to give a payment. The invoice of the 22nd
  // is in the books by the 25th but is not paid yet.
  const Pence owed = -book.BalanceBefore("TRADE CREDITORS", first.WithDay(16));
  book.Add(first.WithDay(25), "PAY" + mm,
           {{"TRADE CREDITORS", owed}, {"BANK CURRENT ACCOUNT", -owed}});
  // Deductions are dated the 28th, so on the first just last month's are unpaid, 145000 + 90000 =
  // 235000. Month 0 pays the opening balance.
  const Pence paye = -book.BalanceBefore("PAYE AND NATIONAL INSURANCE", first);
  book.Add(
      first.WithDay(19), "PAYE" + mm,
      {{"PAYE AND NATIONAL INSURANCE", paye}, {"BANK CURRENT ACCOUNT", -paye}});
  if (m % 3 == 0) {
    // Month 0 clears the opening balance; VAT of the current month up to the 27th stays in the
    // account. A debit balance would make the amount negative and turn the payment into a refund.
    const Pence vat = -book.BalanceBefore("VAT CONTROL ACCOUNT", first);
    book.Add(first.WithDay(27), "VATQ" + std::to_string(m / 3 + 1),
             {{"VAT CONTROL ACCOUNT", vat}, {"BANK CURRENT ACCOUNT", -vat}});
  }
  if (m == 9) {
    // Finds the opening provision alone, as CTPROV is added only in month 11 and stays owed at the
    // year end.
    const Pence tax = -book.BalanceBefore("CORPORATION TAX PROVISION", first);
    book.Add(
        first.WithDay(1), "CTAX",
        {{"CORPORATION TAX PROVISION", tax}, {"BANK CURRENT ACCOUNT", -tax}});
  }
}

}  // namespace

CalendarDate DemoYearStart(const CalendarDate& today) {
  return today.FirstOfMonthBefore(kMonths);
}

std::vector<DemoJournal> DemoJournals(const AccountChart& chart,
                                      const CalendarDate& today) {
  JournalBook book(chart);
  AddYearStart(book, DemoYearStart(today));
  // Oldest month first, as each month's settlements rest on the balances the earlier months left.
  // Month 0 starts twelve months back and month 11 is last month, so nothing is dated in the
  // current month.
  for (int m = 0; m < kMonths; ++m) {
    const CalendarDate first = today.FirstOfMonthBefore(kMonths - m);
    // Settlements pay what the month's own earlier journals leave owing.
    AddInvoices(book, first, m);
    AddMonthlyCosts(book, first);
    AddQuarterlyCosts(book, first, m);
    AddOnceInTheYear(book, first, m);
    AddSettlements(book, first, m);
  }
  std::vector<DemoJournal> journals = book.Take();
  // Within a month the book is in order of topic. A stable sort keeps journals of one day as they
  // were added, so the reversals stay ahead of the first loan payment, both dated the first.
  std::stable_sort(journals.begin(), journals.end(),
                   [](const DemoJournal& a, const DemoJournal& b) {
                     return DateBefore(a.date, b.date);
                   });
  return journals;
}

void PostJournals(FileSystem& disk, const std::string& folder,
                  int account_count, const std::vector<DemoJournal>& journals) {
  // Filled in by hand, as CreateCompany writes the session file only after the postings. The
  // account and posting files must be in the folder already.
  SessionContext session;
  session.nominal_path = folder;
  session.account_file_name = kAccountFileName;
  session.posting_file_name = kPostingFileName;
  session.chart_file_name = kChartFileName;
  // The count is narrowed to 16 bits, so a chart must stay within 32767 accounts.
  session.account_count = static_cast<std::int16_t>(account_count);
  Platform platform;
  platform.disk.ReportTo(disk);
  Context context(session, platform, "SETUP");
  NominalLedger ledger(context, kPostingProgramFiles);
  ledger.OpenAccountFile();
  ledger.OpenPostingFile();
  LedgerUpdate update(context, ledger, "demo postings");
  for (const DemoJournal& journal : journals)
    for (const DemoJournalLeg& leg : journal.legs)
      ledger.PostToAccount(leg.account, journal.date, leg.reference,
                           leg.amount);
  // Reached only when every leg has been posted; an exception on the way passes it by.
  update.Commit();
  platform.files.CloseAll();
}

}  // namespace books
