/*
 * Turns the text of a session file into a SessionFile and tells whether its data paths lead
 * anywhere. ParseSessionFile takes one line at a time, splits it at the equals sign, undoes quotes
 * and escapes, and hands the value to the setter that the Setters table holds under that name.
 * Path setters store the text as written, and resolving against the file's folder waits until the
 * last line is read. The first refused line ends the parse with its line number. CheckDataPaths
 * works on the resolved prefixes, so it has to follow the parse.
 */
#include "startup/session_file.h"

#include <cctype>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "library/entry_checks.h"

namespace books {

namespace {

// Narrows two indexes towards each other, so text of nothing but blanks gives an empty string. The
// casts are needed because isspace is undefined for a negative char, which a byte above 127 can
// be.
std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
    ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  return text.substr(begin, end - begin);
}

// Gives -1 for anything but a hexadecimal digit; Unescape relies on that to spot a bad \x.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value with its C escapes undone; refused on a malformed escape.
Outcome<std::string> Unescape(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c != '\\') {
      out += c;
      continue;
    }
    // Steps onto the letter after the backslash, so the switch sees the letter and the loop's own
    // ++i then moves past it.
    if (++i >= text.size()) return RefusedWith("a backslash ends the value");
    switch (text[i]) {
      case 'a':
        out += '\a';
        break;
      case 'b':
        out += '\b';
        break;
      case 'e':
        out += '\x1b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case '\\':
        out += '\\';
        break;
      case '"':
        out += '"';
        break;
      case 'x': {
        // A digit beyond the end of the text counts as -1, so "\x4" is refused rather than read
        // past the end. With "\x41" high is 4 and low is 1, giving 4 * 16 + 1 = 65, the letter A.
        int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0)
          return RefusedWith("\\x needs two hexadecimal digits");
        out += static_cast<char>(high * 16 + low);
        // Skips the two digits; the x itself is passed by the loop's ++i.
        i += 2;
        break;
      }
      default:
        return RefusedWith(std::string("unknown escape \\") + text[i]);
    }
  }
  return out;
}

// A path the disk faults on counts as no folder, so callers get a plain answer and turn it into
// their own refusal.
bool IsDirectory(FileSystem& disk, const std::string& path) {
  try {
    return disk.IsFolder(path);
  } catch (const FileFault&) {
    return false;
  }
}

// Gives "/books" for "/books/demo", "." for a bare "demo" and "/" for "/demo". The root case is
// separate because cutting before the slash would leave an empty path.
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A path from the session file, taken from the file's folder when relative.
std::string Resolve(const std::string& folder, const std::string& value) {
  if (!value.empty() && value[0] == '/') return value;
  if (value.empty()) return folder + "/";
  return folder + "/" + value;
}

// A file name prefix: a folder that exists gets its separator.
std::string ResolvePrefix(FileSystem& disk, const std::string& folder,
                          const std::string& value) {
  std::string prefix = Resolve(folder, value);
  // Resolve never returns an empty string, so back() has a character to read. "/books/ST" becomes
  // "/books/ST/" if that is a folder; otherwise it stays a prefix, to which a name such as STOCK
  // is joined directly.
  if (prefix.back() != '/' && IsDirectory(disk, prefix)) prefix += '/';
  return prefix;
}

// Seconds with at most three decimals, "3" or "0.25", as milliseconds.
std::optional<std::chrono::milliseconds> PatienceFrom(const std::string& text) {
  const std::size_t point = text.find('.');
  const std::string whole = text.substr(0, point);
  // Without a point, find gives npos, and npos + 1 wraps to 0; substr would then return the whole
  // text as decimals, hence the separate case.
  const std::string part =
      point == std::string::npos ? "" : text.substr(point + 1);
  // Digits are required on both sides of a point, so ".5" and "3." are refused. Three digits at
  // most on either side also keep the stol calls below within range.
  if (whole.empty() || whole.size() > 3 || !CheckDigits(whole) ||
      part.size() > 3 || (!part.empty() && !CheckDigits(part)) ||
      (point != std::string::npos && part.empty()))
    return std::nullopt;
  long millis = std::stol(whole) * 1000;
  // Padding on the right gives the decimals their place value: "25" becomes "2500", cut to "250",
  // so "0.25" is 250 milliseconds, while "5" becomes 500.
  if (!part.empty()) millis += std::stol((part + "00").substr(0, 3));
  // The limits apply to the sum, so "0.05" (50) and "600.001" (600001) are both refused.
  if (millis < 100 || millis > 600000) return std::nullopt;
  return std::chrono::milliseconds(millis);
}

// Puts a setting's value into the session file, or refuses it saying why.
using Setter = std::function<Outcome<void>(SessionFile&, const std::string&)>;

// The returned setter holds a pointer to a member, not to an object, so one table entry serves
// whichever SessionFile is passed to it. Any text is accepted, including an empty one.
Setter Text(std::string SessionContext::*field) {
  return [field](SessionFile& file, const std::string& value) {
    file.session.*field = value;
    return Outcome<void>();
  };
}

// An empty value is allowed. The size is counted in bytes after the escapes are undone, so \x1b
// counts as one, while a letter that UTF-8 writes in two bytes is refused.
Setter OneCharacter(std::string SessionContext::*field) {
  return [field](SessionFile& file, const std::string& value) -> Outcome<void> {
    if (value.size() > 1)
      return RefusedWith("the value must be a single character");
    file.session.*field = value;
    return {};
  };
}

// A word from a short list, as the stock settings take.
Setter OneOf(std::string SessionContext::*field,
             std::vector<std::string> words) {
  return [field, words](SessionFile& file,
                        const std::string& value) -> Outcome<void> {
    // The comparison is exact, so "Yes" does not match "yes".
    for (const std::string& word : words)
      if (value == word) {
        file.session.*field = value;
        return {};
      }
    std::string why = "the value must be one of:";
    for (const std::string& word : words) why += " " + word;
    return RefusedWith(why);
  };
}

// The table is built on the first call and then shared; ParseSessionFile compares iterators from
// separate calls, which works because they belong to the same map. A new setting needs an entry
// here, or its line is refused as unknown.
const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"cursor_left", OneCharacter(&SessionContext::cursor_left)},
      {"restart_key", OneCharacter(&SessionContext::restart_key)},
      {"backspace_key", OneCharacter(&SessionContext::backspace_key)},
      {"cursor_left_2", OneCharacter(&SessionContext::cursor_left_2)},
      {"bell", Text(&SessionContext::bell)},
      {"printer_new_page", Text(&SessionContext::printer_new_page)},
      {"printer_wide_on", Text(&SessionContext::printer_wide_on)},
      {"printer_wide_off", Text(&SessionContext::printer_wide_off)},
      {"option_2_copy", OneCharacter(&SessionContext::option_2_copy)},
      {"company_name", Text(&SessionContext::company_name)},
      {"nominal_path", Text(&SessionContext::nominal_path)},
      {"stock_path", Text(&SessionContext::stock_path)},
      {"account_file_name", Text(&SessionContext::account_file_name)},
      {"posting_file_name", Text(&SessionContext::posting_file_name)},
      {"chart_file_name", Text(&SessionContext::chart_file_name)},
      {"session_date",
       [](SessionFile& file, const std::string& value) -> Outcome<void> {
         if (value.size() != 8 || value[2] != '.' || value[5] != '.')
           return RefusedWith("the date must have the form DD.MM.YY");
         MonthLengthTable months = StandardMonthLengths();
         // The pieces are joined without the points, so "05.03.24" is passed as "050324". The text
         // and number stored below both come from this one check, which keeps them in step.
         DateCheck check = ValidateDate(
             value.substr(0, 2) + value.substr(3, 2) + value.substr(6, 2),
             months);
         if (!check.ok) return RefusedWith("no such date: " + value);
         file.session.session_date = check.text;
         file.session.session_date_number = check.date_number;
         return {};
       }},
      {"session_date_number",
       [](SessionFile& file, const std::string& value) -> Outcome<void> {
         if (!CheckDigits(value) || value.size() > 6)
           return RefusedWith("the date number must be YYMMDD");
         // A float holds whole numbers exactly up to 16777216, so six digits lose nothing.
         file.session.session_date_number = std::stof(value);
         return {};
       }},
      {"account_count",
       [](SessionFile& file, const std::string& value) -> Outcome<void> {
         // The length test comes first so that stol sees at most five digits. 32767 is the largest
         // int16_t; "40000" passes the length test but not this one.
         if (!CheckDigits(value) || value.size() > 5 ||
             std::stol(value) > 32767)
           return RefusedWith(
               "the account count must be a whole number up to 32767");
         file.session.account_count =
             static_cast<std::int16_t>(std::stol(value));
         return {};
       }},
      {"option_3_copy", OneCharacter(&SessionContext::option_3_copy)},
      {"accounts_mode", Text(&SessionContext::accounts_mode)},
      {"ledger_name_file", Text(&SessionContext::ledger_name_file)},
      {"ledger_control_file", Text(&SessionContext::ledger_control_file)},
      {"ledger_transaction_file",
       Text(&SessionContext::ledger_transaction_file)},
      {"ledger_path", Text(&SessionContext::ledger_path)},
      {"units_path", Text(&SessionContext::units_path)},
      {"installation_options", Text(&SessionContext::installation_options)},
      {"system_title", Text(&SessionContext::system_title)},
      {"start_status", Text(&SessionContext::start_status)},
      {"valuation",
       OneOf(&SessionContext::valuation, {"standard", "average", "fifo"})},
      {"negative_stock", OneOf(&SessionContext::negative_stock, {"yes", "no"})},
      {"stock_ledger", OneOf(&SessionContext::stock_ledger, {"yes", "no"})},
      {"stock_account", Text(&SessionContext::stock_account)},
      {"stock_received_account", Text(&SessionContext::stock_received_account)},
      {"stock_cost_of_sales_account",
       Text(&SessionContext::stock_cost_of_sales_account)},
      {"stock_difference_account",
       Text(&SessionContext::stock_difference_account)},
      {"printer",
       [](SessionFile& file, const std::string& value) -> Outcome<void> {
         // Refusing an empty value here lets ParseSessionFile look at the first character of the
         // setting without a further test.
         if (value.empty() || value == "|")
           return RefusedWith("the printer needs a file or a |command");
         file.settings.printer = value;
         return {};
       }},
      {"lock_patience",
       [](SessionFile& file, const std::string& value) -> Outcome<void> {
         const std::optional<std::chrono::milliseconds> patience =
             PatienceFrom(value);
         if (!patience)
           return RefusedWith(
               "the lock patience must be a number of seconds from 0.1 "
               "to 600 (such as 3 or 0.5)");
         file.settings.lock_patience = *patience;
         return {};
       }},
      {"program_directory",
       [](SessionFile& file, const std::string& value) -> Outcome<void> {
         file.settings.program_directory = value;
         return {};
       }},
      {"backup",
       [](SessionFile& file, const std::string& value) -> Outcome<void> {
         // An empty folder means no backup, so writing the setting without a value is refused
         // instead of quietly switching backups off.
         if (value.empty())
           return RefusedWith("backup needs a folder (or leave the line out)");
         file.settings.backup_folder = value;
         return {};
       }},
      {"backup_keep",
       [](SessionFile& file, const std::string& value) -> Outcome<void> {
         // The order matters: stoi is reached only by a value that passed the digit test and has
         // at most four characters, so it cannot overflow.
         if (!CheckDigits(value) || value.size() > 4 || std::stoi(value) < 1)
           return RefusedWith(
               "backup_keep must be a whole number of backups from 1 to 9999");
         file.settings.backup_keep = std::stoi(value);
         return {};
       }},
  };
  return setters;
}

}  // namespace

std::string TodayText() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900, so March 2024 is held as 2 and 124 and printed as
  // 03 and 24.
  std::snprintf(text, sizeof text, "%02d.%02d.%02d", local.tm_mday,
                local.tm_mon + 1, local.tm_year % 100);
  return text;
}

float TodayNumber() {
  const std::string text = TodayText();
  // Reverses the order of the parts: "05.03.24" becomes "240305", so within one century a later
  // day has the larger number.
  return std::stof(text.substr(6, 2) + text.substr(3, 2) + text.substr(0, 2));
}

Outcome<SessionFile> ParseSessionFile(FileSystem& disk,
                                      const std::string& content,
                                      const std::string& path) {
  SessionFile file;
  // Defaults go in before the first line is read, so a setting left out keeps its value from here.
  file.session = DefaultSession(TodayText(), TodayNumber());
  file.settings.printer = "printer.txt";
  std::set<std::string> seen;
  std::istringstream lines(content);
  std::string line;
  int number = 0;
  // An explicit date number wins over the one that follows the date text,
  // whichever line comes first.
  std::optional<float> explicit_date_number;
  // Captures number by reference, so a refusal names the line being read at that moment.
  auto fail = [&](const std::string& why) {
    return RefusedWith(path + ":" + std::to_string(number) + ": " + why);
  };
  while (std::getline(lines, line)) {
    ++number;
    // getline leaves the carriage return of a file with CR LF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string trimmed = Trim(line);
    // A # starts a comment only at the beginning of a line; after a value it is part of the value.
    if (trimmed.empty() || trimmed[0] == '#') continue;
    // The first equals sign divides the line, so a value may contain further ones.
    const std::size_t equals = trimmed.find('=');
    if (equals == std::string::npos) return fail("expected 'name = value'");
    const std::string name = Trim(trimmed.substr(0, equals));
    std::string raw = Trim(trimmed.substr(equals + 1));
    if (name.empty()) return fail("expected 'name = value'");
    auto setter = Setters().find(name);
    if (setter == Setters().end())
      return fail("unknown setting '" + name + "'");
    if (!seen.insert(name).second) return fail("'" + name + "' is set twice");
    // The size test keeps a lone quote from counting as both opening and closing. Quotes come off
    // after Trim and before Unescape, so blanks inside them survive and an escaped quote is still
    // told apart from the closing one.
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
      raw = raw.substr(1, raw.size() - 2);
    } else if (!raw.empty() && raw.front() == '"') {
      return fail("the value's closing quote is missing");
    }
    const Outcome<std::string> value = Unescape(raw);
    if (!value.ok()) return fail(value.reason());
    const Outcome<void> set = setter->second(file, value.value());
    if (!set.ok()) return fail(set.reason());
    // Kept aside because a later session_date line overwrites the number: after 240101 here, a
    // date of 05.03.24 would leave 240305, and the value is put back once the loop ends.
    if (name == "session_date_number")
      explicit_date_number = file.session.session_date_number;
  }
  if (explicit_date_number)
    file.session.session_date_number = *explicit_date_number;
  const std::string folder = FolderOf(path);
  SessionContext& s = file.session;
  // Must be copied before the loop below replaces the prefixes in place, or a refusal could no
  // longer show what the user wrote.
  file.settings.written_paths = {{"nominal_path", s.nominal_path},
                                 {"stock_path", s.stock_path},
                                 {"ledger_path", s.ledger_path},
                                 {"units_path", s.units_path}};
  for (std::string* prefix :
       {&s.nominal_path, &s.stock_path, &s.ledger_path, &s.units_path})
    *prefix = ResolvePrefix(disk, folder, *prefix);
  // A leading | marks a command, which must not get a folder put before it.
  if (file.settings.printer[0] != '|')
    file.settings.printer = Resolve(folder, file.settings.printer);
  file.settings.program_directory =
      Resolve(folder, file.settings.program_directory);
  // Resolve turns an empty value into the session's folder, so without this test an unset backup
  // folder would become a set one.
  if (!file.settings.backup_folder.empty())
    file.settings.backup_folder = Resolve(folder, file.settings.backup_folder);
  return file;
}

Outcome<void> CheckDataPaths(FileSystem& disk, const SessionFile& file,
                             const std::string& path) {
  const SessionContext& s = file.session;
  const struct {
    const char* name;
    const std::string& prefix;
    std::vector<std::string> files;  // named after the prefix
  } paths[] = {
      {"nominal_path",
       s.nominal_path,
       {s.account_file_name, s.posting_file_name, s.chart_file_name}},
      {"stock_path", s.stock_path, {"STOCK"}},
      {"ledger_path",
       s.ledger_path,
       {"SUPPNA", "PTRAN", s.ledger_name_file, s.ledger_control_file,
        s.ledger_transaction_file}},
      {"units_path", s.units_path, {"UNITS"}},
  };
  for (const auto& p : paths) {
    const auto written = file.settings.written_paths.find(p.name);
    const std::string as_written = written == file.settings.written_paths.end()
                                       ? p.prefix
                                       : written->second;
    // The trailing slash, either written by the user or added by ResolvePrefix, is what marks a
    // folder. For a folder its existence is enough; the files inside are not looked for.
    const bool folder = !p.prefix.empty() && p.prefix.back() == '/';
    std::string problem;
    if (folder) {
      // The X stands for the start of a file name, so "/books/ST" is judged by "/books".
      if (!IsDirectory(disk, p.prefix)) problem = "there is no such folder";
    } else if (!IsDirectory(disk, FolderOf(p.prefix + "X"))) {
      problem = "there is no folder " + FolderOf(p.prefix + "X");
    } else {
      bool any = false;
      // One file that exists is enough, so "/books/ST" passes as a stock path if "/books/STSTOCK"
      // is there. An empty name is skipped because it would probe the bare prefix.
      for (const std::string& name : p.files)
        any = any || (!name.empty() &&
                      disk.Probe(p.prefix + name).kind != FileKind::kMissing);
      if (!any)
        problem =
            "there is no such folder, nor a file named after it (such "
            "as " +
            p.prefix + p.files.front() + ")";
    }
    if (!problem.empty())
      return RefusedWith(path + ": " + p.name + " = " + as_written + " (" +
                         p.prefix + "): " + problem);
  }
  return {};
}

Outcome<SessionFile> ReadSessionFile(FileSystem& disk,
                                     const std::string& path) {
  // An empty file, a directory or a device is no more a session than a
  // missing file is.
  const FileKind kind = disk.Probe(path).kind;
  std::optional<std::string> content = disk.ReadWhole(path);
  // The kind was probed before reading and serves only to word the refusal: missing first, then
  // not a regular file, then empty, and what is left could not be read.
  if (!content || content->empty())
    return RefusedWith(
        path + ": cannot read the session file: " +
        (kind == FileKind::kMissing   ? std::string("it is missing")
         : kind != FileKind::kRegular ? "it is " + FileKindText(kind)
         : content                    ? std::string("it is empty")
                                      : std::string("it cannot be read")));
  return ParseSessionFile(disk, *content, path);
}

Outcome<SessionFile> ReadSessionFile(const std::string& path) {
  FileSystem disk;
  return ReadSessionFile(disk, path);
}

}  // namespace books
