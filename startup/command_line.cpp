#include "startup/command_line.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "bankimport/import_request.h"
#include "export/books_export.h"
#include "export/stock_export.h"
#include "library/entry_checks.h"
#include "library/runtime.h"
#include "report/report_request.h"
#include "setup/demo_company.h"
#include "setup/demo_folder.h"
#include "setup/fresh_demo.h"
#include "setup/new_company.h"
#include "startup/backup_commands.h"
#include "startup/check_command.h"
#include "startup/import_command.h"
#include "startup/session_file.h"
#include "startup/session_start.h"
#include "startup/stock_import_command.h"
#include "storage/file_system.h"

namespace books {

namespace {

// A file that cannot be looked at counts as not there.
bool IsRegularFile(FileSystem& disk, const std::string& path) {
  try {
    return disk.IsRegularFile(path);
  } catch (const FileFault&) {
    return false;
  }
}

const char kUsageStart[] =
    "usage: acct start SESSIONFILE [PROGRAM] [--keys FILE] [--screen FILE] "
    "[--log FILE]\n";
const char kUsageNew[] =
    "usage: acct new DIR [--partnership] [--products] [--demo] "
    "[--name NAME]\n";
const char kUsageCheck[] = "usage: acct check SESSIONFILE\n";
const char kUsageDemo[] =
    "usage: acct demo [--fresh] [--keys FILE] [--screen FILE] [--log FILE]\n";
const char kUsageExport[] =
    "usage: acct export SESSIONFILE [--journal | --csv | --beancount | "
    "--stock-csv | --parts-csv | --stock [--as-at DDMMYY]] [--output FILE]\n";

void PrintHelp(std::ostream& out) {
  out << "acct - stock control and nominal ledger for a small business\n\n"
      << kUsageStart
      << "    Starts a session from SESSIONFILE at PROGRAM (default TOPMENU).\n"
      << "    --keys FILE    take the keys from FILE instead of the terminal\n"
      << "                   (one byte per key; Enter 13, backspace 8)\n"
      << "    --screen FILE  write the final screen to FILE\n"
      << "    --log FILE     write one line per event to FILE\n"
      << kUsageNew
      << "    Creates a company in DIR (made if missing): "
         "DIR/company.session,\n"
      << "    the standard chart of accounts, empty ledgers, stock file and\n"
      << "    unit table. Refuses a DIR that already holds a company.\n"
      << "    --partnership  a partnership: partners' accounts, no share "
         "capital\n"
      << "    --products     product wording instead of stock wording\n"
      << "    --demo         the demonstration company with a year of "
         "postings\n"
      << "    --name NAME    the company name (default: DIR's name in "
         "capitals)\n"
      << kUsageCheck
      << "    Checks the company's files without changing any: the ledger's\n"
      << "    control record, every posting chain, running balance and\n"
      << "    balance, records no account holds, whether the postings\n"
      << "    balance, the chart, STOCK and UNITS, and work an unfinished\n"
      << "    run left behind. Silent with status 0 when all is sound; else\n"
      << "    one line per problem (file, account or record) and status 1.\n"
      << "    Safe while other terminals post: it reads the ledger and STOCK\n"
      << "    between their writes, waiting up to 3 seconds (the session's\n"
      << "    lock_patience); kept out longer\n"
      << "    (say, by a stopped program), it says who has the file in use\n"
      << "    and exits with status 6, having checked nothing.\n"
      << kUsageDemo
      << "    Starts the demonstration company in the terminal, creating it\n"
      << "    on first use in $XDG_DATA_HOME/books-demo (or\n"
      << "    ~/.local/share/books-demo). The flags are those of start.\n"
      << "    --fresh        make the demonstration company anew first: its\n"
      << "                   folder and all it holds are replaced, nothing\n"
      << "                   else is touched; refused while another\n"
      << "                   terminal has one of its files in use\n"
      << kUsageExport
      << "    Writes the nominal ledger for other tools; the books are only\n"
      << "    read, between other terminals' writes as check reads them\n"
      << "    (exit status 6 when kept out).\n"
      << "    --journal      (the default) a journal for hledger and ledger:\n"
      << "                   the balances brought forward, then each posted\n"
      << "                   line since the month end as one transaction\n"
      << "    --csv          one row per posting since the month end (RFC "
         "4180):\n"
      << "                   record, account, account name, date, reference,\n"
      << "                   amount (debit positive), running balance\n"
      << "    --beancount    a Beancount file (bean-check reads it): every\n"
      << "                   account opened under the root of its kind, the\n"
      << "                   balances brought forward, each posted line\n"
      << "    --stock-csv    the stock movement file, one row per movement\n"
      << "    --parts-csv    the parts explosion file, one row per assembly\n"
      << "                   line: assembly, component, quantity, step\n"
      << "    --stock        the stock valuation, one row per item and the\n"
      << "                   totals; --as-at DDMMYY values it at a past date\n"
      << "    --output FILE  write FILE (whole or not at all) instead of\n"
      << "                   standard output (\"-\"); never a file of the\n"
      << "                   company\n"
      << kUsageStockImport
      << "    Saves the stock movements of a CSV file (RFC 4180, a header row\n"
      << "    naming the columns item, kind, reference, date, quantity,\n"
      << "    unit_cost, supplier, reason in any order) as one movement run,\n"
      << "    checked as INMOVE checks them, its report printed. A refused\n"
      << "    line refuses the file (status 1, each line named with its\n"
      << "    column and why) and nothing changes. --dry-run checks the run\n"
      << "    and writes its report on standard output, saving nothing.\n"
      << kUsageBackup
      << "    Backs up the whole company into one .tar.gz (default\n"
      << "    FOLDER-YYYYMMDD-HHMMSS.tar.gz here) with a manifest of every\n"
      << "    file's size and SHA-256, between whole updates, never into the\n"
      << "    company folder. --verify checks an archive and changes nothing.\n"
      << kUsageRestore
      << "    Checks the archive whole, then restores it into DIR, a new or\n"
      << "    empty folder; --replace puts it in place of the company in DIR\n"
      << "    when no program uses it, keeping the replaced files in a backup\n"
      << "    beside DIR.\n"
      << kReportUsage
      << "    Writes the nominal trial balance to standard output, the books\n"
      << "    only read (between the writes of other terminals, as check\n"
      << "    reads them). --csv: account, name, debit, credit (RFC 4180).\n"
      << "    Status 1 when the totals do not agree (said with the first\n"
      << "    account out of step), 6 when the ledger is kept busy.\n"
      << kImportUsage
      << "    Posts a bank statement (CSV) by hledger-style rules as posting\n"
      << "    runs in one whole update, printing their NOMINAL POSTINGS\n"
      << "    reports; lines imported before are left out. --dry-run prints\n"
      << "    the runs on standard output and posts nothing. Status 1 when\n"
      << "    the statement or rules are refused (nothing posted).\n"
      << "usage: acct --help\n"
      << "usage: acct --version\n";
}

int Usage(const char* usage, const std::string& complaint) {
  std::cerr << "acct: " << complaint << "\n" << usage;
  return kExitUsage;
}

// The flags start and demo share; false (with the complaint) for a flag
// without its file.
bool TakeSessionFlag(const std::vector<std::string>& args, std::size_t& i,
                     StartOptions& options, std::string& complaint) {
  const std::string& arg = args[i];
  if (i + 1 >= args.size()) {
    complaint = arg + " needs a file";
    return false;
  }
  const std::string& value = args[++i];
  if (arg == "--keys") options.keys_file = value;
  if (arg == "--screen") options.screen_file = value;
  if (arg == "--log") options.log_file = value;
  return true;
}

bool IsSessionFlag(const std::string& arg) {
  return arg == "--keys" || arg == "--screen" || arg == "--log";
}

int Start(const std::vector<std::string>& args) {
  StartOptions options;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string complaint;
    if (IsSessionFlag(arg)) {
      if (!TakeSessionFlag(args, i, options, complaint))
        return Usage(kUsageStart, complaint);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(kUsageStart, "unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty())
    return Usage(kUsageStart, "the session file is missing");
  if (positional.size() > 2) return Usage(kUsageStart, "too many arguments");
  options.session_file = positional[0];
  if (positional.size() == 2) options.program = positional[1];
  return StartSession(options);
}

// DIR's last name in capitals, blanks for - and _, as a company name;
// "." and ".." name the folders they stand for. Only the name is worked
// on here; the door makes it absolute.
std::string NameFromFolder(FileSystem& disk, const std::string& folder) {
  std::filesystem::path path =
      std::filesystem::path(disk.AbsolutePath(folder)).lexically_normal();
  if (!path.has_filename()) path = path.parent_path();
  std::string name = path.filename().string();
  if (name == "." || name == "..") name.clear();
  for (char& c : name) {
    if (c == '-' || c == '_') c = ' ';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (name.size() > 40) name.resize(40);
  return ValidCompanyName(name) ? name : "NEW COMPANY";
}

int New(const std::vector<std::string>& args) {
  CompanyOptions options;
  std::optional<std::string> name;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--partnership") {
      options.kind = BusinessKind::kPartnership;
    } else if (arg == "--products") {
      options.products = true;
    } else if (arg == "--demo") {
      options.demo = true;
    } else if (arg == "--name") {
      if (i + 1 >= args.size()) return Usage(kUsageNew, "--name needs a name");
      name = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(kUsageNew, "unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty()) return Usage(kUsageNew, "the folder DIR is missing");
  if (positional.size() > 1) return Usage(kUsageNew, "too many arguments");
  if (options.demo &&
      (options.kind == BusinessKind::kPartnership || options.products))
    return Usage(kUsageNew,
                 "--demo makes the demonstration company; it takes neither "
                 "--partnership nor --products");
  FileSystem disk;
  options.company_name = name           ? *name
                         : options.demo ? kDemoCompanyName
                                        : NameFromFolder(disk, positional[0]);
  SetupOutcome outcome = CreateCompany(disk, positional[0], options, Today());
  (outcome.status == 0 ? std::cout : std::cerr)
      << "acct: " << outcome.message << "\n";
  return outcome.status;
}

// Makes the demo company in `folder` when it is not there yet, or anew
// when `fresh`; false (with the complaint said) when that fails.
bool PrepareDemo(const std::string& folder, bool fresh, int& status) {
  FileSystem disk;
  const bool made = IsRegularFile(disk, folder + "/" + kSessionFileName);
  if (made && !fresh) return true;
  // The folder above, worked out from the name alone.
  const std::string parent = std::filesystem::path(folder).parent_path();
  try {
    if (!parent.empty()) disk.MakeFolders(parent);
  } catch (const FileFault& fault) {
    std::cerr << "acct: " << fault.message << "\n";
    status = kExitUsage;
    return false;
  }
  SetupOutcome outcome;
  if (fresh) {
    outcome = MakeDemoAfresh(disk, folder, Today());
  } else {
    CompanyOptions company;
    company.company_name = kDemoCompanyName;
    company.demo = true;
    outcome = CreateCompany(disk, folder, company, Today());
    outcome.message = "created the demo company in " + folder;
  }
  if (outcome.status != 0) {
    std::cerr << "acct: " << outcome.message << "\n";
    status = outcome.status;
    return false;
  }
  std::cerr << "acct: " << outcome.message << "\n";
  return true;
}

int Demo(const std::vector<std::string>& args) {
  StartOptions options;
  bool fresh = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string complaint;
    if (args[i] == "--fresh") {
      fresh = true;
      continue;
    }
    if (!IsSessionFlag(args[i]))
      return Usage(kUsageDemo, "demo takes no argument " + args[i]);
    if (!TakeSessionFlag(args, i, options, complaint))
      return Usage(kUsageDemo, complaint);
  }
  const std::string folder =
      DemoFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  options.session_file = folder + "/" + kSessionFileName;
  int refused = 0;
  if (!PrepareDemo(folder, fresh, refused)) return refused;
  const int status = StartSession(options);
  if (!options.keys_file) {
    // Said after the session, when the terminal is itself again.
    std::cerr << "acct: the demo company is in " << folder
              << "; its printed reports are in " << folder << "/printer.txt\n";
  }
  return status;
}

// The stock exports: the movement file, the valuation as at a date, or
// the parts explosion file.
int ExportStockFiles(const std::vector<std::string>& args) {
  StockExportRequest request;
  std::optional<StockExportKind> kind;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--stock" || arg == "--stock-csv" || arg == "--parts-csv") {
      const StockExportKind chosen =
          arg == "--stock"       ? StockExportKind::kValuation
          : arg == "--parts-csv" ? StockExportKind::kParts
                                 : StockExportKind::kMovements;
      if (kind && *kind != chosen)
        return Usage(kUsageExport,
                     "give one of --stock-csv, --stock and --parts-csv");
      kind = chosen;
    } else if (arg == "--output" || arg == "--as-at") {
      if (i + 1 >= args.size())
        return Usage(kUsageExport, arg + " needs a value");
      const std::string value = args[++i];
      if (arg == "--output") {
        request.output = value;
        continue;
      }
      std::string digits;
      for (char c : value)
        if (c != '.') digits += c;
      MonthLengthTable months = StandardMonthLengths();
      const DateCheck date = ValidateDate(digits, months);
      if (!date.ok)
        return Usage(kUsageExport,
                     "--as-at needs a date DDMMYY or DD.MM.YY, not " + value);
      request.as_at = date.date_number;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(kUsageExport, "unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty())
    return Usage(kUsageExport, "the session file is missing");
  if (positional.size() > 1) return Usage(kUsageExport, "too many arguments");
  if (request.as_at && kind != StockExportKind::kValuation)
    return Usage(kUsageExport, "--as-at goes with --stock");
  request.kind = *kind;
  request.session_file = positional[0];
  const Outcome<SessionFile> file = ReadSessionFile(positional[0]);
  if (!file.ok()) {
    std::cerr << "acct: " << file.reason() << "\n";
    return kExitUsage;
  }
  request.lock_patience = file.value().settings.lock_patience;
  FileSystem disk;
  return ExportStock(disk, file.value().session, request, std::cout, std::cerr);
}

int Export(const std::vector<std::string>& args) {
  for (const std::string& arg : args)
    if (arg == "--stock" || arg == "--stock-csv" || arg == "--parts-csv") {
      for (const std::string& other : args)
        if (other == "--journal" || other == "--csv" || other == "--beancount")
          return Usage(kUsageExport,
                       "give one export: " + other + " or " + arg);
      return ExportStockFiles(args);
    }
  ExportRequest request;
  std::optional<ExportFormat> format;
  std::vector<std::string> positional;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--journal" || arg == "--csv" || arg == "--beancount") {
      const ExportFormat chosen = arg == "--csv" ? ExportFormat::kCsv
                                  : arg == "--beancount"
                                      ? ExportFormat::kBeancount
                                      : ExportFormat::kJournal;
      if (format && *format != chosen)
        return Usage(kUsageExport,
                     "give one of --journal, --csv and --beancount");
      format = chosen;
    } else if (arg == "--output") {
      if (i + 1 >= args.size())
        return Usage(kUsageExport, "--output needs a file");
      request.output = args[++i];
    } else if (arg == "--as-at") {
      return Usage(kUsageExport, "--as-at goes with --stock");
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage(kUsageExport, "unknown option " + arg);
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.empty())
    return Usage(kUsageExport, "the session file is missing");
  if (positional.size() > 1) return Usage(kUsageExport, "too many arguments");
  request.format = format.value_or(ExportFormat::kJournal);
  request.session_file = positional[0];
  const Outcome<SessionFile> file = ReadSessionFile(positional[0]);
  if (!file.ok()) {
    std::cerr << "acct: " << file.reason() << "\n";
    return kExitUsage;
  }
  request.lock_patience = file.value().settings.lock_patience;
  FileSystem disk;
  return ExportBooks(disk, file.value().session, request, std::cout, std::cerr);
}

int Report(const std::vector<std::string>& args) {
  const Outcome<ReportRequest> request = ParseReportRequest(args);
  if (!request.ok()) return Usage(kReportUsage, request.reason());
  const Outcome<SessionFile> file =
      ReadSessionFile(request.value().session_file);
  if (!file.ok()) {
    std::cerr << "acct: " << file.reason() << "\n";
    return kExitUsage;
  }
  return ReportTrialBalance(file.value().session, request.value().format,
                            std::cout, std::cerr);
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintHelp(std::cerr);
    return kExitUsage;
  }
  const std::string command = args[0];
  args.erase(args.begin());
  if (command == "--help" || command == "-h" || command == "help") {
    PrintHelp(std::cout);
    return kExitOk;
  }
  if (command == "--version" || command == "version") {
    std::cout << "acct " << ACCT_VERSION << "\n";
    return kExitOk;
  }
  if (command == "start") return Start(args);
  if (command == "new") return New(args);
  if (command == "demo") return Demo(args);
  if (command == "export") return Export(args);
  if (command == "report") return Report(args);
  if (command == "import") return RunImportCommand(args, std::cout, std::cerr);
  if (command == "check") return RunCheckCommand(args, std::cout, std::cerr);
  if (command == "backup") return RunBackupCommand(args, std::cout, std::cerr);
  if (command == "stock-import")
    return RunStockImportCommand(args, std::cout, std::cerr);
  if (command == "restore")
    return RunRestoreCommand(args, std::cout, std::cerr);
  std::cerr << "acct: unknown command " << command << " (see acct --help)\n";
  return kExitUsage;
}

}  // namespace books
