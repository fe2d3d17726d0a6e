/*
 * Holds the constant data that describes the command line: arrays of flags and arguments, and the
 * rows that point at them along with their texts and run functions. A caller either walks the rows
 * through CommandTable or looks one up with FindCommand, then parses and runs by what the row
 * holds. The rows keep only pointers and spans, so the arrays stand at namespace scope, where they
 * last as long as the program. Rules between flags, such as which exclude each other, are not in
 * the rows; the run functions check them.
 */
#include "startup/command_table.h"

#include <array>

#include "startup/backup_commands.h"
#include "startup/check_command.h"
#include "startup/command_line.h"
#include "startup/export_command.h"
#include "startup/import_command.h"
#include "startup/report_command.h"
#include "startup/session_commands.h"
#include "startup/stock_import_command.h"

namespace books {

namespace {

using V = ValueKind;

// Shared by the rows whose first argument must be a session file, so that they give the same words
// when it is missing. An entry without such words, like PROGRAM below, is one the command can do
// without.
constexpr CommandArgument kSessionFile{"SESSIONFILE", V::kSession,
                                       "the session file is missing"};

// A flag with a kind and a value name takes a value, which the command reads with Value(); a flag
// with its word alone is a switch, read with Has(). SessionOptions reads these three by name.
constexpr std::array<CommandFlag, 3> kStartFlags = {{
    {"--keys", V::kFile, "FILE"},
    {"--screen", V::kFile, "FILE"},
    {"--log", V::kFile, "FILE"},
}};
// The order is the order of the positions: RunStartCommand takes position 0 as the session file
// and, when there are two, position 1 as the program. An argument that may be left out has to
// stand last, or the positions after it would shift.
constexpr std::array<CommandArgument, 2> kStartArguments = {{
    kSessionFile,
    {"PROGRAM", V::kProgram},
}};

// The row accepts these in any combination; RunNewCommand refuses --demo together with
// --partnership or --products.
constexpr std::array<CommandFlag, 4> kNewFlags = {{
    {"--partnership"},
    {"--products"},
    {"--demo"},
    {"--name", V::kName, "NAME"},
}};
constexpr std::array<CommandArgument, 1> kNewArguments = {{
    {"DIR", V::kFolder, "the folder DIR is missing"},
}};

// For check, export and report, which take a session file and no other positional argument.
constexpr std::array<CommandArgument, 1> kSessionOnly = {kSessionFile};

// Repeats the flags of kStartFlags after --fresh, because a row views one contiguous array. A flag
// added to start that demo should take as well has to be added here and read in SessionOptions.
constexpr std::array<CommandFlag, 4> kDemoFlags = {{
    {"--fresh"},
    {"--keys", V::kFile, "FILE"},
    {"--screen", V::kFile, "FILE"},
    {"--log", V::kFile, "FILE"},
}};

// The first six are the switches that choose an export. kExportChoices in the export command
// matches them by the same words, so a new or renamed one has to change in both places. That
// --as-at goes only with --stock is checked by RunExportCommand.
constexpr std::array<CommandFlag, 8> kExportFlags = {{
    {"--journal"},
    {"--csv"},
    {"--beancount"},
    {"--stock-csv"},
    {"--parts-csv"},
    {"--stock"},
    {"--as-at", V::kDate, "DATE"},
    {"--output", V::kFile, "FILE"},
}};

// The braces open the std::array, the plain array inside it and its single flag, in that order.
constexpr std::array<CommandFlag, 1> kDryRun = {{{"--dry-run"}}};
constexpr std::array<CommandArgument, 2> kStockImportArguments = {{
    kSessionFile,
    {"MOVEMENTS.csv", V::kCsv, "the movements file is missing"},
}};

// The two flags belong to different uses of the command: --output names the archive to write,
// --verify an archive to check.
constexpr std::array<CommandFlag, 2> kBackupFlags = {{
    {"--output", V::kFile, "FILE"},
    {"--verify", V::kArchive, "ARCHIVE"},
}};
// Not required: --verify takes an archive in its place.
constexpr std::array<CommandArgument, 1> kBackupArguments = {{
    {"SESSIONFILE", V::kSession},
}};

constexpr std::array<CommandFlag, 1> kRestoreFlags = {{{"--replace"}}};
// Each argument has its own words for when it is missing, so `acct restore a.tar.gz` can be told
// that DIR is what it lacks.
constexpr std::array<CommandArgument, 2> kRestoreArguments = {{
    {"ARCHIVE", V::kArchive, "the archive is missing"},
    {"DIR", V::kFolder, "the folder DIR is missing"},
}};

// Two reports share this list: --csv belongs to --trial-balance, while --rules, --closing-balance
// and --mark belong to --reconcile. The row does not know the pairing, so RunReportCommand checks
// it; a flag added here needs a place in those checks too.
constexpr std::array<CommandFlag, 6> kReportFlags = {{
    {"--trial-balance"},
    {"--csv"},
    {"--reconcile", V::kCsv, "STATEMENT.csv"},
    {"--rules", V::kFile, "RULES"},
    {"--closing-balance", V::kAmount, "X"},
    {"--mark"},
}};

// An import cannot go without --rules, but a flag entry here carries no words for its absence, so
// RunImportCommand refuses that case itself.
constexpr std::array<CommandFlag, 2> kImportFlags = {{
    {"--rules", V::kFile, "RULES"},
    {"--dry-run"},
}};
// RunImportCommand reads these by position: 0 is the session file, 1 the statement.
constexpr std::array<CommandArgument, 2> kImportArguments = {{
    kSessionFile,
    {"STATEMENT.csv", V::kCsv, "the statement is missing"},
}};

constexpr std::array<CommandArgument, 1> kCompletionArguments = {{
    {"bash", V::kShell, "name the shell: bash"},
}};

// May be left out: RunHelpCommand then prints the whole table instead of one row.
constexpr std::array<CommandArgument, 1> kHelpArguments = {{
    {"COMMAND", V::kCommand},
}};
// Full words as typed, dashes included: `acct -h`, `acct help` and `acct --help` all reach the
// same row.
constexpr std::array<const char*, 2> kHelpAliases = {"-h", "help"};
constexpr std::array<const char*, 1> kVersionAliases = {"version"};

// Each row fills the members of Command in their declared order: word, aliases, usage, help,
// flags, arguments, run. An empty {} is an empty span, as for a command without aliases or flags.
// The usage and help texts are printed exactly as they stand, so their line breaks and indents
// must be in the literals. The order of the rows is the order of the help, and no word or alias
// may appear in two rows, since the lookup stops at the first match.
const Command kCommands[] = {
    {"start",
     {},
     "usage: acct start SESSIONFILE [PROGRAM] [--keys FILE] [--screen FILE] "
     "[--log FILE]\n",
     "    Starts a session from SESSIONFILE at PROGRAM (default TOPMENU).\n"
     "    --keys FILE    take the keys from FILE instead of the terminal\n"
     "                   (one byte per key; Enter 13, backspace 8)\n"
     "    --screen FILE  write the final screen to FILE\n"
     "    --log FILE     write one line per event to FILE\n",
     kStartFlags,
     kStartArguments,
     RunStartCommand},
    {"new",
     {},
     "usage: acct new DIR [--partnership] [--products] [--demo] "
     "[--name NAME]\n",
     "    Creates a company in DIR (made if missing): DIR/company.session,\n"
     "    the standard chart of accounts, empty ledgers, stock file and\n"
     "    unit table. Refuses a DIR that already holds a company.\n"
     "    --partnership  a partnership: partners' accounts, no share capital\n"
     "    --products     product wording instead of stock wording\n"
     "    --demo         the demonstration company with a year of postings\n"
     "    --name NAME    the company name (default: DIR's name in capitals)\n",
     kNewFlags,
     kNewArguments,
     RunNewCommand},
    {"check",
     {},
     "usage: acct check SESSIONFILE\n",
     "    Checks the company's files without changing any: the ledger's\n"
     "    control record, every posting chain, running balance and\n"
     "    balance, records no account holds, whether the postings\n"
     "    balance, the chart, STOCK and UNITS, and work an unfinished\n"
     "    run left behind. Silent with status 0 when all is sound; else\n"
     "    one line per problem (file, account or record) and status 1.\n"
     "    Safe while other terminals post: it reads the ledger and STOCK\n"
     "    between their writes, waiting up to 3 seconds (the session's\n"
     "    lock_patience); kept out longer\n"
     "    (say, by a stopped program), it says who has the file in use\n"
     "    and exits with status 6, having checked nothing.\n",
     {},
     kSessionOnly,
     RunCheckCommand},
    {"demo",
     {},
     "usage: acct demo [--fresh] [--keys FILE] [--screen FILE] [--log FILE]\n",
     "    Starts the demonstration company in the terminal, creating it\n"
     "    on first use in $XDG_DATA_HOME/books-demo (or\n"
     "    ~/.local/share/books-demo). The flags are those of start.\n"
     "    --fresh        make the demonstration company anew first: its\n"
     "                   folder and all it holds are replaced, nothing\n"
     "                   else is touched; refused while another\n"
     "                   terminal has one of its files in use\n",
     kDemoFlags,
     {},
     RunDemoCommand},
    {"export",
     {},
     "usage: acct export SESSIONFILE [--journal | --csv | --beancount | "
     "--stock-csv | --parts-csv | --stock [--as-at DATE]] [--output FILE]\n",
     "    Writes the nominal ledger for other tools; the books are only\n"
     "    read, between other terminals' writes as check reads them\n"
     "    (exit status 6 when kept out).\n"
     "    --journal      (the default) a journal for hledger and ledger:\n"
     "                   the balances brought forward, then each posted\n"
     "                   line since the month end as one transaction\n"
     "    --csv          one row per posting since the month end (RFC 4180):\n"
     "                   record, account, account name, date, reference,\n"
     "                   amount (debit positive), running balance\n"
     "    --beancount    a Beancount file (bean-check reads it): every\n"
     "                   account opened under the root of its kind, the\n"
     "                   balances brought forward, each posted line\n"
     "    --stock-csv    the stock movement file, one row per movement\n"
     "    --parts-csv    the parts explosion file, one row per assembly\n"
     "                   line: assembly, component, quantity, step\n"
     "    --stock        the stock valuation, one row per item and the\n"
     "                   totals; --as-at DATE values it at a past date\n"
     "                   (DDMMYY, DD.MM.YY or YYYY-MM-DD)\n"
     "    --output FILE  write FILE (whole or not at all) instead of\n"
     "                   standard output (\"-\"); never a file of the\n"
     "                   company\n",
     kExportFlags,
     kSessionOnly,
     RunExportCommand},
    {"stock-import",
     {},
     "usage: acct stock-import SESSIONFILE MOVEMENTS.csv [--dry-run]\n",
     "    Saves the stock movements of a CSV file (RFC 4180, a header row\n"
     "    naming the columns item, kind, reference, date, quantity,\n"
     "    unit_cost, supplier, reason in any order) as one movement run,\n"
     "    checked as INMOVE checks them, its report printed. A refused\n"
     "    line refuses the file (status 1, each line named with its\n"
     "    column and why) and nothing changes. --dry-run checks the run\n"
     "    and writes its report on standard output, saving nothing.\n",
     kDryRun,
     kStockImportArguments,
     RunStockImportCommand},
    {"backup",
     {},
     "usage: acct backup SESSIONFILE [--output FILE]\n"
     "       acct backup --verify ARCHIVE\n",
     "    Backs up the whole company into one .tar.gz (default\n"
     "    FOLDER-YYYYMMDD-HHMMSS.tar.gz here) with a manifest of every\n"
     "    file's size and SHA-256, between whole updates, never into the\n"
     "    company folder. --verify checks an archive and changes nothing.\n",
     kBackupFlags,
     kBackupArguments,
     RunBackupCommand},
    {"restore",
     {},
     "usage: acct restore ARCHIVE DIR [--replace]\n",
     "    Checks the archive whole, then restores it into DIR, a new or\n"
     "    empty folder; --replace puts it in place of the company in DIR\n"
     "    when no program uses it, keeping the replaced files in a backup\n"
     "    beside DIR.\n",
     kRestoreFlags,
     kRestoreArguments,
     RunRestoreCommand},
    {"report",
     {},
     "usage: acct report SESSIONFILE --trial-balance [--csv]\n"
     "usage: acct report SESSIONFILE --reconcile STATEMENT.csv --rules RULES "
     "[--closing-balance X] [--mark]\n",
     "    Writes the nominal trial balance to standard output, the books\n"
     "    only read (between the writes of other terminals, as check\n"
     "    reads them). --csv: account, name, debit, credit (RFC 4180).\n"
     "    Status 1 when the totals do not agree (said with the first\n"
     "    account out of step), 6 when the ledger is kept busy.\n"
     "    --reconcile writes the BANK RECONCILIATION of a bank statement\n"
     "    (read by its rules, as import reads it): its closing balance\n"
     "    (the balance column's on its last line, or --closing-balance)\n"
     "    against the bank account's ledger balance on its last date, the\n"
     "    postings the bank has not shown and the lines not in the ledger.\n"
     "    Status 0 when they explain the difference, 1 when not (or the\n"
     "    statement is refused). The books are only read, unless --mark\n"
     "    records a reconciliation that agrees in BANKSEEN, so that the\n"
     "    next one starts from it (refused, marking nothing, while lines\n"
     "    of the statement are not in the ledger).\n",
     kReportFlags,
     kSessionOnly,
     RunReportCommand},
    {"import",
     {},
     "usage: acct import SESSIONFILE STATEMENT.csv --rules RULES "
     "[--dry-run]\n",
     "    Posts a bank statement (CSV) by hledger-style rules as posting\n"
     "    runs in one whole update, printing their NOMINAL POSTINGS\n"
     "    reports; lines imported before are left out. --dry-run prints\n"
     "    the runs on standard output and posts nothing. Status 1 when\n"
     "    the statement or rules are refused (nothing posted).\n",
     kImportFlags,
     kImportArguments,
     RunImportCommand},
    {"completion",
     {},
     "usage: acct completion bash\n",
     "    Writes the bash completion of acct's commands, flags and files\n"
     "    on standard output: source <(acct completion bash)\n",
     {},
     kCompletionArguments,
     RunCompletionCommand},
    {"--help",
     kHelpAliases,
     "usage: acct --help [COMMAND]\n",
     "",
     {},
     kHelpArguments,
     RunHelpCommand},
    {"--version",
     kVersionAliases,
     "usage: acct --version\n",
     "",
     {},
     {},
     RunVersionCommand},
};

}  // namespace

// The span views a static array, so it and pointers to its rows stay valid for the whole run.
std::span<const Command> CommandTable() { return kCommands; }

// Matches the whole word and its case, with no abbreviations: "exp" does not find export. The
// pointer returned is into the table, so the caller does not own it.
const Command* FindCommand(const std::string& word) {
  for (const Command& command : kCommands) {
    // `word` is a std::string, so this compares the characters and not the addresses of the two
    // texts.
    if (word == command.word) return &command;
    for (const char* alias : command.aliases)
      if (word == alias) return &command;
  }
  // RunCommandLine and RunHelpCommand both test for this null before they use the row, and each
  // words its own refusal; a new caller has to do the same.
  return nullptr;
}

}  // namespace books
