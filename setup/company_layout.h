// What a new company consists of: its options, the files written into its
// folder, the session file that starts it and the content of its data
// files.
#pragma once

#include <string>
#include <vector>

#include "setup/chart_of_accounts.h"
#include "setup/purchase_ledger_files.h"
#include "setup/stock_file.h"

namespace books {

struct CompanyOptions {
  std::string company_name;
  BusinessKind kind = BusinessKind::kCompany;
  bool products = false;  // product wording instead of stock wording
  bool demo = false;      // the demonstration company with its data
};

// Names in the company folder.
inline constexpr char kSessionFileName[] = "company.session";
inline constexpr char kAccountFileName[] = "NOMACC";
inline constexpr char kPostingFileName[] = "NOMPOST";
inline constexpr char kChartFileName[] = "NOMCAT";
inline constexpr char kProgramFolderName[] = "programs";
inline constexpr char kPrinterFileName[] = "printer.txt";

// Every name the set-up writes into the folder, the program folder
// included; the session file comes last.
std::vector<std::string> CompanyFileNames();

// The programs of the system and the programs it starts, each of which
// gets a file NAME.EXE in the program folder for the stock menu's
// program-disk check.
const std::vector<std::string>& ProgramNames();

std::string InstallationOptions(const CompanyOptions& options);

// The session file: company name, options, paths relative to its own
// folder, the nominal file names and the account count.
std::string SessionFileText(const CompanyOptions& options, int account_count,
                            const std::string& today_text);

struct CompanyContent {
  AccountChart chart;
  std::vector<double> opening;  // brought forward per account, [n - 1]
  std::vector<InitialStockCategory> stock;
  std::vector<InitialSupplier> suppliers;
  int supplier_records = 0;
};

// An empty company: the standard chart at zero, generic stock categories,
// a free supplier file and a supplier count of 0.
CompanyContent NewCompanyContent(const CompanyOptions& options);

// Whether `name` can be a company name: 1 to 40 printable ASCII
// characters, not all blank.
bool ValidCompanyName(const std::string& name);

}  // namespace books
