/*
 * Reads a bank's rules file into a CsvRules, stopping at the first rule it can't take.
 * ReadCsvRules runs one RulesParser: ParseFile cuts the text into lines and ParseTopLine takes
 * them a rule at a time, calling ParseIf for a block and ParseFile again for an include. It all
 * lands in the one rules_, so a later setting replaces an earlier one and blocks keep the order
 * they are met in. Only after the last line are the columns of field matchers looked up and the
 * date, amount and account1 checked for.
 */
#include "bankstatement/csv_rules.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

namespace books {
namespace {

// Includes deeper than this are taken to be a loop.
constexpr int kDeepestInclude = 16;
// More header lines than any statement has; a bigger count is a slip.
constexpr long kMostSkippedLines = 1000000;

struct NamedField {
  const char* name;
  RuleField field;
};
// RuleFieldName gives the first name listed for a field, so balance has to stand before balance1
// to be the one shown.
constexpr NamedField kFieldNames[] = {
    {"date", RuleField::kDate},
    {"date2", RuleField::kDate2},
    {"description", RuleField::kDescription},
    {"code", RuleField::kCode},
    {"comment", RuleField::kComment},
    {"amount", RuleField::kAmount},
    {"amount-in", RuleField::kAmountIn},
    {"amount-out", RuleField::kAmountOut},
    {"account1", RuleField::kAccount1},
    {"account2", RuleField::kAccount2},
    {"balance", RuleField::kBalance},
    {"balance1", RuleField::kBalance},
};

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trimmed(const std::string& text) {
  std::size_t start = 0, end = text.size();
  while (start < end && IsBlank(text[start])) ++start;
  while (end > start && IsBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

bool AllDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

bool FieldNameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

std::optional<RuleField> FieldNamed(const std::string& name) {
  for (const NamedField& named : kFieldNames)
    if (name == named.name) return named.field;
  return std::nullopt;
}

// hledger field names this reader does not take: a rules file that sets
// them would be posted without what they say.
bool UnsupportedHledgerField(const std::string& name) {
  // The names taken are let out first: comment, account1 and balance1 begin with words from the
  // list below and would otherwise be refused.
  if (FieldNamed(name)) return false;
  static const char* const kWords[] = {"status",  "currency", "balance",
                                       "comment", "account",  "amount"};
  for (const char* word : kWords) {
    const std::string stem = word;
    if (name.compare(0, stem.size(), stem) != 0) continue;
    std::string rest = name.substr(stem.size());
    if (rest.empty()) return true;  // status, currency, balance
    if (rest.size() > 4 && (rest.ends_with("-in") || rest.ends_with("-out")))
      rest = rest.substr(0, rest.find('-'));
    if (AllDigits(rest)) return true;  // amount3, account1-in, comment2...
  }
  return name == "balance-type";
}

// Keeps the slash, so that a name can be put straight after it: rules/main.rules gives rules/, and
// a bare main.rules gives nothing.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The keyword of a line and what follows it (a colon after a field name is
// taken, as hledger takes it).
std::pair<std::string, std::string> Split(const std::string& line) {
  std::size_t end = 0;
  while (end < line.size() && !IsBlank(line[end]) && line[end] != ':') ++end;
  std::string rest = line.substr(end);
  std::size_t start = 0;
  while (start < rest.size() && IsBlank(rest[start])) ++start;
  // Only the first colon goes, and blanks may stand before it: "comment : a:b" gives comment and
  // a:b.
  if (start < rest.size() && rest[start] == ':') ++start;
  return {line.substr(0, end), Trimmed(rest.substr(start))};
}

// Walks the format one directive at a time. In %-d/%m the index goes from the % over the dash to
// d, which is in the list; %% uses up both signs, so the second does not open a directive.
Outcome<void> CheckDateFormat(const std::string& format) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i < format.size() && format[i] == '-') ++i;
    if (i >= format.size())
      return RefusedWith("date-format ends in the middle of a %-directive");
    if (std::string("YymdebhBHMS%").find(format[i]) == std::string::npos)
      return RefusedWith("date-format: %" + std::string(1, format[i]) +
                         " is not supported (use %Y %y %m %d %e %b %B, and "
                         "%H %M %S for a time that is read and not used)");
  }
  return {};
}

class RulesParser {
 public:
  explicit RulesParser(const RulesFileReader& read) : read_(read) {}

  Outcome<CsvRules> Parse(const std::string& path) {
    Outcome<void> parsed = ParseFile(path, 0);
    if (parsed.ok()) parsed = ResolveMatcherFields();
    if (parsed.ok()) parsed = CheckComplete(path);
    if (!parsed.ok()) return RefusedWith(parsed.reason());
    // Moves the rules out, so a parser serves one call.
    return std::move(rules_);
  }

 private:
  struct Line {
    std::string text;
    int number = 0;
  };

  static RefusalReason At(const RulePlace& place, const std::string& what) {
    return RefusedWith(place.Said() + ": " + what);
  }

  // Cuts the whole file into numbered lines before reading any, because an if block has to look
  // ahead. The index i is moved on by the methods called, which leave it at the first line they
  // did not use.
  Outcome<void> ParseFile(const std::string& path, int depth) {
    const Outcome<std::string> text = read_(path);
    if (!text.ok()) return RefusedWith(text.reason());
    std::vector<Line> lines;
    std::size_t start = 0;
    const std::string& all = text.value();
    // Runs while start is at most the size, so a last line without a line end is read too. After a
    // final line end this adds an empty line, which is passed over.
    for (int number = 1; start <= all.size(); ++number) {
      std::size_t end = all.find('\n', start);
      if (end == std::string::npos) end = all.size();
      std::string line = all.substr(start, end - start);
      // With CR LF line ends the CR is still here; kept, it would get into values and regular
      // expressions, as Trimmed takes off only spaces and tabs.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back({std::move(line), number});
      start = end + 1;
    }
    for (std::size_t i = 0; i < lines.size();) {
      const Outcome<void> read = ParseTopLine(path, depth, lines, i);
      if (!read.ok()) return read;
    }
    return {};
  }

  // Tests the trimmed text, so an indented # or ; line is a comment as well. ParseTopLine and
  // ParseIf call it before they look at text[0], which an empty line does not have.
  static bool Skipped(const std::string& line) {
    const std::string text = Trimmed(line);
    return text.empty() || text[0] == '#' || text[0] == ';';
  }

  Outcome<void> ParseTopLine(const std::string& path, int depth,
                             const std::vector<Line>& lines, std::size_t& i) {
    // Moved past the line before the rule is read: ParseIf finds its own line at i - 1 and the
    // lines below from i.
    const Line& line = lines[i++];
    const RulePlace place{path, line.number};
    if (Skipped(line.text)) return {};
    if (IsBlank(line.text[0]))
      return At(place, "an indented rule outside an if block");
    // "if," or "if|": the first character after the word separates the
    // columns of an if table.
    if (line.text.size() > 2 && line.text.compare(0, 2, "if") == 0 &&
        !IsBlank(line.text[2]) &&
        !std::isalnum(static_cast<unsigned char>(line.text[2])))
      return At(place, "if tables are not supported (write if blocks)");
    const auto [word, rest] = Split(line.text);
    if (word == "if") return ParseIf(place, lines, i);
    if (word == "skip") return ParseSkip(place, rest, rules_.skip_lines);
    if (word == "fields") return ParseFields(place, rest);
    if (word == "separator") return ParseSeparator(place, rest);
    if (word == "date-format") {
      const Outcome<void> format = CheckDateFormat(rest);
      if (rest.empty()) return At(place, "date-format needs a format");
      if (!format.ok()) return At(place, format.reason());
      rules_.date_format = rest;
      rules_.date_format_place = place;
      return {};
    }
    if (word == "decimal-mark") {
      if (rest != "." && rest != ",")
        return At(place, "decimal-mark takes . or ,");
      rules_.decimal_mark = rest[0];
      return {};
    }
    if (word == "newest-first") {
      if (!rest.empty())
        return At(place, "newest-first takes nothing after it");
      rules_.newest_first = true;
      return {};
    }
    if (word == "include") return ParseInclude(place, rest, depth);
    if (word == "end")
      return At(place, "end is a rule of an if block, not of the whole file");
    // An assignment outside an if block becomes a block of its own, so its place among the if
    // blocks is kept in the one list.
    RuleBlock block;
    block.place = place;
    const Outcome<void> assigned = ParseAssignment(place, word, rest, block);
    if (!assigned.ok()) return assigned;
    rules_.blocks.push_back(std::move(block));
    return {};
  }

  static Outcome<void> ParseSkip(const RulePlace& place,
                                 const std::string& rest, int& skip) {
    if (rest.empty()) {
      skip = 1;
      return {};
    }
    // Seven digits are enough for the limit of 1000000 and keep std::stol in range; 9999999 passes
    // the length test and is refused by the comparison.
    if (!AllDigits(rest) || rest.size() > 7 ||
        std::stol(rest) > kMostSkippedLines)
      return At(place, "skip takes a number of lines (or nothing, for 1)");
    skip = static_cast<int>(std::stol(rest));
    return {};
  }

  // Turns each column into a name and, where the name is also a field a rule can set, into an
  // assignment of that column. From "date, payee,, amount" come the names date, payee, an empty
  // one and amount, with date set to %1 and amount to %4; payee gets no assignment and is only a
  // name to refer to.
  Outcome<void> ParseFields(const RulePlace& place, const std::string& rest) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = rest.find(',', start);
      names.push_back(Lower(Trimmed(
          rest.substr(start, comma == std::string::npos ? std::string::npos
                                                        : comma - start))));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    // A second fields list replaces the first whole; old assignments left in would point fields at
    // columns of the earlier list.
    rules_.field_names.clear();
    rules_.field_list_assignments.clear();
    for (std::size_t column = 0; column < names.size(); ++column) {
      const std::string& name = names[column];
      if (!std::all_of(name.begin(), name.end(), FieldNameCharacter))
        return At(place, "\"" + name +
                             "\" is not a field name (letters, digits, _ "
                             "and - only)");
      if (UnsupportedHledgerField(name))
        return At(place, "the field " + name + " is not supported");
      rules_.field_names.push_back(name);
      if (const std::optional<RuleField> field = FieldNamed(name))
        rules_.field_list_assignments.push_back(
            {*field, "%" + std::to_string(column + 1), place});
    }
    return {};
  }

  Outcome<void> ParseSeparator(const RulePlace& place,
                               const std::string& rest) {
    // The value comes trimmed, so a tab or a space can't be given as itself and needs a word. A
    // double quote is refused because it encloses fields.
    const std::string word = Lower(rest);
    if (word == "tab" || rest == "\\t") {
      rules_.separator = '\t';
    } else if (word == "space") {
      rules_.separator = ' ';
    } else if (rest.size() == 1 && rest[0] != '"') {
      rules_.separator = rest[0];
    } else {
      return At(place, "separator takes one character, TAB or SPACE, not \"" +
                           rest + "\"");
    }
    return {};
  }

  Outcome<void> ParseInclude(const RulePlace& place, const std::string& rest,
                             int depth) {
    if (rest.empty()) return At(place, "include needs a file name");
    // The main file is at depth 0, so files down to depth 16 are read and an include in one of
    // those is refused. This is what stops a file that includes itself.
    if (depth >= kDeepestInclude)
      return At(place, "includes nest deeper than " +
                           std::to_string(kDeepestInclude) +
                           " files (does a file include itself?)");
    // Relative to the file holding the include, not to the main rules file: inside banks/a.rules,
    // common.rules is read as banks/common.rules.
    const std::string path =
        rest[0] == '/' ? rest : FolderOf(place.file) + rest;
    const Outcome<void> included = ParseFile(path, depth + 1);
    if (!included.ok())
      return RefusedWith(included.reason() + " (included from " + place.Said() +
                         ")");
    return {};
  }

  static Outcome<void> ParseAssignment(const RulePlace& place,
                                       const std::string& word,
                                       const std::string& rest,
                                       RuleBlock& block) {
    const std::string name = Lower(word);
    const std::optional<RuleField> field = FieldNamed(name);
    if (!field) {
      if (UnsupportedHledgerField(name))
        return At(place, "the field " + name + " is not supported");
      return At(place, "\"" + word + "\" is not a rule this reader knows");
    }
    block.assignments.push_back({*field, rest, place});
    return {};
  }

  // Comes in with i just past the if line and goes through three stages: a matcher on the if line
  // itself, more matchers on unindented lines, then the indented rules. It leaves i at the first
  // unindented line after the rules, which ParseTopLine takes next.
  Outcome<void> ParseIf(const RulePlace& place, const std::vector<Line>& lines,
                        std::size_t& i) {
    RuleBlock block;
    block.place = place;
    const std::string first = Trimmed(lines[i - 1].text.substr(2));
    if (!first.empty()) {
      const Outcome<void> matcher = AddMatcher(place, first, block);
      if (!matcher.ok()) return matcher;
    }
    // Matchers on the lines below, not indented, up to the first rule.
    while (i < lines.size() &&
           !IsBlank(lines[i].text.empty() ? ' ' : lines[i].text[0])) {
      const Line& line = lines[i];
      // A comment line ends the matchers, as a blank one does. If an unindented line follows it,
      // the loop below stops there with no rule read, and the block is refused.
      if (Skipped(line.text)) break;
      const Outcome<void> matcher =
          AddMatcher({place.file, line.number}, line.text, block);
      if (!matcher.ok()) return matcher;
      ++i;
    }
    if (block.matchers.empty()) return At(place, "an if block needs a matcher");
    // The rules, indented; blank and comment lines among them are passed.
    std::size_t rules = 0;
    for (; i < lines.size(); ++i) {
      const Line& line = lines[i];
      if (Skipped(line.text)) continue;
      if (!IsBlank(line.text[0])) break;
      const Outcome<void> rule =
          AddBlockRule({place.file, line.number}, Trimmed(line.text), block);
      if (!rule.ok()) return rule;
      ++rules;
    }
    if (rules == 0)
      return At(place,
                "an if block needs at least one indented rule under "
                "its matchers");
    // Added only when complete, after its matchers have noted blocks.size() as its index. Adding
    // another block in between would send their columns to the wrong one.
    rules_.blocks.push_back(std::move(block));
    return {};
  }

  // Takes the marks off the front in order, & first and then %field, and compiles what is left: "&
  // %code ^DD" gives a joined matcher on the field code with the expression ^DD.
  Outcome<void> AddMatcher(const RulePlace& place, std::string text,
                           RuleBlock& block) {
    text = Trimmed(text);
    bool joined = false;
    if (!text.empty() && text[0] == '&') {
      if (block.matchers.empty())
        return At(place,
                  "& joins a matcher to the one before, and there is "
                  "none");
      joined = true;
      text = Trimmed(text.substr(1));
    }
    if (!text.empty() && text[0] == '!')
      return At(place, "negated matchers (!) are not supported");
    std::string field;
    if (!text.empty() && text[0] == '%') {
      std::size_t end = 1;
      while (end < text.size() && FieldNameCharacter(text[end])) ++end;
      field = Lower(text.substr(1, end - 1));
      if (field.empty() || end == text.size() || !IsBlank(text[end]))
        return At(place,
                  "a field matcher is %FIELD then a regular "
                  "expression");
      text = Trimmed(text.substr(end));
    }
    Outcome<RuleRegex> regex = RuleRegex::Compile(text);
    if (!regex.ok()) return At(place, regex.reason());
    // Column 0, the whole record, stands until ResolveMatcherFields puts in the column of a named
    // field.
    block.matchers.push_back({0, regex.value(), joined});
    // The block is added to the rules next, at this index.
    if (!field.empty())
      pending_fields_.push_back(
          {field, place, rules_.blocks.size(), block.matchers.size() - 1});
    return {};
  }

  static Outcome<void> AddBlockRule(const RulePlace& place,
                                    const std::string& text, RuleBlock& block) {
    const auto [word, rest] = Split(text);
    if (word == "skip") return ParseSkip(place, rest, block.skip);
    if (word == "end") {
      if (!rest.empty()) return At(place, "end takes nothing after it");
      block.end = true;
      return {};
    }
    const std::string name = Lower(word);
    // Names known but not supported go on to ParseAssignment, which words their refusal. Other
    // words, include among them, stop here, so no file can add blocks while this one is half
    // built.
    if (!FieldNamed(name) && !UnsupportedHledgerField(name))
      return At(place, "\"" + word +
                           "\" is not a rule an if block can hold (an "
                           "assignment, skip or end)");
    return ParseAssignment(place, word, rest, block);
  }

  // Field matchers name their field by its name in the fields list, which
  // may come later in the file.
  Outcome<void> ResolveMatcherFields() {
    for (const PendingField& pending : pending_fields_) {
      int column = 0;
      if (AllDigits(pending.name)) {
        // %3 is column 3 directly, without a look at the fields list. More than four digits become
        // 0, which keeps std::stoi in range and is refused below.
        column = pending.name.size() > 4 ? 0 : std::stoi(pending.name);
      } else {
        column = rules_.ColumnOf(pending.name);
      }
      if (column <= 0)
        return At(pending.place,
                  "%" + pending.name + " is not a field of the fields list");
      // Both indexes still hold, because blocks are only added at the end.
      rules_.blocks[pending.block].matchers[pending.matcher].column = column;
    }
    return {};
  }

  // Looks at what is assigned anywhere, whatever the conditions: a date set only in an if block is
  // enough here, though a record that does not meet the block gets no date from it. Either
  // amount-in or amount-out alone also passes.
  Outcome<void> CheckComplete(const std::string& path) {
    // Indexed by the value of RuleField, so kRuleFieldCount has to grow with that list.
    bool assigned[kRuleFieldCount] = {};
    for (const FieldAssignment& a : rules_.field_list_assignments)
      assigned[static_cast<int>(a.field)] = true;
    for (const RuleBlock& block : rules_.blocks)
      for (const FieldAssignment& a : block.assignments)
        assigned[static_cast<int>(a.field)] = true;
    const auto has = [&](RuleField field) {
      return assigned[static_cast<int>(field)];
    };
    if (!has(RuleField::kDate))
      return RefusedWith(path +
                         ": no rule gives the date (name a column "
                         "date in the fields list, or assign date)");
    if (!has(RuleField::kAmount) && !has(RuleField::kAmountIn) &&
        !has(RuleField::kAmountOut))
      return RefusedWith(path +
                         ": no rule gives the amount (amount, or "
                         "amount-in and amount-out)");
    if (!has(RuleField::kAccount1))
      return RefusedWith(path +
                         ": no rule gives account1, the bank "
                         "account the statement is of");
    return {};
  }

  struct PendingField {
    std::string name;
    RulePlace place;
    // Indexes rather than pointers, since the block is not in the list yet when this is noted and
    // the list may move as it grows.
    std::size_t block;
    std::size_t matcher;
  };

  // A reference, so the reader has to outlive the parser; ReadCsvRules uses both within one call.
  const RulesFileReader& read_;
  CsvRules rules_;
  std::vector<PendingField> pending_fields_;
};

}  // namespace

const char* RuleFieldName(RuleField field) {
  for (const NamedField& named : kFieldNames)
    if (named.field == field) return named.name;
  return "?";
}

int CsvRules::ColumnOf(const std::string& name) const {
  const std::string lower = Lower(name);
  for (std::size_t i = 0; i < field_names.size(); ++i)
    if (field_names[i] == lower) return static_cast<int>(i + 1);
  return 0;
}

Outcome<CsvRules> ReadCsvRules(const std::string& path,
                               const RulesFileReader& read) {
  return RulesParser(read).Parse(path);
}

}  // namespace books
