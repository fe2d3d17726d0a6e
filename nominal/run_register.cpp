/*
 * Keeps the register of posting runs as text and matches it against the ledger to list the runs
 * since the month end. Decoding splits and checks each line, and one bad line refuses the whole
 * register. The listing walks the account chains to learn which account each record belongs to,
 * accepts a registered run only while the fingerprint of its records still matches, and cuts the
 * records in between into runs that balance. Encoder and decoder must change together, and a
 * change in what the fingerprint covers would stop stored runs from matching.
 */
#include "nominal/run_register.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace books {
namespace {

constexpr char kEndLine[] = "END";
constexpr char kLastWord[] = "LAST";
// Stands for an empty terminal, which would otherwise vanish between the blanks and leave seven
// fields where RunOf needs eight.
constexpr char kNoTerminal[] = "-";
constexpr std::size_t kFingerprintDigits = 16;
constexpr std::size_t kDateDigits = 6;
constexpr std::size_t kReferenceWidth = 6;

std::optional<long> Number(const std::string& text, long low, long high) {
  long value = 0;
  const auto read =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not fit, so the end pointer is compared too:
  // "12x" is refused, as are "+5" and a number too large for a long.
  if (text.empty() || read.ec != std::errc() ||
      read.ptr != text.data() + text.size() || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<int> DateNumber(const std::string& text) {
  if (text.size() != kDateDigits) return std::nullopt;
  const std::optional<long> value = Number(text, 0, 999999);
  if (!value) return std::nullopt;
  // 870315 / 100 is 8703, whose last two digits give month 3; 870315 % 100 gives day 15. The day
  // is only held to 1..31, whatever the month.
  const long month = *value / 100 % 100;
  const long day = *value % 100;
  if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
  return static_cast<int>(*value);
}

std::optional<std::uint64_t> Fingerprint(const std::string& text) {
  // Sixteen hexadecimal digits fill 64 bits exactly, so the value cannot overflow.
  // FingerprintDigits pads with zeros to meet this length.
  if (text.size() != kFingerprintDigits) return std::nullopt;
  std::uint64_t value = 0;
  const auto read =
      std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (read.ec != std::errc() || read.ptr != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::string DateDigits(int date) {
  char text[16];
  std::snprintf(text, sizeof text, "%06d", date);
  return text;
}

std::string FingerprintDigits(std::uint64_t fingerprint) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx",
                static_cast<unsigned long long>(fingerprint));
  return text;
}

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // An inner quote is doubled so that Split can tell it from the closing one: 5" pipe becomes
    // "5"" pipe".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

bool Printable(const std::string& text) {
  // Read as unsigned, so that bytes from 0x80 up pass instead of counting as negative. A newline
  // must not pass, as it would end the run's line early.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

// The blank-separated fields before the narrative, and the narrative from
// its opening quote to the closing one, which ends the line.
struct SplitLine {
  std::vector<std::string> fields;
  std::optional<std::string> narrative;
};

SplitLine Split(const std::string& line) {
  SplitLine split;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    if (line[at] == '"') {
      std::string text;
      std::size_t i = at + 1;
      for (; i < line.size(); ++i) {
        if (line[i] != '"') {
          text += line[i];
        } else if (i + 1 < line.size() && line[i + 1] == '"') {
          // Two quotes stand for one, and the second is stepped over; a quote with no other behind
          // it ends the narrative.
          text += '"';
          ++i;
        } else {
          break;
        }
      }
      // After a proper close i stands on the last character; with no closing quote it has reached
      // the line's size. The field pushed otherwise leaves the narrative unset, and RunOf refuses
      // the line for that.
      if (i + 1 == line.size())
        split.narrative = text;
      else
        split.fields.push_back("\"");  // unclosed, or more after it
      return split;
    }
    // With no blank left, find gives npos, the largest value, and min brings it back to the line's
    // end.
    const std::size_t end = std::min(line.find(' ', at), line.size());
    split.fields.push_back(line.substr(at, end - at));
    at = end;
  }
  return split;
}

std::optional<RegisteredRun> RunOf(const std::string& line) {
  const SplitLine split = Split(line);
  if (split.fields.size() != 8 || !split.narrative) return std::nullopt;
  const std::vector<std::string>& f = split.fields;
  const std::optional<long> number = Number(f[0], 1, 999999999);
  const std::optional<int> date = DateNumber(f[1]);
  // Postings start at record 2, the control record being record 1.
  const std::optional<long> first = Number(f[2], 2, kMaxPostingRecord);
  const std::optional<long> last = Number(f[3], 2, kMaxPostingRecord);
  const std::optional<std::uint64_t> fingerprint = Fingerprint(f[4]);
  const std::optional<long> reversed_first = Number(f[5], 0, kMaxPostingRecord);
  const std::optional<long> reversed_last = Number(f[6], 0, kMaxPostingRecord);
  // The order matters: each value is known to be there before it is compared. The reversed range
  // is 0 0 for a run that reverses nothing; 5 9 passes, while 0 9 and 9 5 are refused.
  if (!number || !date || !first || !last || *first > *last || !fingerprint ||
      !reversed_first || !reversed_last ||
      (*reversed_first == 0) != (*reversed_last == 0) ||
      *reversed_first > *reversed_last)
    return std::nullopt;
  if (split.narrative->size() > kRunNarrativeWidth ||
      !Printable(*split.narrative) || !Printable(f[7]))
    return std::nullopt;
  RegisteredRun run;
  run.number = static_cast<int>(*number);
  run.date = *date;
  run.first = static_cast<int>(*first);
  run.last = static_cast<int>(*last);
  run.fingerprint = *fingerprint;
  run.reversed_first = static_cast<int>(*reversed_first);
  run.reversed_last = static_cast<int>(*reversed_last);
  run.terminal = f[7] == kNoTerminal ? "" : f[7];
  run.narrative = *split.narrative;
  return run;
}

void Fnv(std::uint64_t& hash, const std::string& bytes) {
  for (unsigned char c : bytes) {
    hash ^= c;
    // The product wraps modulo 2 to the 64th, which unsigned arithmetic defines; the exclusive-or
    // must come before it for stored fingerprints to match.
    hash *= 0x100000001b3ULL;
  }
}

// Whole pence add up exactly: 0.10 + 0.20 - 0.30 leaves a remainder in doubles, but 10 + 20 - 30
// is 0.
long Pence(double amount) { return std::lround(amount * 100); }

// The ledger as the listing reads it: the image, and the account of each
// record.
struct Ledger {
  const LedgerImage& image;
  // Indexed by record number, with 0 for a record no chain reaches.
  std::vector<int> accounts;
  int in_use = 1;  // the last record in use
};

// Records first..last of the ledger as a listed run: their postings, their
// accounts and the fingerprint of both.
ListedRun RunOfRecords(const Ledger& ledger, int first, int last) {
  // The caller must give first <= last, both within the records held: nothing here checks the
  // ranges, and front() needs at least one posting.
  ListedRun run;
  run.first = first;
  run.last = last;
  // Record r is element r - 1 of the postings but element r of the accounts, so records 5..7 are
  // postings 4..6 and accounts 5..7.
  run.postings.assign(ledger.image.postings.begin() + (first - 1),
                      ledger.image.postings.begin() + last);
  run.accounts.assign(ledger.accounts.begin() + first,
                      ledger.accounts.begin() + last + 1);
  run.fingerprint = RunFingerprint(run.postings, run.accounts);
  run.date = static_cast<int>(run.postings.front().date);
  return run;
}

// Records from..to, none of them registered, cut into the shortest runs
// that balance to the penny; legs after the last balanced run are left
// out, as is a record no chain reaches.
void FindRuns(const Ledger& ledger, int from, int to,
              std::vector<ListedRun>& found) {
  long sum = 0;
  int start = from;
  for (int r = from; r <= to; ++r) {
    // Such a record also breaks the run being gathered: the legs before it are dropped and the
    // next run can start only after it.
    if (ledger.accounts[static_cast<std::size_t>(r)] == 0) {
      sum = 0;
      start = r + 1;
      continue;
    }
    sum += Pence(ledger.image.postings[static_cast<std::size_t>(r - 1)].amount);
    // With 100, -60, -40, 25 and -25 from record 2 on, the sum reaches 0 at records 4 and 6,
    // giving runs 2..4 and 5..6. A posting of 0 pence at the start of a run is a run by itself.
    if (sum != 0) continue;
    found.push_back(RunOfRecords(ledger, start, r));
    start = r + 1;
  }
}

}  // namespace

std::string RunRegisterPath(const SessionContext& session) {
  return session.nominal_path + "NOMRUNS";
}

std::string EncodeRunRegister(const RunRegister& runs) {
  std::string text =
      std::string(kLastWord) + " " + std::to_string(runs.last_number) + "\n";
  for (const RegisteredRun& run : runs.runs)
    text += std::to_string(run.number) + " " + DateDigits(run.date) + " " +
            std::to_string(run.first) + " " + std::to_string(run.last) + " " +
            FingerprintDigits(run.fingerprint) + " " +
            std::to_string(run.reversed_first) + " " +
            std::to_string(run.reversed_last) + " " +
            (run.terminal.empty() ? kNoTerminal : run.terminal) + " " +
            Quoted(run.narrative) + "\n";
  // The end line lets the decoder notice a file cut short even where the cut falls between two
  // lines.
  return text + kEndLine + "\n";
}

Outcome<RunRegister> DecodeRunRegister(const std::string& content) {
  RunRegister runs;
  std::size_t at = 0;
  int number = 0;
  bool ended = false;
  while (at < content.size()) {
    std::size_t end = content.find('\n', at);
    // A last line without its newline is still taken.
    if (end == std::string::npos) end = content.size();
    const std::string line = content.substr(at, end - at);
    at = end + 1;
    ++number;
    const std::string where = "line " + std::to_string(number);
    if (ended) return RefusedWith(where + " follows the end line");
    if (number == 1) {
      const std::string word = std::string(kLastWord) + " ";
      const std::optional<long> last =
          line.rfind(word, 0) == 0
              ? Number(line.substr(word.size()), 0, 999999999)
              : std::nullopt;
      if (!last)
        return RefusedWith(where + " is not the number of the latest run");
      runs.last_number = static_cast<int>(*last);
      continue;
    }
    if (line == kEndLine) {
      ended = true;
      continue;
    }
    const std::optional<RegisteredRun> run = RunOf(line);
    if (!run) return RefusedWith(where + " is not a run of the register");
    // Numbers must rise strictly and stay within the latest number; gaps are allowed, since
    // WithRun drops runs.
    if (run->number > runs.last_number ||
        (!runs.runs.empty() && run->number <= runs.runs.back().number))
      return RefusedWith(where + " is numbered out of order");
    runs.runs.push_back(*run);
  }
  // Empty content ends here too, as the loop never runs.
  if (!ended) return RefusedWith("it ends before its last line (cut short)");
  return runs;
}

Outcome<RunRegister> ReadRunRegister(FileSystem& disk,
                                     const SessionContext& session) {
  const std::string path = RunRegisterPath(session);
  // No file means an empty register, not a refusal.
  if (!disk.Exists(path)) return RunRegister{};
  if (const std::string problem = FileProblem(disk, path); !problem.empty())
    return RefusedWith(problem);
  const std::optional<std::string> content = disk.ReadWhole(path);
  if (!content) return RefusedWith(path + " cannot be read");
  Outcome<RunRegister> read = DecodeRunRegister(*content);
  if (!read.ok()) return RefusedWith(path + ": " + read.reason());
  return read;
}

// Reads as ReadRunRegister does, but reports a problem as a finding of damage, so that it can
// stand beside other findings.
std::vector<Finding> CheckRunRegister(FileSystem& disk,
                                      const SessionContext& session) {
  const std::string path = RunRegisterPath(session);
  if (!disk.Exists(path)) return {};
  if (const std::string problem = FileProblem(disk, path); !problem.empty())
    return {Finding{Severity::kDamage, path, "", problem}};
  const std::optional<std::string> content = disk.ReadWhole(path);
  const Outcome<RunRegister> read =
      content ? DecodeRunRegister(*content)
              : Outcome<RunRegister>(RefusedWith("it cannot be read"));
  if (read.ok()) return {};
  return {Finding{Severity::kDamage, path, "", read.reason()}};
}

std::uint64_t RunFingerprint(const std::vector<Posting>& postings,
                             const std::vector<int>& accounts) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (std::size_t i = 0; i < postings.size(); ++i) {
    const Posting& posting = postings[i];
    std::string reference = posting.reference;
    // Cut or padded to the stored width, so that a posting hashes the same before it is written
    // and after it is read back.
    reference.resize(kReferenceWidth, ' ');
    // One line per posting, such as 12|870315|INV1  |1250 for 12.50 on account 12; the bars keep
    // neighbouring fields from running together. The running balance and chain links are not
    // covered.
    Fnv(hash, std::to_string(i < accounts.size() ? accounts[i] : 0) + "|" +
                  std::to_string(static_cast<long>(posting.date)) + "|" +
                  reference + "|" + std::to_string(Pence(posting.amount)) +
                  "\n");
  }
  return hash;
}

std::vector<int> AccountsOfRecords(const LedgerImage& image) {
  const long held = static_cast<long>(image.postings.size());
  // One element more than the records held, so that a record number is its own index.
  std::vector<int> accounts(static_cast<std::size_t>(held) + 1, 0);
  for (std::size_t n = 1; n <= image.accounts.size(); ++n) {
    long steps = 0;
    // A chain in a circle is damage the soundness checks name; the walk
    // still ends.
    for (long r = image.accounts[n - 1].first_posting;
         r >= 2 && r <= held && steps++ < held;
         r = image.postings[static_cast<std::size_t>(r - 1)].next_posting)
      accounts[static_cast<std::size_t>(r)] = static_cast<int>(n);
  }
  return accounts;
}

RunRegister WithRun(RunRegister runs, RegisteredRun& run) {
  std::erase_if(runs.runs, [&](const RegisteredRun& old) {
    // A run that ends at or after the new run's first record describes records the new run now
    // fills: with 2..9 and 10..15 registered, a new run 10..12 removes the second.
    return old.last >= run.first;
  });
  // The caller's run receives its number as well. Counting on from the latest number, not from the
  // runs left, keeps a dropped run's number from being given again.
  run.number = ++runs.last_number;
  runs.runs.push_back(run);
  return runs;
}

std::vector<ListedRun> RunsSinceMonthEnd(const LedgerImage& image,
                                         const RunRegister& runs) {
  std::vector<ListedRun> listed;
  Ledger ledger{image, AccountsOfRecords(image)};
  // The smaller of what the control record says and what was read, so that no record looked up
  // lies beyond the postings.
  ledger.in_use = std::min<int>(image.control.last_record,
                                static_cast<int>(image.postings.size()));
  int next = 2;  // the first record no run listed accounts for
  for (const RegisteredRun& run : runs.runs) {
    // Skips a run that overlaps one already listed or reaches past the records in use; its records
    // are then open to FindRuns.
    if (run.first < next || run.last > ledger.in_use) continue;
    ListedRun shown = RunOfRecords(ledger, run.first, run.last);
    // Records a month end has since given to other postings.
    if (shown.fingerprint != run.fingerprint) continue;
    // The gap is cut before the run is added, which keeps the list in record order: with next at 8
    // and a run from 12, records 8..11 are searched. A run that starts at next leaves an empty
    // range.
    FindRuns(ledger, next, run.first - 1, listed);
    shown.number = run.number;
    shown.date = run.date;
    shown.terminal = run.terminal;
    shown.narrative = run.narrative;
    shown.reversed_first = run.reversed_first;
    shown.reversed_last = run.reversed_last;
    listed.push_back(shown);
    next = run.last + 1;
  }
  FindRuns(ledger, next, ledger.in_use, listed);
  // Done once the list is complete. The range must match exactly and lie before the reversal, so a
  // run that merely overlaps it is not marked.
  for (const ListedRun& reversal : listed) {
    if (reversal.reversed_first == 0) continue;
    for (ListedRun& run : listed)
      if (run.first == reversal.reversed_first &&
          run.last == reversal.reversed_last && reversal.first > run.last)
        run.reversed_by = reversal.number;
  }
  return listed;
}

std::string RunLabel(const ListedRun& run) {
  // An unnumbered run goes by its first record: P14 is the run starting at record 14, and the
  // letter keeps it apart from run number 14.
  return run.number != 0 ? std::to_string(run.number)
                         : "P" + std::to_string(run.first);
}

}  // namespace books
