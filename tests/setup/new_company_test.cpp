// `acct new`: the files of a new company, and the programs starting on them.
#include "setup/new_company.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "library/record_view.h"
#include "nominal/nominal_ledger.h"
#include "setup/unit_names.h"
#include "startup/session_file.h"
#include "stock/stock_settings.h"
#include "storage/file_table.h"
#include "storage/text_file.h"
#include "tests/setup/setup_fixture.h"

namespace books::testing {
namespace {

// One kind of company to create. The label names it in SCOPED_TRACE, so that a failure inside a
// loop tells which company it belongs to.
struct Variant {
  const char* label;
  CompanyOptions options;
};

// The two flags given to Options are products, then demo. Each variant differs from the plain
// company in one respect, so a failure under one label alone points at that option.
std::vector<Variant> Variants() {
  return {
      {"company", Options(BusinessKind::kCompany, false, false)},
      {"partnership", Options(BusinessKind::kPartnership, false, false)},
      {"products", Options(BusinessKind::kCompany, true, false)},
      {"demo", Options(BusinessKind::kCompany, false, true)},
  };
}

// Checks each new company from two sides: through the readers the programs use (session file,
// category file) and at fixed offsets in the raw records. An ASSERT leaves the whole test, so
// later variants are not tried after one fails.
TEST(NewCompanyTest, WritesEveryFileInItsFormat) {
  for (const Variant& variant : Variants()) {
    SCOPED_TRACE(variant.label);
    CompanyFixture company(variant.options);
    ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
    auto file = ReadSessionFile(company.File(kSessionFileName));
    ASSERT_TRUE(file.ok()) << file.reason();
    const SessionContext& s = file.value().session;
    EXPECT_EQ(s.company_name, variant.options.company_name);
    // The stored paths end in a slash, which is part of the expected value.
    EXPECT_EQ(s.nominal_path, company.Folder() + "/");
    EXPECT_EQ(s.stock_path, company.Folder() + "/");
    EXPECT_EQ(s.units_path, company.Folder() + "/");
    EXPECT_EQ(s.ledger_path, company.Folder() + "/");
    EXPECT_EQ(file.value().settings.printer, company.File(kPrinterFileName));
    EXPECT_EQ(s.printer_new_page, "\f");
    EXPECT_EQ(s.printer_wide_on, "");
    EXPECT_EQ(s.printer_wide_off, "");
    // An empty value above does not prove that its line was written, so the raw text is searched
    // too. The newline before the name ties it to the start of a line, so a commented-out line
    // does not count.
    for (const char* field :
         {"\nprinter_new_page = ", "\nprinter_wide_on = ",
          "\nprinter_wide_off = ", "\ninstallation_options = "})
      EXPECT_NE(ReadBytes(company.File(kSessionFileName)).find(field),
                std::string::npos)
          << field;
    // Option 5 is N for product wording and Y for stock wording; option 24 is Y for a partnership
    // alone.
    EXPECT_EQ(InstallationOption(s, 5), variant.options.products ? "N" : "Y");
    EXPECT_EQ(InstallationOption(s, 24),
              variant.options.kind == BusinessKind::kPartnership ? "Y" : "N");
    EXPECT_EQ(s.installation_options.size(), 49u);
    for (const std::string& program : ProgramNames())
      EXPECT_TRUE(FileExists(file.value().settings.program_directory + "/" +
                             program + ".EXE"))
          << program;
    // The nominal reader takes the category file as written.
    Platform platform;
    // The reader gets a copy, because s is a const reference into the parsed file and has to keep
    // the values as read.
    SessionContext session = s;
    Context context(session, platform, "TEST");
    NominalLedger ledger(context, kPostingProgramFiles);
    ASSERT_TRUE(ledger.LoadCategories().ok());
    const AccountChart chart = StandardChart(variant.options.kind);
    // The counts are asserted before the loops, which index both sides by the chart's sizes.
    ASSERT_EQ(s.account_count, chart.AccountCount());
    ASSERT_EQ(ledger.Categories().categories().size(), chart.categories.size());
    for (std::size_t i = 0; i < chart.categories.size(); ++i) {
      EXPECT_EQ(ledger.Categories().categories()[i].code,
                chart.categories[i].code);
      EXPECT_EQ(ledger.Categories().categories()[i].first_account,
                chart.categories[i].first_account);
      EXPECT_EQ(ledger.Categories().categories()[i].last_account,
                chart.categories[i].last_account);
    }
    // Accounts are numbered from 1 and the vectors from 0, so account 1 is at index 0. Each
    // account must carry the category code the chart gives it.
    for (int a = 1; a <= chart.AccountCount(); ++a)
      EXPECT_EQ(ledger.Categories().account_category()[a - 1],
                chart.accounts[a - 1].code);

    const StoredLedger stored = ReadLedger(company.Folder());
    ASSERT_EQ(static_cast<int>(stored.accounts.size()), chart.AccountCount());
    for (int a = 1; a <= chart.AccountCount(); ++a) {
      const StoredAccount& account = stored.accounts[a - 1];
      std::string name = chart.accounts[a - 1].name;
      // Names are stored in 30 characters: a 4-letter name gains 26 spaces, and resize would cut a
      // longer name to its first 30.
      name.resize(30, ' ');
      EXPECT_EQ(account.name, name);
      EXPECT_EQ(account.rate, chart.accounts[a - 1].rate);
      EXPECT_EQ(account.spare, std::string(10, ' '));
      // Zero balances and empty posting chains are required of the ordinary companies; the
      // demonstration company is exempt.
      if (!variant.options.demo) {
        EXPECT_EQ(account.balance, 0);
        EXPECT_EQ(account.first_posting, 0);
      }
    }
    if (!variant.options.demo) {
      // With no postings the last record number is 1, not 0.
      EXPECT_EQ(stored.last_record, 1);
      EXPECT_TRUE(stored.postings.empty());
    }

    const std::string units = ReadBytes(company.File("UNITS"));
    // Counting newlines shows 30 unit lines, the last one ended as well. Lines end in CR LF, so
    // the first six bytes are EACH and its line end.
    EXPECT_EQ(std::count(units.begin(), units.end(), '\n'), 30);
    EXPECT_EQ(units.substr(0, 6), "EACH\r\n");
    EXPECT_NE(units.find("UNUSED\r\n"), std::string::npos);

    auto stock = Records(company.File("STOCK"), 128);
    // The least possible file has four records: control, category codes, category sizes and one
    // category title. Asserting this first makes the fixed indexes below valid.
    ASSERT_GE(stock.size(), 4u);
    // The length must be a whole number of 128-byte records, so the last one is not cut short.
    EXPECT_EQ(ReadBytes(company.File("STOCK")).size() % 128, 0u);
    RecordView control(stock[0]);
    const int categories = control.Int16(16);
    ASSERT_GE(categories, 1);
    // Codes and sizes take two bytes a category, so 48 categories use 96 bytes of their 128-byte
    // records.
    ASSERT_LE(categories, 48);
    // Index of the next category's title record, starting after the three header records. A
    // category's size counts its title, so sizes of 5 and 4 put the titles at records 3 and 8 and
    // end the file at 12 records.
    std::size_t records = 3;
    RecordView sizes(stock[2]);
    RecordView codes(stock[1]);
    for (int i = 0; i < categories; ++i) {
      EXPECT_GE(codes.Text(2 * i, 1)[0], 'A');
      // A size of 2 is the title and one further record; a category with a title alone fails.
      EXPECT_GE(sizes.Int16(2 * i), 2);
      RecordView title(stock[records]);
      EXPECT_NE(title.Text(0, 6), "UNUSED") << "category " << i + 1;
      records += static_cast<std::size_t>(sizes.Int16(2 * i));
    }
    // The sizes must account for the whole file, with no record left over or lacking.
    EXPECT_EQ(stock.size(), records);

    auto ptran = Records(company.File("PTRAN"), 32);
    ASSERT_EQ(ptran.size(), 1u);
    // The single PTRAN record holds the number of suppliers in its first two bytes, and SUPPNA
    // must have at least that many records.
    const int suppliers = RecordView(ptran[0]).Int16(0);
    auto suppna = Records(company.File("SUPPNA"), 128);
    ASSERT_GE(static_cast<int>(suppna.size()), suppliers);
    // The comparison works both ways: with 3 suppliers, records 1 to 3 must not begin with UNUSED,
    // and record 4 and those after it must.
    for (int code = 1; code <= static_cast<int>(suppna.size()); ++code)
      EXPECT_EQ(RecordView(suppna[code - 1]).Text(0, 6) == "UNUSED",
                code > suppliers)
          << "supplier " << code;
    // Nothing of the staging is left behind.
    for (const auto& [name, bytes] : FolderContent(company.Folder()))
      EXPECT_EQ(name.find(".acct-new"), std::string::npos) << name;
  }
}

// Each program started on its own reaches its first screen, not a refusal.
TEST(NewCompanyTest, EveryProgramStartsOnTheNewFiles) {
  struct Start {
    const char* program;
    const char* title;  // for stock wording; product wording below
  };
  // These titles are searched for anywhere on the screen, so their row and column are not tested.
  const Start starts[] = {
      {"INMAIN", "STOCK CONTROL MAIN MENU"},
      {"INITEM", "Amend or Print Stock File"},
      {"INUNITS", "UNIT TABLE AMEND/PRINT"},
      {"LGPOST", "POST NOMINAL TRANSACTIONS"},
      {"LGMONTH", "NOMINAL MONTH END"},
      {"LGACCPRD", "ACCOUNTS PRODUCTION"},
  };
  for (const Variant& variant : Variants()) {
    CompanyFixture company(variant.options);
    ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
    for (const Start& start : starts) {
      SCOPED_TRACE(std::string(variant.label) + " " + start.program);
      // Each program gets its own harness, but all of them run on the same company folder.
      auto h = company.MakeHarness();
      // With no keys to read, the run stops at the first prompt, which leaves the first screen to
      // look at. Running out of keys is therefore the expected status.
      const SessionResult result = h->Run(start.program, "");
      const std::string screen = h->ScreenText();
      if (screen.find("is not available yet") != std::string::npos) {
        // A non-fatal failure, so that the remaining programs are still tried; the checks below
        // would only repeat it.
        ADD_FAILURE() << start.program << " is not built yet";
        continue;
      }
      EXPECT_EQ(result.status, kExitKeysExhausted) << result.message;
      EXPECT_EQ(screen.find("return to the menu"), std::string::npos) << screen;
      std::string title = start.title;
      // Of the titles in the table, this is the one that changes with product wording.
      if (variant.options.products && title == "Amend or Print Stock File")
        title = "Amend or Print Product File";
      EXPECT_NE(screen.find(title), std::string::npos) << screen;
      // Starting the program logs one transfer itself. A second would mean that it had handed over
      // to another program.
      EXPECT_EQ(h->LogEvents("transfer").size(), 1u);
    }
  }
}

// The stock-ledger lines `acct new` writes commented out name accounts of
// the company's own chart: turned on, INMOVE starts on them, and a receipt
// in the demonstration company moves its value from the purchases of goods
// to the stock account.
TEST(NewCompanyTest, TheStockLedgerLinesTurnedOnJoinStockToTheChart) {
  for (const Variant& variant : Variants()) {
    SCOPED_TRACE(variant.label);
    CompanyFixture company(variant.options);
    ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
    std::string text = ReadBytes(company.File(kSessionFileName));
    // Before the edit no active line may begin with stock_ledger; the commented ones have "# "
    // between the newline and the name.
    EXPECT_EQ(text.find("\nstock_ledger"), std::string::npos)
        << "a new company keeps its stock apart";
    for (const char* name :
         {"stock_ledger", "stock_account", "stock_received_account",
          "stock_cost_of_sales_account", "stock_difference_account"}) {
      // The position is that of the newline, so erasing two characters from at + 1 removes "# "
      // and leaves the setting at the start of its line. The search is repeated for each name
      // because every erase shifts the text after it.
      const std::size_t at = text.find("\n# " + std::string(name) + " = ");
      ASSERT_NE(at, std::string::npos) << "acct new wrote no line " << name;
      text.erase(at + 1, 2);
    }
    // The edited file has to be in place before the harness is made, since the settings are then
    // taken from the harness's session.
    WriteBytes(company.File(kSessionFileName), text);
    auto h = company.MakeHarness();
    const Outcome<StockSettings> settings = StockSettingsOf(h->session);
    ASSERT_TRUE(settings.ok()) << settings.reason();
    ASSERT_TRUE(settings.value().joined_to_ledger);
    const StockLedgerAccounts& accounts = settings.value().accounts;
    const AccountChart chart = StandardChart(variant.options.kind);
    auto name_of = [&](int account) {
      return chart.accounts[static_cast<std::size_t>(account - 1)].name;
    };
    EXPECT_EQ(name_of(accounts.stock), "STOCK - GOODS FOR RESALE");
    for (int contra :
         {accounts.received, accounts.cost_of_sales, accounts.difference})
      EXPECT_EQ(name_of(contra), "PURCHASES - GOODS FOR RESALE");

    const StoredLedger before = ReadLedger(company.Folder());
    // In the demonstration company the keys receive ten of A2 at 2.40 and then leave. The other
    // variants just leave with E. Both ways end in INMAIN, where the keys run out, hence the two
    // transfers expected.
    const SessionResult run = h->Run(
        "INMOVE",
        variant.options.demo ? "A2\rR\rG99\r\r10\r2.40\r\rE\rE\r" : "E\r");
    EXPECT_EQ(run.status, kExitKeysExhausted) << h->ScreenText();
    EXPECT_EQ(h->LogEvents("transfer"),
              (std::vector<std::string>{"transfer INMOVE", "transfer INMAIN"}))
        << h->ScreenText();
    const StoredLedger after = ReadLedger(company.Folder());
    // Takes the change in balance rather than the balance, so whatever the account held before the
    // run drops out.
    auto moved = [&](int account) {
      const std::size_t at = static_cast<std::size_t>(account - 1);
      return after.accounts[at].balance - before.accounts[at].balance;
    };
    // Ten of A2 at its standard cost of 1.85: what was paid above it stays
    // in the purchases, as the price variance.
    const double value = variant.options.demo ? 18.50 : 0;
    // The receipt costs 10 x 2.40 = 24.00, but 10 x 1.85 = 18.50 moves, so 5.50 is the variance.
    // The two changes are equal and opposite, which keeps the ledger in balance; without a receipt
    // both are 0.
    EXPECT_NEAR(moved(accounts.stock), value, 1e-9);
    EXPECT_NEAR(moved(accounts.received), -value, 1e-9);
  }
}

TEST(NewCompanyTest, RefusesAFolderThatHoldsACompany) {
  const CompanyOptions options = Options(BusinessKind::kCompany, false, false);
  CompanyFixture company(options);
  ASSERT_EQ(company.Outcome().status, 0);
  // Names and contents are both kept, so a rewritten file would show up as well as an added one.
  const auto before = FolderContent(company.Folder());
  SetupOutcome again = CreateCompany(company.Folder(), options, kSetupDay);
  EXPECT_EQ(again.status, 2);
  EXPECT_NE(again.message.find("already holds a company"), std::string::npos)
      << again.message;
  EXPECT_EQ(FolderContent(company.Folder()), before);

  // Any one of the files is enough, and nothing else is written.
  for (const std::string& name : CompanyFileNames()) {
    SCOPED_TRACE(name);
    TempDir dir;
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // CreateCompany looks at the folder.
    std::ofstream(dir.File(name)) << "mine";
    SetupOutcome outcome = CreateCompany(dir.Path(), options, kSetupDay);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.message.find(name + " exists"), std::string::npos)
        << outcome.message;
    // Only the session file makes it a company; anything else is a file
    // in the way.
    EXPECT_NE(outcome.message.find(name == kSessionFileName
                                       ? "already holds a company"
                                       : "is in the way"),
              std::string::npos)
        << outcome.message;
    auto content = FolderContent(dir.Path());
    // The one file put there must still be alone and unchanged: a refusal neither adds files nor
    // overwrites the one in the way.
    ASSERT_EQ(content.size(), 1u);
    EXPECT_EQ(content[0].second, "mine");
  }
}

TEST(NewCompanyTest, BadFoldersAreClearErrors) {
  const CompanyOptions options = Options(BusinessKind::kCompany, false, false);
  TempDir dir;
  std::ofstream(dir.File("plain")) << "x";
  struct Case {
    std::string folder;
    std::string error;
  } cases[] = {
      {dir.File("missing/company"),
       "cannot create the folder " + dir.File("missing/company") +
           ": the folder " + dir.File("missing") + " does not exist"},
      {dir.File("plain"), "exists and is not a folder"},
      {dir.File("plain/company"), "cannot create the folder " +
                                      dir.File("plain/company") + ": " +
                                      dir.File("plain") + " is not a folder"},
      {dir.File("plain/deeper/company"),
       "a part of " + dir.File("plain/deeper") + " is not a folder"},
      {"", "the folder name is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    SetupOutcome outcome = CreateCompany(c.folder, options, kSetupDay);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_NE(outcome.message.find(c.error), std::string::npos)
        << outcome.message;
  }
  // A missing parent is reported and not created.
  EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));

  CompanyOptions unnamed = options;
  // A tab in the company name is refused before the folder is made, as the next check shows.
  unnamed.company_name = "BAD\tNAME";
  EXPECT_EQ(CreateCompany(dir.File("named"), unnamed, kSetupDay).status, 2);
  EXPECT_FALSE(std::filesystem::exists(dir.File("named")));
}

TEST(NewCompanyTest, UnwritableFolderLeavesNothing) {
  // Root is not held back by the permission bits, so the failure tested here would not occur.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  TempDir dir;
  const std::string folder = dir.File("locked");
  // Mode 0555 lets the folder be listed but not written, so its content can still be read below.
  ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
  SetupOutcome outcome = CreateCompany(
      folder, Options(BusinessKind::kCompany, false, true), kSetupDay);
  EXPECT_EQ(outcome.status, 2);
  EXPECT_NE(outcome.message.find("cannot write in the folder"),
            std::string::npos)
      << outcome.message;
  EXPECT_TRUE(FolderContent(folder).empty());
  ::chmod(folder.c_str(), 0755);
}

// A write that fails half-way (the file size limit stands in for a full
// disk) leaves the folder as it was.
TEST(NewCompanyTest, AFailedWriteLeavesNothing) {
  TempDir dir;
  const std::string folder = dir.File("company");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  std::ofstream(folder + "/notes.txt") << "kept";
  struct rlimit saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the oversized write fail with an error
  // that CreateCompany can report.
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  // The hard limit stays as it was, so the soft one can be raised again without privileges.
  struct rlimit small = saved;
  small.rlim_cur = 20000;  // the stock file is larger
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for the whole process, so both outcomes are collected first and checked after
  // it is lifted.
  SetupOutcome outcome = CreateCompany(
      folder, Options(BusinessKind::kCompany, false, false), kSetupDay);
  // A folder the run made itself goes again.
  SetupOutcome fresh =
      CreateCompany(dir.File("fresh"),
                    Options(BusinessKind::kCompany, false, true), kSetupDay);
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The signal's handling is restored after the limit, so no write can meet the small limit with
  // the default action in force.
  std::signal(SIGXFSZ, previous);
  // Status 5 marks a write that failed part-way, as against 2 for a folder or name refused at the
  // start.
  EXPECT_EQ(outcome.status, 5);
  EXPECT_NE(outcome.message.find("nothing was changed"), std::string::npos)
      << outcome.message;
  EXPECT_EQ(fresh.status, 5);
  EXPECT_FALSE(std::filesystem::exists(dir.File("fresh")));
  auto content = FolderContent(folder);
  // The folder existed before the run, so it stays with its earlier file, and no staged or
  // finished company file remains beside it.
  ASSERT_EQ(content.size(), 1u);
  EXPECT_EQ(content[0].first, "notes.txt");
}

}  // namespace
}  // namespace books::testing
