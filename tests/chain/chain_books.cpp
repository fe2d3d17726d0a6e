#include "tests/chain/chain_books.h"

#include <fstream>
#include <iterator>

#include "library/record_view.h"

namespace books::testing {

namespace {

constexpr int kAccountLength = 64;
constexpr int kPostingLength = 32;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteBytes(const std::string& path,
                const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Record(const std::vector<std::uint8_t>& file,
                                 int number, int length) {
  const std::size_t start = static_cast<std::size_t>((number - 1) * length);
  std::vector<std::uint8_t> record(static_cast<std::size_t>(length), 0);
  for (std::size_t i = 0; i < record.size() && start + i < file.size(); ++i)
    record[i] = file[start + i];
  return record;
}

}  // namespace

ChainBooks::ChainBooks(Harness& harness, int account_count)
    : harness_(harness), accounts_(static_cast<std::size_t>(account_count)) {
  harness_.session.account_count = static_cast<std::int16_t>(account_count);
  for (int n = 1; n <= account_count; ++n)
    accounts_[static_cast<std::size_t>(n - 1)].name =
        "ACCOUNT " + std::to_string(n);
}

ChainBooks& ChainBooks::Category(const std::string& code, int first, int last,
                                 bool owns) {
  categories_.push_back(BookCategory{code, first, last});
  if (owns)
    for (int n = first;
         n >= 1 && n <= last && n <= static_cast<int>(accounts_.size()); ++n)
      if (accounts_[static_cast<std::size_t>(n - 1)].code.empty())
        accounts_[static_cast<std::size_t>(n - 1)].code = code;
  return *this;
}

ChainBooks& ChainBooks::Drop(const std::string& code) {
  std::erase_if(categories_,
                [&](const BookCategory& c) { return c.code == code; });
  return *this;
}

ChainBooks& ChainBooks::Balance(int account, double balance, float rate) {
  BookAccount& a = accounts_[static_cast<std::size_t>(account - 1)];
  a.balance = balance;
  a.brought_forward = balance;
  a.rate = rate;
  return *this;
}

ChainBooks& ChainBooks::ZeroBalances() {
  for (BookAccount& a : accounts_) a.balance = a.brought_forward = 0;
  return *this;
}

ChainBooks& ChainBooks::Rate(int account, float rate) {
  accounts_[static_cast<std::size_t>(account - 1)].rate = rate;
  return *this;
}

ChainBooks& ChainBooks::Post(int account, double amount,
                             const std::string& reference) {
  BookAccount& a = accounts_[static_cast<std::size_t>(account - 1)];
  const auto r = static_cast<std::int16_t>(postings_.size() + 2);
  BookPosting posting;
  posting.date = 870301;
  posting.reference = reference;
  posting.amount = amount;
  posting.running_balance = a.balance + amount;
  posting.previous_posting = a.last_posting;
  if (a.last_posting != 0)
    postings_[static_cast<std::size_t>(a.last_posting - 2)].next_posting = r;
  if (a.first_posting == 0) a.first_posting = r;
  a.last_posting = r;
  a.balance = posting.running_balance;
  postings_.push_back(posting);
  return *this;
}

void ChainBooks::Write() const {
  std::string chart = std::to_string(categories_.size()) + "\n";
  for (const BookCategory& c : categories_)
    chart += "\"" + c.code + "\",\"CATEGORY " + c.code + "\"," +
             std::to_string(c.first) + "," + std::to_string(c.last) + "\n";
  for (const BookAccount& a : accounts_)
    chart += "\"" + (a.code.empty() ? std::string("ZZ") : a.code) + "\"\n";
  std::ofstream(Path(harness_.session.chart_file_name),
                std::ios::binary | std::ios::trunc)
      << chart;

  std::vector<std::uint8_t> account_file;
  for (const BookAccount& a : accounts_) {
    std::vector<std::uint8_t> record(kAccountLength, 0);
    RecordView view(record);
    view.PutText(0, 30, a.name);
    view.PutDouble(30, a.brought_forward);
    view.PutDouble(38, a.balance);
    view.PutInt16(46, a.first_posting);
    view.PutInt16(48, a.last_posting);
    view.PutSingle(50, a.rate);
    view.PutText(54, 10, "");
    account_file.insert(account_file.end(), record.begin(), record.end());
  }
  WriteBytes(Path(harness_.session.account_file_name), account_file);

  std::vector<std::uint8_t> posting_file(kPostingLength, 0);
  {
    RecordView control(posting_file);
    control.PutInt16(4, static_cast<std::int16_t>(postings_.size() + 1));
    control.PutText(8, 24, "");
  }
  for (const BookPosting& p : postings_) {
    std::vector<std::uint8_t> record(kPostingLength, 0);
    RecordView view(record);
    view.PutSingle(0, p.date);
    view.PutText(4, 6, p.reference);
    view.PutDouble(10, p.amount);
    view.PutDouble(18, p.running_balance);
    view.PutText(26, 2, "");
    view.PutInt16(28, p.previous_posting);
    view.PutInt16(30, p.next_posting);
    posting_file.insert(posting_file.end(), record.begin(), record.end());
  }
  WriteBytes(Path(harness_.session.posting_file_name), posting_file);
}

BookAccount ChainBooks::Account(int n) const {
  std::vector<std::uint8_t> record = Record(AccountBytes(), n, kAccountLength);
  RecordView view(record);
  BookAccount a;
  a.name = view.Text(0, 30);
  a.brought_forward = view.Double(30);
  a.balance = view.Double(38);
  a.first_posting = view.Int16(46);
  a.last_posting = view.Int16(48);
  a.rate = view.Single(50);
  return a;
}

BookPosting ChainBooks::Posting(int r) const {
  std::vector<std::uint8_t> record = Record(PostingBytes(), r, kPostingLength);
  RecordView view(record);
  return BookPosting{view.Single(0),  view.Text(4, 6), view.Double(10),
                     view.Double(18), view.Int16(28),  view.Int16(30)};
}

std::int16_t ChainBooks::LastRecord() const {
  std::vector<std::uint8_t> record = Record(PostingBytes(), 1, kPostingLength);
  return RecordView(record).Int16(4);
}

std::vector<std::uint8_t> ChainBooks::AccountBytes() const {
  return ReadBytes(Path(harness_.session.account_file_name));
}

std::vector<std::uint8_t> ChainBooks::PostingBytes() const {
  return ReadBytes(Path(harness_.session.posting_file_name));
}

std::string ChainBooks::Path(const std::string& name) const {
  return harness_.Dir().File(name);
}

int CompanyAccountCount(const CompanyLayout& layout) {
  return company::kLastOwn + 5 * layout.partners;
}

ChainBooks SmallCompany(Harness& harness, const CompanyLayout& layout) {
  using namespace company;
  ChainBooks books(harness, CompanyAccountCount(layout));
  books.Category("AA", 1, 2)
      .Category("BA", 3, 4)
      .Category("BB", 5, 5)
      .Category("CA", 6, 6)
      .Category("CB", 7, 7)
      .Category("AC", 8, 8)
      .Category("LA", 9, 10)
      .Category("ZE", 11, 11)
      .Category("DA", 12, 19)
      .Category("DD", 15, 19, false)
      .Category("D", 12, 19, false)
      .Category("EB", 20, 22)
      .Category("XA", 23, 24)
      .Category("XB", 25, 25)
      .Category("X", 23, 25, false)
      .Category("ZA", 26, 26)
      .Category("FA", 27, 27)
      .Category("FB", 28, 28)
      .Category("FC", 29, 29)
      .Category("FD", 30, 30)
      .Category("GA", 31, 31)
      .Category("GB", 32, 32)
      .Category("KA", 33, 33)
      .Category("ZC", 34, 34)
      .Category("ZD", 35, 35)
      .Category("ZH", 36, 36);
  if (layout.partners > 0)
    books.Category("JE", Partner(1), Partner(layout.partners) + 4);
  const struct {
    int account;
    const char* name;
    double balance;
  } opening[] = {
      {kSales, "SALES", -10000},
      {kPurchases, "PURCHASES", 6000},
      {kWages, "DIRECT WAGES", 1000},
      {kConsumables, "CONSUMABLES", 500},
      {kRent, "RENT", 1200},
      {kOtherIncome, "COMMISSION RECEIVED", -300},
      {kAdmin, "ADMINISTRATION", 400},
      {kDepreciation, "DEPRECIATION", 0},
      {kMotorValue, "MOTOR VEHICLES", 8000},
      {kMotorValue + 1, "MOTOR ACQUISITIONS", 2000},
      {kMotorValue + 2, "MOTOR DISPOSALS", 0},
      {kMotorRate, "MOTOR DEPRECIATION", 0},
      {kEquipmentValue, "EQUIPMENT", 0},
      {kGoodwill, "GOODWILL AT COST", 5000},
      {kTradingStock, "TRADING STOCK", 1500},
      {kConsumableStock, "CONSUMABLE STOCK", 0},
      {kWorkInProgress, "WORK IN PROGRESS", 0},
      {kDebtors, "DEBTORS", 3000},
      {kPrepayments, "PREPAYMENTS", 0},
      {kVat, "VAT", -700},
      {kBank, "BANK", 2400},
      {kCreditors, "CREDITORS", -2000},
      {kAccruals, "ACCRUALS", 0},
      {kShareCapital, "SHARE CAPITAL", -10000},
      {kReserves, "RESERVES", -8000},
      {kTradingResult, "TRADING ACCOUNT", 0},
      {kTax, "CORPORATION TAX", 0},
  };
  for (const auto& a : opening) {
    books.accounts()[static_cast<std::size_t>(a.account - 1)].name = a.name;
    books.Balance(a.account, a.balance);
  }
  books.Rate(kMotorRate, 25);
  for (int p = 1; p <= layout.partners; ++p)
    books.accounts()[static_cast<std::size_t>(Partner(p) - 1)].name =
        "PARTNER " + std::to_string(p);
  return books;
}

std::vector<std::string> Trimmed(const std::vector<std::string>& lines) {
  std::vector<std::string> trimmed;
  for (std::string line : lines) {
    line.erase(line.find_last_not_of(' ') + 1);
    trimmed.push_back(line);
  }
  return trimmed;
}

std::vector<std::string> Section(const std::vector<std::string>& lines,
                                 const std::string& from,
                                 const std::string& to) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : lines) {
    if (!inside && line.find(from) != std::string::npos) inside = true;
    if (!inside) continue;
    section.push_back(line);
    if (section.size() > 1 && line.find(to) != std::string::npos) break;
  }
  return section;
}

std::string LineAt(const std::vector<std::string>& lines, int column,
                   const std::string& caption) {
  // The caption ends at two blanks (or the line's end), so that "BANK" does
  // not find "BANK OVERDRAFT".
  for (const std::string& line : lines)
    if (Columns(line, column, static_cast<int>(caption.size()) + 2) ==
        caption + "  ")
      return line;
  return "";
}

std::string Columns(const std::string& line, int column, int width) {
  std::string padded = line;
  const std::size_t end = static_cast<std::size_t>(column - 1 + width);
  if (padded.size() < end) padded.resize(end, ' ');
  return padded.substr(static_cast<std::size_t>(column - 1),
                       static_cast<std::size_t>(width));
}

}  // namespace books::testing
