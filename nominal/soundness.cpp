/*
 * Proves that the accounts and postings of a ledger image agree, and returns what does not agree
 * as findings with a severity. One checker serves postings already decoded and postings still in
 * their stored bytes. It looks at the account records first, then at the size of the posting file,
 * then follows each account's chain of postings, and last looks for what the chains left over. The
 * chain walks fill a shared table of record owners and a grand total, which mean something only
 * when no damage cut a walk short. The chart's account ranges are judged separately.
 */
#include "nominal/soundness.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "library/entry_checks.h"
#include "library/numeric_text.h"
#include "nominal/record_codec.h"

namespace books {

namespace {

// Amounts are kept in pence; anything below half a penny is rounding.
constexpr double kTolerance = 0.005;

// Exactly half a penny or more counts as different: 10.00 and 10.004 agree, 10.00 and 10.01 do
// not. A NaN on either side gives false, so amounts have to pass IsMoney before this comparison
// can be relied on.
bool Differ(double a, double b) { return std::fabs(a - b) >= kTolerance; }

std::string Money(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// For values that may be far beyond money: ten significant digits keep the text short even for
// 1e300, which "%.2f" would write out in hundreds of digits.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

// Whether a stored amount is one of money: the test every posting's
// amounts pass at every program start, before any words are made.
bool IsMoney(double amount) {
  return std::fabs(amount) <= kLargestAmount;  // false for NaN too
}

// Whether a stored date number is a real day YYMMDD. Every posting's date
// is judged at every program start: a real day is told by arithmetic, by
// the rule EnterDate keeps (February has 29 days in a year divisible by
// 4), and only a date that is not one is spelt.
bool IsDayNumber(float date_number) {
  // A float holds every whole number up to 16777216 exactly, so no date number in range is changed
  // by being stored as one.
  const double number = date_number;
  // Written as a negated range so that NaN, for which every comparison is false, is turned away
  // before the cast to long, which would be undefined for it.
  if (!(number >= 0 && number <= 991231) || number != std::floor(number))
    return false;
  const long n = static_cast<long>(number);
  const long year = n / 10000;
  const long month = n / 100 % 100;
  const long day = n % 100;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30,
                                  31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes kDays. 240229 gives year 24, month 2, day 29 and passes,
  // since 24 is divisible by 4; 230229 fails at 28 days. 0 fails because its month is 0.
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= kDays[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
}

std::string AccountWhere(int n) { return "account " + std::to_string(n); }
std::string RecordWhere(long r) { return "record " + std::to_string(r); }

// Postings decoded already, record r at [r - 1].
class DecodedPostings {
 public:
  // Only a reference is kept, so the vector must outlive this object and its copies.
  explicit DecodedPostings(const std::vector<Posting>& postings)
      : postings_(postings) {}
  long Size() const { return static_cast<long>(postings_.size()); }
  const Posting& At(long r) const {
    return postings_[static_cast<std::size_t>(r - 1)];
  }

 private:
  const std::vector<Posting>& postings_;
};

// Postings as stored: the fields the chains need, decoded where they lie.
class StoredPostings {
 public:
  explicit StoredPostings(std::string_view records) : records_(records) {}
  // The division rounds down, so a part record at the end is not counted and At is never asked for
  // it.
  long Size() const {
    return static_cast<long>(records_.size() / kPostingRecordLength);
  }
  // Decodes anew on each call and returns the fields by value; the caller must keep r within 1 to
  // Size(), as nothing is tested here.
  PostingLinks At(long r) const {
    return DecodePostingLinks(reinterpret_cast<const std::uint8_t*>(
        records_.data() + (r - 1) * kPostingRecordLength));
  }

 private:
  std::string_view records_;
};

// Works with either kind of postings: it needs Size(), and an At(r) whose result has the amount,
// running balance, date and both links. Run is meant for one call on a fresh object, because the
// findings, owners and total build up in the members.
template <typename Postings>
class LedgerChecker {
 public:
  LedgerChecker(const LedgerImage& image, Postings postings)
      : image_(image), postings_(postings) {}

  // The order matters: CheckAccountAmounts fills amounts_damaged_ and CheckPostingFile sets
  // last_record_ and owners_, all of which CheckAccount reads.
  std::vector<Finding> Run() {
    CheckAccountFile();
    CheckBeyondTheCount();
    CheckAccountAmounts();
    if (!CheckPostingFile()) return findings_;
    for (int n = 1; n <= HeldAccounts(); ++n) CheckAccount(n);
    // A walk that stopped early leaves the rest of its records without an owner and its sum out of
    // total_. Reporting orphans or an unbalanced total then would only repeat the same damage in a
    // misleading form.
    if (!chain_damage_) {
      CheckOrphans();
      if (Differ(total_, 0))
        Add(Severity::kMismatch, image_.posting_path, "",
            "the postings since the month end add up to " + Money(total_) +
                ", not to 0 (debits and credits differ)");
    }
    return findings_;
  }

 private:
  void Add(Severity severity, const std::string& file, const std::string& where,
           const std::string& problem) {
    findings_.push_back(Finding{severity, file, where, problem});
  }
  // For damage reported against an account. It also sets chain_damage_, which makes Run leave out
  // the orphan and total checks; damage added through Add alone does not.
  void Damage(int n, const std::string& problem) {
    chain_damage_ = true;
    Add(Severity::kDamage, image_.account_path, AccountWhere(n), problem);
  }

  // The accounts that are both expected and present, so that n - 1 is a valid index for every n up
  // to this number.
  int HeldAccounts() const {
    return std::min(image_.account_count,
                    static_cast<int>(image_.accounts.size()));
  }
  long HeldPostings() const { return postings_.Size(); }

  void CheckAccountFile() {
    const long held = static_cast<long>(image_.accounts.size());
    if (held < image_.account_count)
      Add(Severity::kDamage, image_.account_path, "",
          "it holds " + Counted(held, "account") + "; " +
              std::to_string(image_.account_count) + " are expected");
    if (image_.account_bytes % kAccountRecordLength != 0)
      Add(Severity::kMismatch, image_.account_path, "",
          "it ends in a part record of " +
              Counted(image_.account_bytes % kAccountRecordLength, "byte"));
  }

  // Accounts kept in the file beyond account_count are out of every
  // program's sight; one with postings or a balance would lose them at the
  // next month end, which empties the posting file. The first is named.
  void CheckBeyondTheCount() {
    const int held = static_cast<int>(image_.accounts.size());
    int first = 0;
    int more = 0;
    // With a count of 200 and 203 accounts held, 201 to 203 are looked at. If 201 and 203 are in
    // use, 201 is named, `more` becomes 1 and the count proposed is 203.
    for (int n = std::max(image_.account_count, 0) + 1; n <= held; ++n) {
      const Account& a = image_.accounts[static_cast<std::size_t>(n - 1)];
      if (a.first_posting == 0 && a.last_posting == 0 &&
          !Differ(a.balance, 0) && !Differ(a.brought_forward, 0))
        continue;
      if (first == 0)
        first = n;
      else
        ++more;
    }
    if (first == 0) return;
    const Account& a = image_.accounts[static_cast<std::size_t>(first - 1)];
    Damage(first, std::string(a.first_posting != 0 || a.last_posting != 0
                                  ? "it has postings"
                                  : "it has a balance") +
                      " but lies beyond the account count " +
                      std::to_string(image_.account_count) +
                      ", so no program reads it" +
                      (more == 0 ? std::string()
                                 : " (and " + Counted(more, "account") +
                                       " after it as well)") +
                      "; give account_count in the session file as " +
                      std::to_string(held));
  }

  // Balances beyond money, whether or not the account has postings.
  void CheckAccountAmounts() {
    // Sized even when nothing is wrong, as CheckAccount looks up every held account in it.
    amounts_damaged_.assign(static_cast<std::size_t>(HeldAccounts()), false);
    for (int n = 1; n <= HeldAccounts(); ++n) {
      const Account& a = image_.accounts[static_cast<std::size_t>(n - 1)];
      for (const auto& [what, amount] :
           {std::pair{"balance", a.balance},
            std::pair{"brought-forward balance", a.brought_forward}}) {
        const std::string problem = AmountProblem(amount);
        if (problem.empty()) continue;
        Damage(n, std::string("its ") + what + " " + problem);
        amounts_damaged_[static_cast<std::size_t>(n - 1)] = true;
        // One finding for each account is enough: either bad amount already keeps its chain from
        // being walked.
        break;
      }
    }
  }

  // The first account with postings, or 0.
  int FirstAccountWithPostings() const {
    for (int n = 1; n <= HeldAccounts(); ++n) {
      const Account& a = image_.accounts[static_cast<std::size_t>(n - 1)];
      if (a.first_posting != 0 || a.last_posting != 0) return n;
    }
    return 0;
  }

  // False when the chains cannot be followed at all.
  bool CheckPostingFile() {
    const std::string& path = image_.posting_path;
    // Less than one whole record means there is no control record to read. That is accepted when
    // no account points to a posting; either way there is nothing to walk, hence false.
    if (image_.posting_bytes < kPostingRecordLength) {
      const int with_postings = FirstAccountWithPostings();
      if (with_postings != 0)
        Add(Severity::kDamage, path, "",
            std::string(image_.posting_file_exists
                            ? "it holds no control record"
                            : "it is missing") +
                ", but " + AccountWhere(with_postings) + " has postings in it");
      return false;
    }
    last_record_ = image_.control.last_record;
    // The file's size is capped at the highest record number allowed, so a longer file does not
    // widen the range of valid records.
    const long held = std::min<long>(
        image_.posting_bytes / kPostingRecordLength, kMaxPostingRecord);
    if (last_record_ < 1 || last_record_ > held) {
      Add(Severity::kDamage, path, "control record",
          "the last record in use is given as " + std::to_string(last_record_) +
              ", but the file holds " + Counted(held, "record"));
      // The chains can still be followed through the records there are.
      last_record_ = std::max<long>(1, std::min(last_record_, held));
      chain_damage_ = true;
    }
    if (image_.posting_bytes % kPostingRecordLength != 0)
      Add(Severity::kMismatch, path, "",
          "it ends in a part record of " +
              Counted(image_.posting_bytes % kPostingRecordLength, "byte"));
    // One element more than last_record_, so that a record number is its own index; elements 0 and
    // 1 stay unused.
    owners_.assign(static_cast<std::size_t>(last_record_) + 1, 0);
    // The range above comes from the byte count in the image, while At reads the postings
    // supplied. This makes sure that every record up to last_record_ is really there to be read.
    return HeldPostings() >= last_record_;
  }

  void CheckAccount(int n) {
    const Account& account = image_.accounts[static_cast<std::size_t>(n - 1)];
    if (amounts_damaged_[static_cast<std::size_t>(n - 1)]) return;
    // Once this is empty, both ends are 0 or both lie in the records in use, so testing
    // first_posting alone tells an account without postings.
    const std::string ends =
        ChainEndProblem(account, static_cast<int>(last_record_));
    if (!ends.empty()) {
      Damage(n, ends);
      return;
    }
    if (account.first_posting == 0) {
      if (Differ(account.balance, account.brought_forward))
        Add(Severity::kMismatch, image_.account_path, AccountWhere(n),
            "it has no postings, but its balance " + Money(account.balance) +
                " differs from its brought-forward balance " +
                Money(account.brought_forward));
      return;
    }
    WalkChain(n, account);
  }

  // decltype(auto) passes on a reference from decoded postings and a value from stored ones. The
  // const auto& in WalkChain takes either without a copy of the former or a dangling reference to
  // the latter.
  decltype(auto) At(long r) const { return postings_.At(r); }

  // Follows next_posting from the first record, adding up as it goes: 100.00 brought forward with
  // postings of 20.00 and -5.00 must show running balances of 120.00 and 115.00, and a balance of
  // 115.00. Each record can be claimed once only, so the walk ends even when the links form a
  // loop. Damage ends it at once; a mismatch is noted and the walk goes on.
  void WalkChain(int n, const Account& account) {
    long r = account.first_posting;
    long previous = 0;
    double running = account.brought_forward;
    double sum = 0;
    for (;;) {
      // Must come before owners_ and At are indexed with r, which was read from the file.
      if (r < 2 || r > last_record_) {
        Damage(n, "its chain goes on from record " + std::to_string(previous) +
                      " to record " + std::to_string(r) +
                      ", outside the records in use (2 to " +
                      std::to_string(last_record_) + ")");
        return;
      }
      const int owner = owners_[static_cast<std::size_t>(r)];
      if (owner != 0) {
        Damage(n, owner == n
                      ? "its chain comes back to record " + std::to_string(r) +
                            " (a loop)"
                      : "its chain runs into record " + std::to_string(r) +
                            " of " + AccountWhere(owner));
        return;
      }
      // Claimed before its contents are judged, so that a later chain running into this record is
      // told whose it is.
      owners_[static_cast<std::size_t>(r)] = n;
      const auto& posting = At(r);
      if (!PostingAmountsSound(n, r, posting.amount, posting.running_balance))
        return;
      // Postings come in runs of one date: a date found sound is not
      // worked out again for the next.
      if (posting.date != sound_date_) {
        if (IsDayNumber(posting.date))
          sound_date_ = posting.date;
        else
          Add(Severity::kMismatch, image_.posting_path, RecordWhere(r),
              "the date of this posting of " + AccountWhere(n) + " " +
                  DateProblem(posting.date));
      }
      // For the first record `previous` is still 0, so its back link must be 0.
      if (posting.previous_posting != previous) {
        Damage(n, RecordWhere(r) + " of its chain links back to record " +
                      std::to_string(posting.previous_posting) +
                      ", not to record " + std::to_string(previous));
        return;
      }
      if (Differ(posting.running_balance, running + posting.amount))
        Add(Severity::kMismatch, image_.posting_path, RecordWhere(r),
            "the running balance " + Money(posting.running_balance) + " of " +
                AccountWhere(n) + " is not " + Money(running + posting.amount) +
                " (" + Money(running) + " before it and " +
                Money(posting.amount) + " posted)");
      // Goes on from the stored balance, not the computed one, so one slip is reported once. With
      // 100.00 brought forward, postings of 20.00 and 5.00 and stored balances of 121.00 and
      // 126.00, only the first record is reported here; the test against the sum below still finds
      // 126.00 against 125.00.
      running = posting.running_balance;
      sum += posting.amount;
      if (posting.next_posting == 0) break;
      previous = r;
      r = posting.next_posting;
    }
    if (r != account.last_posting) {
      Damage(n, "its chain ends at record " + std::to_string(r) +
                    ", not at its last posting " +
                    std::to_string(account.last_posting));
      return;
    }
    // Reached only by a chain followed whole to its proper end, so total_ never holds part of an
    // account.
    total_ += sum;
    if (Differ(account.balance, running))
      Add(Severity::kMismatch, image_.account_path, AccountWhere(n),
          "its balance " + Money(account.balance) +
              " is not the running balance " + Money(running) +
              " of its last posting " + std::to_string(r));
    if (Differ(account.balance, account.brought_forward + sum))
      Add(Severity::kMismatch, image_.account_path, AccountWhere(n),
          "its balance " + Money(account.balance) + " is not " +
              Money(account.brought_forward + sum) + " (" +
              Money(account.brought_forward) + " brought forward and " +
              Money(sum) + " posted)");
  }

  // False (with the damage told) when a posting's amounts are beyond money.
  bool PostingAmountsSound(int n, long r, double amount, double running) {
    // Settles the usual case without making any strings. The loop below only finds which of the
    // two amounts to name.
    if (IsMoney(amount) && IsMoney(running)) return true;
    for (const auto& [what, value] :
         {std::pair{"amount", amount}, std::pair{"running balance", running}}) {
      const std::string problem = AmountProblem(value);
      if (problem.empty()) continue;
      // Set by hand because this finding names the posting file, whereas Damage would name the
      // account file.
      chain_damage_ = true;
      Add(Severity::kDamage, image_.posting_path, RecordWhere(r),
          std::string("the ") + what + " of this posting of " +
              AccountWhere(n) + " " + problem);
      return false;
    }
    return true;
  }

  bool Owned(long r) const { return owners_[static_cast<std::size_t>(r)] != 0; }

  // Records in use that no chain reaches, as ranges.
  void CheckOrphans() {
    // Starts at 2 because record 1 is the control record. If 5, 6 and 9 have no owner, the
    // findings are for records 5 to 6 and record 9.
    long r = 2;
    while (r <= last_record_) {
      if (Owned(r)) {
        ++r;
        continue;
      }
      long last = r;
      while (last + 1 <= last_record_ && !Owned(last + 1)) ++last;
      Add(Severity::kMismatch, image_.posting_path,
          last == r
              ? RecordWhere(r)
              : "records " + std::to_string(r) + " to " + std::to_string(last),
          std::string(last == r ? "it belongs" : "they belong") +
              " to no account");
      r = last + 1;
    }
  }

  // Held by reference: the image must outlive the checker.
  const LedgerImage& image_;
  Postings postings_;
  std::vector<Finding> findings_;
  long last_record_ = 1;
  bool chain_damage_ = false;
  // Record r's account (the one whose chain holds it) at [r], 0 for none.
  std::vector<int> owners_;
  // Account n's balances are beyond money, at [n - 1]: its chain is not
  // walked.
  std::vector<bool> amounts_damaged_;
  // The sum of the postings of all chains walked whole; in a ledger where debits equal credits it
  // comes to 0.
  double total_ = 0;
  // The last posting date found a real day (-1, no date number, for none).
  float sound_date_ = -1;
};

}  // namespace

std::string AmountProblem(double amount) {
  // Asked first because IsMoney is false for NaN too, which would otherwise be described as too
  // large. An empty result means the amount is sound.
  if (std::isnan(amount)) return "is not a number";
  if (IsMoney(amount)) return "";
  return "is " + Number(amount) + ", more than money can hold (at most " +
         Money(kLargestAmount) + ")";
}

std::string DateProblem(float date_number) {
  if (IsDayNumber(date_number)) return "";
  const double number = date_number;
  // Sorts out what cannot be split into day, month and year, such as 1234.5, a negative number or
  // NaN. What is left has at most six digits.
  if (!(number >= 0 && number <= 991231) || number != std::floor(number))
    return "is " + Number(number) + ", not a date number of the form YYMMDD";
  const long n = static_cast<long>(number);
  char digits[32];
  // Day first, each part padded to two digits, so the text can be cut at fixed places: 230231
  // becomes "310223" and is shown as 31.02.23.
  std::snprintf(digits, sizeof digits, "%02ld%02ld%02ld", n % 100,
                n / 100 % 100, n / 10000);
  return "is " + std::string(digits, 2) + "." + std::string(digits + 2, 2) +
         "." + std::string(digits + 4, 2) + ", a day that does not exist";
}

// Judges the two ends alone, without reading a posting. With last_record 40, ends 0 and 7 fail as
// a pair, 1 and 7 fail because record 1 is no posting, and 2 and 40 pass.
std::string ChainEndProblem(const Account& account, int last_record) {
  const int first = account.first_posting;
  const int last = account.last_posting;
  if (first == 0 && last == 0) return "";
  if (first == 0 || last == 0)
    return "its first posting is " + std::to_string(first) +
           " and its last posting " + std::to_string(last) +
           "; they must both be 0 or both be records";
  const auto outside = [last_record](const char* end, int record) {
    return std::string("its ") + end + " posting " + std::to_string(record) +
           " lies outside the records in use (2 to " +
           std::to_string(last_record) + ")";
  };
  if (first < 2 || first > last_record) return outside("first", first);
  if (last < 2 || last > last_record) return outside("last", last);
  return "";
}

std::vector<Finding> CheckLedger(const LedgerImage& image) {
  return LedgerChecker(image, DecodedPostings(image.postings)).Run();
}

// Takes the postings from posting_records instead of image.postings; the accounts, control record
// and file sizes still come from the image. The bytes need to stay in place only for the length of
// the call.
std::vector<Finding> CheckLedger(const LedgerImage& image,
                                 std::string_view posting_records) {
  return LedgerChecker(image, StoredPostings(posting_records)).Run();
}

std::vector<Finding> CheckChartRanges(const std::string& chart_path,
                                      const std::vector<Category>& categories,
                                      int account_count) {
  std::vector<Finding> findings;
  for (const Category& category : categories) {
    const int first = category.first_account;
    const int last = category.last_account;
    // With 200 accounts, 1 to 200 passes, while 150 to 210 and a reversed 20 to 10 are reported.
    // Each category is judged by itself; overlaps and gaps between them are not looked at.
    if (first >= 1 && first <= last && last <= account_count) continue;
    findings.push_back(
        Finding{Severity::kMismatch, chart_path, "category " + category.code,
                "its accounts " + std::to_string(first) + " to " +
                    std::to_string(last) + " are not within 1 to " +
                    std::to_string(account_count) + " (the account count)"});
  }
  return findings;
}

// The pointer leads into the caller's vector and holds only while that vector lives unchanged.
// Mismatches alone give nullptr.
const Finding* FirstDamage(const std::vector<Finding>& findings) {
  for (const Finding& finding : findings)
    if (finding.severity == Severity::kDamage) return &finding;
  return nullptr;
}

}  // namespace books
