/*
 * Builds a company folder filled to the ledger's limits and posts to it through the real ledger
 * classes. Setup makes an ordinary company first; a widened chart, account file and session file
 * are then written, and only after that are the postings made, since posting starts by reading the
 * session file back. Opening balances, signs and amounts are drawn from one seeded number
 * sequence, so the order of the draws is part of the result: an extra draw anywhere changes every
 * figure after it.
 */
#include "bench/capacity_company.h"

#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "accountsproduction/chart_check.h"
#include "library/context.h"
#include "nominal/ledger_update.h"
#include "nominal/nominal_ledger.h"
#include "platform/platform.h"
#include "setup/calendar_date.h"
#include "setup/chart_of_accounts.h"
#include "setup/company_layout.h"
#include "setup/ledger_files.h"
#include "setup/new_company.h"
#include "startup/session_file.h"
#include "storage/text_file.h"

namespace books::bench {
namespace {

constexpr char kSessionDate[] = "15.03.87";

// A fixed sequence of pseudo-random numbers (64-bit LCG), the same on every
// machine, unlike the standard distributions.
class Sequence {
 public:
  std::uint64_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of a generator modulo a power of two repeat quickly (the lowest one merely
    // alternates), and callers take remainders by 2 and 7, so only the top 31 bits are given out.
    return state_ >> 33;
  }

 private:
  std::uint64_t state_ = 19870315;
};

// The standard chart, widened to the ledger's capacity by accounts of a
// category that no statement reads.
AccountChart CapacityChart() {
  AccountChart chart = StandardChart(BusinessKind::kCompany);
  // Accounts are numbered by their place in the chart, from 1. The new category's range starts
  // just after the standard accounts, and the loop adds exactly one account for each number in it.
  const int first = chart.AccountCount() + 1;
  chart.categories.push_back(
      {"XA", "CAPACITY ACCOUNTS", first, kCapacityAccounts});
  for (int n = first; n <= kCapacityAccounts; ++n)
    chart.accounts.push_back({"CAPACITY ACCOUNT " + std::to_string(n), "XA"});
  return chart;
}

std::vector<double> OpeningBalances(Sequence& sequence) {
  std::vector<double> opening;
  for (int n = 1; n <= kCapacityAccounts; ++n) {
    // From -10000.00 to 9999.99. The number is drawn even for every third account, whose balance
    // is then set to zero, so the draws always come to one an account.
    const long pence = static_cast<long>(sequence.Next() % 2000000) - 1000000;
    opening.push_back(n % 3 == 0 ? 0.0 : pence / 100.0);
  }
  return opening;
}

// Amounts up to 50 000.00 in pence, with now and then a small one, so that
// every column and the zero text are printed.
double NextAmount(Sequence& sequence) {
  const std::uint64_t pick = sequence.Next();
  // A pick of 7007 divides by 7 and gives 7 pence; one of 14000 gives 0.00.
  const long pence = pick % 7 == 0 ? static_cast<long>(pick % 1000)
                                   : static_cast<long>(pick % 5000000);
  return pence / 100.0;
}

std::string JournalAmount(double amount) {
  // Rounded, as a double such as 0.29 times 100 can fall just short of the whole penny. The sign
  // is put on separately because -5 / 100 is 0 and would lose it: -0.05 gives 5, then "05", then
  // "-0.05".
  const long pence = std::lround(amount * 100);
  const long magnitude = pence < 0 ? -pence : pence;
  std::string cents = std::to_string(magnitude % 100);
  if (cents.size() < 2) cents.insert(0, "0");
  return (pence < 0 ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

std::string JournalAccount(int n) {
  std::string digits = std::to_string(n);
  // Account 7 becomes ledger:a007. The number may have three digits at most, as the count of zeros
  // is unsigned.
  return "ledger:a" + std::string(3 - digits.size(), '0') + digits;
}

// Makes postings / 2 balanced pairs, so an odd count loses its last one. A null journal skips only
// the text; the draws and the ledger's postings stay the same.
void PostAndJournal(const std::string& session_file, long postings,
                    std::string* journal, Sequence& sequence,
                    bool as_one_update = false) {
  Outcome<SessionFile> file = ReadSessionFile(session_file);
  if (!file.ok()) throw FileFault{file.reason()};
  Platform platform;
  Context context(file.value().session, platform, "SETUP");
  NominalLedger ledger(context, kPostingProgramFiles);
  ledger.OpenAccountFile();
  ledger.OpenPostingFile();
  std::optional<LedgerUpdate> update;
  if (as_one_update) update.emplace(context, ledger, "capacity postings");
  for (long t = 0; t < postings / 2; ++t) {
    // Each pair debits one account and credits the next, so every account
    // gets postings and the balances wander both ways.
    const int debit = static_cast<int>((2 * t) % kCapacityAccounts) + 1;
    const int credit = static_cast<int>((2 * t + 1) % kCapacityAccounts) + 1;
    // Drawn in a statement of its own, because within one expression C++ leaves the order of the
    // two draws open. A negative sign swaps the debit and credit sides.
    const double sign = sequence.Next() % 2 == 0 ? 1 : -1;
    const double amount = sign * NextAmount(sequence);
    // Days run from 1 to 15 and start again, so no posting is later than the session date.
    const int day = static_cast<int>(t % 15) + 1;
    const std::string reference = "T" + std::to_string(t + 1);
    ledger.PostToAccount(debit, static_cast<float>(870300 + day), reference,
                         amount);
    ledger.PostToAccount(credit, static_cast<float>(870300 + day), reference,
                         -amount);
    if (journal == nullptr) continue;
    *journal += "1987-03-" + std::string(day < 10 ? "0" : "") +
                std::to_string(day) + " " + reference + "\n    " +
                JournalAccount(debit) + "  " + JournalAmount(amount) +
                "\n    " + JournalAccount(credit) + "  " +
                JournalAmount(-amount) + "\n\n";
  }
  // Committed while the ledger's files are still open.
  if (update) update->Commit();
  platform.files.CloseAll();
}

}  // namespace

long ChainPostings() {
  const long room = kMonthEndPostings - MostChainPostings(kCapacityAccounts);
  // Rounded down to an even number, since postings are made in pairs.
  return room - room % 2;
}

CapacityCompany CapacityCompanyIn(const std::string& folder) {
  CapacityCompany company;
  company.folder = folder;
  company.session_file = folder + "/" + kSessionFileName;
  company.printer_file = folder + "/" + kPrinterFileName;
  company.journal_file = folder + "/postings.journal";
  company.account_file = folder + "/" + kAccountFileName;
  company.posting_file = folder + "/" + kPostingFileName;
  return company;
}

CapacityCompany CreateCapacityCompany(const std::string& folder,
                                      long postings) {
  CompanyOptions options;
  options.company_name = "CAPACITY TRADING LTD";
  const SetupOutcome outcome =
      CreateCompany(folder, options, CalendarDate{1987, 3, 15});
  if (outcome.status != 0) throw FileFault{outcome.message};
  const CapacityCompany company = CapacityCompanyIn(folder);

  Sequence sequence;
  const AccountChart chart = CapacityChart();
  WriteTextFile(folder + "/" + kChartFileName, CategoryFileText(chart));
  WriteTextFile(company.account_file,
                AccountFileImage(chart, OpeningBalances(sequence)));
  WriteTextFile(company.session_file,
                SessionFileText(options, kCapacityAccounts, kSessionDate) +
                    "session_date = " + kSessionDate + "\n");
  std::string journal;
  // The journal gets the postings alone, without the opening balances.
  PostAndJournal(company.session_file, postings, &journal, sequence);
  WriteTextFile(company.journal_file, journal);
  return company;
}

CapacityCompany CreateOneLongAccountCompany(const std::string& folder,
                                            long postings) {
  // Zero postings still give the full chart, the opening balances and an empty journal file, which
  // the postings below are not added to.
  const CapacityCompany company = CreateCapacityCompany(folder, 0);
  const Outcome<SessionFile> file = ReadSessionFile(company.session_file);
  if (!file.ok()) throw FileFault{file.reason()};
  SessionContext session = file.value().session;
  Platform platform;
  Context context(session, platform, "SETUP");
  NominalLedger ledger(context, kPostingProgramFiles);
  ledger.OpenAccountFile();
  ledger.OpenPostingFile();
  for (long i = 0; i < postings; ++i)
    ledger.PostToAccount(1, 870301, "REF" + std::to_string(i % 1000),
                         i % 2 == 0 ? 10 : -10);
  platform.files.CloseAll();
  return company;
}

void PostAsCapacity(const CapacityCompany& company, long postings) {
  // A new sequence starts again from the seed, so these amounts differ from the company's first
  // postings, which were drawn after the opening balances.
  Sequence sequence;
  PostAndJournal(company.session_file, postings, nullptr, sequence);
}

void PostAsCapacityRun(const CapacityCompany& company, long postings) {
  Sequence sequence;
  PostAndJournal(company.session_file, postings, nullptr, sequence, true);
}

std::string MonthEndKeys() { return "Y\rY\rE\rE\r"; }

std::string DraftChainKeys() { return "YD\r010486\rE\rE\rE\rE\r"; }

}  // namespace books::bench
