/*
 * Turns the choices made for a new company into the texts and starting figures its folder is
 * filled from. Nothing here opens a file: the functions return strings, name lists and a
 * CompanyContent for the caller to write out. SessionFileText assembles the session file line by
 * line and draws on InstallationOptions for the option letters and on StockLedgerLines for the
 * commented-out ledger settings. Those settings and NewCompanyContent both build their chart from
 * the same business kind, so the account numbers offered in the session file fit the accounts of
 * an empty company.
 */
#include "setup/company_layout.h"

#include <map>

#include "library/program_names.h"
#include "stock/stock_file.h"
#include "stock/supplier_files.h"
#include "stock/unit_table.h"
#include "stock/vat_rates.h"

namespace books {

namespace {

// Length of the option string. It must be at least the highest option number set in
// InstallationOptions, now 49, because the letters are stored there without a bounds check.
constexpr int kOptionCount = 49;
constexpr int kNewStockCategories = 10;
constexpr int kNewStockCategorySize = 100;
constexpr int kNewSupplierRecords = 100;

// The session file's escapes for a quoted value.
std::string QuotedValue(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // A quote or backslash gets a backslash in front, so that it cannot end the value early or
    // start an escape: A"B\C becomes "A\"B\\C".
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The lines that join stock to the ledger, commented out: a company keeps
// its stock apart until the operator chooses otherwise. The accounts are
// the standard chart's, which has no stock difference account of its own:
// a count's difference goes to the purchases of goods, which the trading
// account reads as the cost of sales.
std::string StockLedgerLines(const CompanyOptions& options) {
  const AccountChart chart = StandardChart(options.kind);
  // Accounts are found by their exact names, so renaming one in the standard chart means changing
  // it here too.
  const int stock = chart.AccountNamed("STOCK - GOODS FOR RESALE");
  const int purchases = chart.AccountNamed("PURCHASES - GOODS FOR RESALE");
  // AccountNamed gives 0 for a name the chart lacks. The whole block is then left out, so that no
  // setting offers account 0.
  if (stock == 0 || purchases == 0) return "";
  // Each setting starts with "# " and so stays inactive until uncommented; account 12 for
  // stock_account would give "# stock_account = 12".
  auto setting = [](const std::string& name, int account) {
    return "# " + name + " = " + std::to_string(account) + "\n";
  };
  std::string text;
  text += "# Uncomment the five stock_ lines below to post the value of\n";
  text += "# every stock movement run to the nominal ledger, in the same\n";
  text += "# update as the stock files. Any account of the chart may be\n";
  text += "# named instead of these.\n";
  text += "# stock_ledger = yes\n";
  text += "# The stock account (STOCK - GOODS FOR RESALE): receipts debit\n";
  text += "# it, issues credit it.\n";
  text += setting("stock_account", stock);
  text += "# What a receipt is owed to, the purchases of goods (or an\n";
  text += "# account of goods received not invoiced).\n";
  text += setting("stock_received_account", purchases);
  text += "# The cost of sales an issue is debited to: the purchases again.\n";
  text += setting("stock_cost_of_sales_account", purchases);
  text += "# Where a stock count's difference goes; the chart has no stock\n";
  text += "# difference account of its own, so the purchases again.\n";
  text += setting("stock_difference_account", purchases);
  return text;
}

}  // namespace

std::vector<std::string> CompanyFileNames() {
  return {kChartFileName,        kAccountFileName,
          kPostingFileName,      kStockFileName,
          kUnitTableFileName,    kVatRateFileName,
          kSupplierNameFileName, kSupplierTransactionFileName,
          kProgramFolderName,    kSessionFileName};
}

const std::vector<std::string>& ProgramNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls do no work.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (ProgramName name : kAllProgramNames) all.push_back(name.str());
    return all;
  }();
  return names;
}

std::string InstallationOptions(const CompanyOptions& options) {
  // Options nothing here reads stay "N".
  std::string text(kOptionCount, 'N');
  const std::map<int, char> chosen = {
      {5, options.products ? 'N' : 'Y'},  // stock or product wording
      {10, 'A'},                          // look for program files ...
      {11, 'N'},                          // ... on every transfer checked
      {23, 'N'},                          // no free memory display
      {24, options.kind == BusinessKind::kPartnership ? 'Y' : 'N'},
      {33, 'Y'},  // warn other users off before bulk changes
      {45, '4'},  // version 4 screens, menu frame drawn
      {47, 'Y'},  // two-decimal prices, unit layout, every stock menu row
      {49, 'N'},  // field 7 is the maximum stock
  };
  // Options count from 1 and the string from 0: option 5 goes to index 4 and option 49 to index
  // 48, the last.
  for (const auto& [number, value] : chosen)
    text[static_cast<std::size_t>(number - 1)] = value;
  return text;
}

std::string SessionFileText(const CompanyOptions& options, int account_count,
                            const std::string& today_text) {
  std::string text;
  // The name stands unquoted in this comment line, so it must not contain a line feed, which would
  // turn the rest of it into a line of its own. ValidCompanyName refuses such names.
  text += "# The session of " + options.company_name + ", set up on " +
          today_text + ".\n";
  text += "# Start it with: acct start <this file>\n";
  text += "# Paths are taken from the folder of this file; an empty path is\n";
  text += "# that folder itself. The session date is today's date.\n";
  text += "company_name = " + QuotedValue(options.company_name) + "\n";
  text += "system_title = ACCOUNTS SYSTEM\n";
  text += "installation_options = " + InstallationOptions(options) + "\n";
  text += "nominal_path = \"\"\n";
  text += "stock_path = \"\"\n";
  text += "ledger_path = \"\"\n";
  text += "units_path = \"\"\n";
  text += std::string("account_file_name = ") + kAccountFileName + "\n";
  text += std::string("posting_file_name = ") + kPostingFileName + "\n";
  text += std::string("chart_file_name = ") + kChartFileName + "\n";
  // The count is written as given; the caller has to keep it in step with the accounts it writes.
  text += "account_count = " + std::to_string(account_count) + "\n";
  text += "# How stock is valued: standard (each item at its cost price),\n";
  text += "# average (the weighted average cost, recomputed at each receipt)\n";
  text += "# or fifo (issues take the oldest receipts first).\n";
  text += "valuation = standard\n";
  text += "# Whether an issue may take an item's stock below 0 (yes or no).\n";
  text += "negative_stock = no\n";
  text += StockLedgerLines(options);
  text += "# Printer control texts (C escapes such as \\x0e): a new page,\n";
  text += "# enlarged print on and off.\n";
  // The doubled backslash puts the two characters \f into the file, not a form feed byte, in
  // keeping with the C escapes announced above.
  text += "printer_new_page = \"\\f\"\n";
  text += "printer_wide_on = \"\"\n";
  text += "printer_wide_off = \"\"\n";
  text += "# Printer output is appended to this file; |command pipes it.\n";
  text += std::string("printer = ") + kPrinterFileName + "\n";
  text += std::string("program_directory = ") + kProgramFolderName + "\n";
  text += "# Uncomment to back the company up into this folder (outside this\n";
  text += "# one) before every month end and final accounts run, keeping the\n";
  text +=
      "# newest backup_keep backups; a run whose backup fails is refused.\n";
  text += "# backup = ../backups\n";
  text += "# backup_keep = 10\n";
  return text;
}

CompanyContent NewCompanyContent(const CompanyOptions& options) {
  CompanyContent content;
  content.chart = StandardChart(options.kind);
  // One zero balance per account, so that opening[n - 1] belongs to accounts[n - 1].
  content.opening.assign(content.chart.accounts.size(), 0.0);
  const std::string kind = options.products ? "PRODUCT GROUP " : "CATEGORY ";
  for (int i = 0; i < kNewStockCategories; ++i) {
    // Codes run from A for i = 0 to J for i = 9; more than 26 categories would run past Z.
    const std::string code(1, static_cast<char>('A' + i));
    content.stock.push_back({code, kind + code, kNewStockCategorySize, {}});
  }
  content.supplier_records = kNewSupplierRecords;
  return content;
}

bool ValidCompanyName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  bool any = false;
  for (char c : name) {
    // Bytes above 127 are refused whether char is signed or not: they are either negative, and so
    // below 0x20, or greater than 0x7e.
    if (c < 0x20 || c > 0x7e) return false;
    if (c != ' ') any = true;
  }
  return any;
}

}  // namespace books
