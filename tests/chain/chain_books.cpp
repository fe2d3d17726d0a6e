/*
 * Builds a small ledger in memory, stores it as chart, account and posting files, and reads it
 * back from those files. The chained setters change only the vectors, so nothing reaches the
 * folder before Write, while Account, Posting, LastRecord and the byte readers look only at the
 * files. A test therefore sets up, calls Write, runs the programs and then reads. Accounts and
 * records count from 1, and postings start at record 2 behind the control record. The functions at
 * the end pick lines and columns out of printed output.
 */
#include "tests/chain/chain_books.h"

#include "library/runtime.h"
#include "yearend/chain_run.h"

namespace books::testing {

namespace {

// The bytes of a whole file.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  return {bytes.begin(), bytes.end()};
}

// Record 3 of 32 bytes starts at byte 64. The result has the full length even when the file ends
// early: the bytes past the end stay 0, so an absent record decodes from zeros.
std::vector<std::uint8_t> Record(const std::vector<std::uint8_t>& file,
                                 int number, int length) {
  const std::size_t start = static_cast<std::size_t>((number - 1) * length);
  std::vector<std::uint8_t> record(static_cast<std::size_t>(length), 0);
  for (std::size_t i = 0; i < record.size() && start + i < file.size(); ++i)
    record[i] = file[start + i];
  return record;
}

}  // namespace

// The harness is held by reference and must outlive the books. Its session gets the account count
// here, so that it agrees with the number of accounts Write stores.
ChainBooks::ChainBooks(Harness& harness, int account_count)
    : harness_(harness),
      accounts_(static_cast<std::size_t>(account_count)),
      codes_(static_cast<std::size_t>(account_count)) {
  harness_.session.account_count = static_cast<std::int16_t>(account_count);
  for (int n = 1; n <= account_count; ++n)
    accounts_[static_cast<std::size_t>(n - 1)].name =
        "ACCOUNT " + std::to_string(n);
}

// An account keeps the first code it was given, so the order of calls counts where owning ranges
// overlap. Codes are handed out only within 1 to the account count, while the chart entry keeps
// its range as passed.
ChainBooks& ChainBooks::Category(const std::string& code, int first, int last,
                                 bool owns) {
  categories_.push_back(ChartEntry{code, "CATEGORY " + code, first, last});
  if (owns)
    for (int n = first;
         n >= 1 && n <= last && n <= static_cast<int>(codes_.size()); ++n)
      if (codes_[static_cast<std::size_t>(n - 1)].empty())
        codes_[static_cast<std::size_t>(n - 1)] = code;
  return *this;
}

ChainBooks& ChainBooks::Drop(const std::string& code) {
  std::erase_if(categories_,
                [&](const ChartEntry& c) { return c.code == code; });
  return *this;
}

// The rate is overwritten too, with 0 when none is passed, so Rate has to come after Balance. A
// call after Post discards what the posting added to the balance.
ChainBooks& ChainBooks::Balance(int account, double balance, float rate) {
  StoredAccount& a = accounts_[static_cast<std::size_t>(account - 1)];
  a.balance = balance;
  a.brought_forward = balance;
  a.rate = rate;
  return *this;
}

ChainBooks& ChainBooks::ZeroBalances() {
  for (StoredAccount& a : accounts_) a.balance = a.brought_forward = 0;
  return *this;
}

ChainBooks& ChainBooks::Rate(int account, float rate) {
  accounts_[static_cast<std::size_t>(account - 1)].rate = rate;
  return *this;
}

// Moves the balance but leaves the brought-forward amount. Links are record numbers, with 0 for
// none: if the bank gets records 2 and 4, record 4 points back to 2, and record 2, held at
// postings_[0], gets 4 as its next.
ChainBooks& ChainBooks::Post(int account, double amount,
                             const std::string& reference) {
  StoredAccount& a = accounts_[static_cast<std::size_t>(account - 1)];
  const auto r = static_cast<std::int16_t>(postings_.size() + 2);
  StoredPosting posting;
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
  std::vector<std::string> codes;
  // An account that no owning category covers is written as "ZZ", as accounts 37 to 40 of the
  // small company are.
  for (const std::string& code : codes_)
    codes.push_back(code.empty() ? "ZZ" : code);
  WriteBytes(Path(harness_.session.chart_file_name),
             ChartText(categories_, codes, ChartLayout{"\n", true}));

  std::vector<std::vector<std::uint8_t>> account_file;
  for (const StoredAccount& a : accounts_)
    account_file.push_back(EncodeAccount(a));
  WriteRecords(Path(harness_.session.account_file_name), account_file);

  StoredControl control;
  // The count includes the control record: three postings give 4, and none gives 1.
  control.last_record = static_cast<std::int16_t>(postings_.size() + 1);
  std::vector<std::vector<std::uint8_t>> posting_file = {
      EncodeControl(control)};
  for (const StoredPosting& p : postings_)
    posting_file.push_back(EncodePosting(p));
  WriteRecords(Path(harness_.session.posting_file_name), posting_file);
}

StoredAccount ChainBooks::Account(int n) const {
  return DecodeAccount(Record(AccountBytes(), n, kStoredAccountLength));
}

StoredPosting ChainBooks::Posting(int r) const {
  return DecodePosting(Record(PostingBytes(), r, kStoredPostingLength));
}

std::int16_t ChainBooks::LastRecord() const {
  return DecodeControl(Record(PostingBytes(), 1, kStoredPostingLength))
      .last_record;
}

std::vector<std::uint8_t> ChainBooks::AccountBytes() const {
  return FileBytes(Path(harness_.session.account_file_name));
}

std::vector<std::uint8_t> ChainBooks::PostingBytes() const {
  return FileBytes(Path(harness_.session.posting_file_name));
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
  // The owning ranges cover accounts 1 to 36 without overlap. DD, D and X only group accounts that
  // DA, XA and XB already own.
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
  // Three partners take accounts 41 to 55, which agrees with the 40 + 15 of CompanyAccountCount.
  if (layout.partners > 0)
    books.Category("JE", Partner(1), Partner(layout.partners) + 4);
  // The balances add up to 0, debits positive and credits negative, so a changed amount needs an
  // opposite change elsewhere. The tests also expect figures worked out from these amounts.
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
  // Set after the loop, because each Balance call there resets the rate to 0.
  books.Rate(kMotorRate, 25);
  for (int p = 1; p <= layout.partners; ++p)
    books.accounts()[static_cast<std::size_t>(Partner(p) - 1)].name =
        "PARTNER " + std::to_string(p);
  return books;
}

void LandAndEndSession(Context& context) {
  ChainRun(context).Land();
  EndSession(context);
}

std::vector<std::string> Trimmed(const std::vector<std::string>& lines) {
  std::vector<std::string> trimmed;
  for (std::string line : lines) {
    // On a line of blanks only, the search returns npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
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
    // The size check keeps the opening line from also closing the section, which matters when it
    // holds `to` as well. If `to` never follows, the section runs to the last line.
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

// Columns count from 1, so column 65 with width 10 reads characters 65 to 74. Padding first keeps
// substr within range, even for an empty line.
std::string Columns(const std::string& line, int column, int width) {
  std::string padded = line;
  const std::size_t end = static_cast<std::size_t>(column - 1 + width);
  if (padded.size() < end) padded.resize(end, ' ');
  return padded.substr(static_cast<std::size_t>(column - 1),
                       static_cast<std::size_t>(width));
}

}  // namespace books::testing
