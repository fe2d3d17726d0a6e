/*
 * Writes and reads the year-end work file, and judges whether it suits the run that wants it. A
 * draft's file opens with a posting count and one line per account, from which the ledger can be
 * put back; a final run's file has posting lines only. Decoding splits each line into tokens and
 * picks the kind of line by their number, while the checks against the ledger wait for
 * WorkFileProblem. So a file that decodes well may still be unfit for use, and callers need both
 * steps.
 */
#include "yearend/work_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "library/message_screen.h"
#include "library/numeric_text.h"
#include "yearend/ended_lines.h"

namespace books {

namespace {

struct Token {
  std::string text;
  // Kept because the quotes themselves are dropped: the number readers refuse a quoted value, and
  // a posting's reference must have been quoted.
  bool quoted = false;
};

// Splits a line at blanks; a value in double quotes may hold blanks, and a
// doubled quote inside it stands for one quote. Nothing when a quote is
// left open.
std::optional<std::vector<Token>> SplitLine(const std::string& line) {
  std::vector<Token> tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    Token token;
    if (line[at] == '"') {
      token.quoted = true;
      ++at;
      bool closed = false;
      while (at < line.size()) {
        if (line[at] == '"') {
          // A quote followed by another is text, not the end: "SAY ""HI""" gives SAY "HI". An
          // empty pair of quotes followed by a blank gives an empty quoted token.
          if (at + 1 < line.size() && line[at + 1] == '"') {
            token.text += '"';
            at += 2;
            continue;
          }
          ++at;
          closed = true;
          break;
        }
        token.text += line[at++];
      }
      if (!closed) return std::nullopt;
      // A closing quote must be followed by a blank or the end of the line, so "AB"12 is refused
      // rather than read as two values.
      if (at < line.size() && line[at] != ' ') return std::nullopt;
    } else {
      const std::size_t end = std::min(line.find(' ', at), line.size());
      token.text.assign(line, at, end - at);
      at = end;
    }
    tokens.push_back(std::move(token));
  }
  return tokens;
}

std::optional<long> WholeNumber(const Token& token, long low, long high) {
  if (token.quoted || token.text.empty()) return std::nullopt;
  // strtol reports overflow only through errno and does not clear it on success, so a value left
  // by an earlier call would refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(token.text.c_str(), &end, 10);
  // Text left over after the digits, as in "12x", refuses the token, as does a value outside
  // low..high.
  if (errno != 0 || *end != '\0' || value < low || value > high)
    return std::nullopt;
  return value;
}

std::optional<double> DoubleNumber(const Token& token) {
  if (token.quoted || token.text.empty()) return std::nullopt;
  // from_chars reads a part of what strtod reads (no sign "+", no hex
  // prefix), to the same nearest double, and much faster; anything else is
  // left to strtod, so the file reads exactly as before.
  const char* first = token.text.data();
  const char* last = first + token.text.size();
  double quick = 0;
  const std::from_chars_result read = std::from_chars(first, last, quick);
  if (read.ec == std::errc() && read.ptr == last && std::isfinite(quick))
    return quick;
  char* end = nullptr;
  const double value = std::strtod(token.text.c_str(), &end);
  // An oversized number such as 1e999 comes back from strtod as infinity and is refused here, as
  // are "inf" and "nan" written out.
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<float> SingleNumber(const Token& token) {
  if (token.quoted || token.text.empty()) return std::nullopt;
  char* end = nullptr;
  // Read straight as a float, since going through double could round twice and miss the stored
  // value.
  const float value = std::strtof(token.text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(value)) return std::nullopt;
  return value;
}

// `value` with `digits` significant digits exactly as printf's %.*g writes
// it (to_chars is specified so), without printf's slow digit generation: a
// work file holds a line per account and posting of the run.
void AppendPrinted(std::string& text, int digits, double value) {
  // 64 places are ample: 17 digits with sign, point and exponent take about 24.
  char digits_text[64];
  const std::to_chars_result end =
      std::to_chars(digits_text, digits_text + sizeof digits_text, value,
                    std::chars_format::general, digits);
  text.append(digits_text, end.ptr);
}

void AppendWhole(std::string& text, long value) {
  char digits_text[24];
  const std::to_chars_result end =
      std::to_chars(digits_text, digits_text + sizeof digits_text, value);
  text.append(digits_text, end.ptr);
}

// The counterpart of SplitLine's quote handling: blanks and quotes in a reference come back
// unchanged, and an empty reference still counts as a token.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::optional<AccountSnapshot> SnapshotOf(const std::vector<Token>& tokens) {
  if (tokens.size() != 3) return std::nullopt;
  const std::optional<double> balance = DoubleNumber(tokens[0]);
  // 32767 is the largest value of the 16-bit fields, so the casts below lose nothing. Zero is
  // allowed because an account without postings has 0 for both ends.
  const std::optional<long> first = WholeNumber(tokens[1], 0, 32767);
  const std::optional<long> last = WholeNumber(tokens[2], 0, 32767);
  if (!balance || !first || !last) return std::nullopt;
  return AccountSnapshot{*balance, static_cast<std::int16_t>(*first),
                         static_cast<std::int16_t>(*last)};
}

std::optional<YearEndPosting> PostingOf(const std::vector<Token>& tokens) {
  // An unquoted third token is refused even if the other values are good, so a line with shifted
  // fields is less likely to pass as a posting.
  if (tokens.size() != 4 || !tokens[2].quoted) return std::nullopt;
  const std::optional<long> account = WholeNumber(tokens[0], 1, 32767);
  const std::optional<float> date = SingleNumber(tokens[1]);
  const std::optional<double> amount = DoubleNumber(tokens[3]);
  if (!account || !date || !amount) return std::nullopt;
  return YearEndPosting{static_cast<int>(*account), *date, tokens[2].text,
                        *amount};
}

RefusalReason Problem(const std::string& why) { return RefusedWith(why); }

std::string LineProblem(int number, const std::string& why) {
  return "line " + std::to_string(number) + " " + why;
}

std::string DraftProblem(const YearEndFile& file, const WorkFileNeeds& needs) {
  if (!file.has_snapshot)
    return "it was written by a final run and holds no copy of the ledger";
  const int held = static_cast<int>(file.accounts.size());
  // Accounts are identified only by their place in the list, so the restore needs exactly as many
  // copies as the ledger has accounts.
  if (held != needs.account_count)
    return "it was written for " + Counted(held, "account") +
           "; the ledger has " + std::to_string(needs.account_count);
  // The restore writes this count back as the control record, so it may not claim more postings
  // than the posting file holds.
  if (file.posting_count > needs.last_record)
    return "its posting count " + std::to_string(file.posting_count) +
           " lies beyond the posting file's " +
           std::to_string(needs.last_record);
  for (int n = 1; n <= held; ++n) {
    const AccountSnapshot& account =
        file.accounts[static_cast<std::size_t>(n - 1)];
    const bool none = account.first_posting == 0 && account.last_posting == 0;
    // Both ends of a chain must lie in 2..posting_count, or both be 0. With a count of 120, 5 and
    // 118 pass, while 5 and 0, or 5 and 121, are refused. The restore reads and rewrites the last
    // posting by this number, so a wrong one would change some other record.
    const bool inside = account.first_posting >= 2 &&
                        account.last_posting >= 2 &&
                        account.first_posting <= file.posting_count &&
                        account.last_posting <= file.posting_count;
    if (!none && !inside)
      return "its postings of account " + std::to_string(n) +
             " lie outside its posting count";
  }
  return "";
}

std::string FinalProblem(const YearEndFile& file, const WorkFileNeeds& needs) {
  if (file.has_snapshot)
    return "it was written by a draft run, not for the final accounts";
  // Only the account numbers are compared with the ledger; dates and amounts were already checked
  // for form in decoding.
  for (const YearEndPosting& posting : file.postings)
    if (posting.account < 1 || posting.account > needs.account_count)
      return "it names account " + std::to_string(posting.account) +
             ", which the ledger does not have";
  return "";
}

// Adds line `number` of the file to `file`: the posting file count first
// (draft), then the account copies, then the posting lines.
Outcome<void> DecodeLine(YearEndFile& file, const std::string& line,
                         int number) {
  const std::optional<std::vector<Token>> tokens = SplitLine(line);
  if (!tokens) return Problem(LineProblem(number, "has an open quote"));
  // A single value on the first line is what marks a draft's file. A final run's file starts with
  // a four-part posting line or the end line, so the two cannot be confused.
  if (number == 1 && tokens->size() == 1) {
    const std::optional<long> count = WholeNumber((*tokens)[0], 1, 32767);
    if (!count)
      return Problem(LineProblem(number, "is not a posting file count"));
    file.has_snapshot = true;
    file.posting_count = static_cast<std::int16_t>(*count);
    return {};
  }
  if (tokens->size() == 3) {
    const std::optional<AccountSnapshot> snapshot = SnapshotOf(*tokens);
    // Account lines are accepted only after a posting count and before the first posting line,
    // which keeps each copy's place equal to its account number less one.
    if (!snapshot || !file.has_snapshot || !file.postings.empty())
      return Problem(LineProblem(number, "is not a readable account line"));
    file.accounts.push_back(*snapshot);
    return {};
  }
  // Whatever is left must be a posting, so an empty line or a lone value further down is refused
  // here.
  const std::optional<YearEndPosting> posting = PostingOf(*tokens);
  if (!posting)
    return Problem(LineProblem(number, "is not a readable posting line"));
  file.postings.push_back(*posting);
  return {};
}

}  // namespace

std::string EncodeYearEndFile(const YearEndFile& file) {
  std::string text;
  // About 40 characters a line, built in place.
  text.reserve(40 * (file.accounts.size() + file.postings.size() + 2));
  // Account copies are written only with the snapshot flag set, because without the count line
  // before them DecodeLine would refuse them.
  if (file.has_snapshot) {
    AppendWhole(text, file.posting_count);
    text += '\n';
    for (const AccountSnapshot& account : file.accounts) {
      // 17 significant digits bring a double back bit for bit. The draft restore compares balances
      // by their bits, so fewer digits would make untouched accounts look changed.
      AppendPrinted(text, 17, account.balance);
      text += ' ';
      AppendWhole(text, account.first_posting);
      text += ' ';
      AppendWhole(text, account.last_posting);
      text += '\n';
    }
  }
  for (const YearEndPosting& posting : file.postings) {
    AppendWhole(text, posting.account);
    text += ' ';
    // Nine significant digits are enough to bring a float back exactly.
    AppendPrinted(text, 9, posting.date);
    text += ' ';
    text += Quoted(posting.reference);
    text += ' ';
    AppendPrinted(text, 17, posting.amount);
    text += '\n';
  }
  return text + kEndLine + "\n";
}

Outcome<YearEndFile> DecodeYearEndFile(const std::string& content) {
  YearEndFile file;
  const Outcome<void> read =
      ReadEndedLines(content, "it ends before its last line (it is cut short)",
                     [&file](const std::string& line, int number) {
                       return DecodeLine(file, line, number);
                     });
  if (!read.ok()) return Problem(read.reason());
  return file;
}

void WriteYearEndFile(FileSystem& disk, const SessionContext& session,
                      const YearEndFile& file) {
  disk.ReplaceWhole(YearEndFilePath(session), EncodeYearEndFile(file));
}

Outcome<YearEndFile> ReadYearEndFile(FileSystem& disk,
                                     const SessionContext& session) {
  const std::string path = YearEndFilePath(session);
  if (const std::string problem = FileProblem(disk, path); !problem.empty())
    return Problem(problem);
  const std::optional<std::string> content = disk.ReadWhole(path);
  if (!content) return Problem("it cannot be read");
  return DecodeYearEndFile(*content);
}

Outcome<YearEndFile> ReadYearEndFile(FileTable& files,
                                     const SessionContext& session) {
  // Text held by the run is newer than the file on disk, so it is preferred; the disk is read only
  // when nothing is held for this path.
  const std::optional<std::string> held =
      files.HeldText(YearEndFilePath(session));
  if (!held) return ReadYearEndFile(files.Disk(), session);
  return DecodeYearEndFile(*held);
}

std::string WorkFileProblem(const YearEndFile& file,
                            const WorkFileNeeds& needs) {
  return needs.draft ? DraftProblem(file, needs) : FinalProblem(file, needs);
}

void JudgeLeftWorkFile(FileSystem& disk, const SessionContext& session,
                       std::vector<Finding>& findings) {
  const std::string path = YearEndFilePath(session);
  for (Finding& finding : findings) {
    // Only a finding already made for the work file is changed; this function adds none of its
    // own.
    if (finding.file != path) continue;
    const Outcome<YearEndFile> read = ReadYearEndFile(disk, session);
    // A draft's file holds the copy that can put the ledger back, and an unreadable one does not
    // show which run wrote it, so both keep the finding they had.
    if (!read.ok() || read.value().has_snapshot) return;
    finding.severity = Severity::kDamage;
    finding.problem =
        "a final accounts production run of an earlier version stopped part "
        "way: the year is part closed (its closing values, perhaps its "
        "depreciation and more, are posted) and nothing records how far it "
        "got; put the company back from a backup made before that run (acct "
        "restore), or put the ledger right by hand, then delete the work "
        "file in accounts production (LGACCPRD)";
    return;
  }
}

std::string WorkFileProblem(const Outcome<YearEndFile>& read,
                            const WorkFileNeeds& needs) {
  // The reason for a failed read is passed on first, since there is no file value to check in that
  // case.
  if (!read.ok()) return read.reason();
  return WorkFileProblem(read.value(), needs);
}

}  // namespace books
