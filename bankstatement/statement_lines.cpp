/*
 * Picks, for each record, the rule assignment that wins each field, then turns the winners into a
 * line. ReadStatementLines fills a table of choices, first from the fields list, then from the
 * blocks in their order, a later assignment replacing an earlier one. LineReader works out the
 * values from that table only once the record is known to be kept. The table points into the
 * rules, which must stay alive and unmoved meanwhile. The first refusal ends the reading, and the
 * finished lines are put in date order last.
 */
#include "bankstatement/statement_lines.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace books {
namespace {

// The winning assignment for one field, null when no rule gives one. `top_level` tells whether it
// came from a block applied without matching, which is how an account2 is later known to be
// suspense.
struct Chosen {
  const FieldAssignment* assignment = nullptr;
  bool top_level = false;
};
using Choices = std::array<Chosen, kRuleFieldCount>;

std::string Trimmed(const std::string& text) {
  std::size_t start = 0, end = text.size();
  while (start < end && std::isspace(static_cast<unsigned char>(text[start])))
    ++start;
  while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
    --end;
  return text.substr(start, end - start);
}

// The hyphen counts, so "%amount-in" is taken as one name.
bool NameCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

// The value with each %name and %N replaced by that CSV field, its outer
// blanks taken off; a name that is no field stays as it is written.
std::string Interpolated(const std::string& value, const CsvRecord& record,
                         const CsvRules& rules) {
  std::string out;
  for (std::size_t i = 0; i < value.size();) {
    if (value[i] != '%') {
      out += value[i++];
      continue;
    }
    std::size_t end = i + 1;
    while (end < value.size() && NameCharacter(value[end])) ++end;
    const std::string name = value.substr(i + 1, end - i - 1);
    int column = 0;
    if (!name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
          return c >= '0' && c <= '9';
        })) {
      // Numbers of more than four digits never reach std::stoi, which would throw on one too large
      // for an int; -1 then adds nothing to the result.
      column = name.size() > 4 ? -1 : std::stoi(name);
    } else if (!name.empty()) {
      column = rules.ColumnOf(name);
    }
    // A column past the end of the record adds nothing, while 0 keeps the text as written, so
    // "50%" and "%0" come out unchanged. What a field brings in is not scanned again, so a "%" in
    // the bank's own text stays.
    if (column > 0) {
      if (static_cast<std::size_t>(column) <= record.fields.size())
        out += Trimmed(record.fields[column - 1]);
    } else if (column == 0) {
      out += value.substr(i, end - i);
    }
    i = end;
  }
  return out;
}

// Joins with commas whatever the statement's separator, and puts no quotes back: the fields TESCO
// and 1.00 give "TESCO,1.00".
std::string WholeRecord(const CsvRecord& record) {
  std::string text;
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    if (i > 0) text += ',';
    text += record.fields[i];
  }
  return text;
}

bool Matches(const RuleBlock& block, const CsvRecord& record,
             const std::string& whole) {
  // Groups joined by "&" are AND'ed; the groups are OR'ed.
  bool any = false;
  // A group starts true and any failed matcher makes it false. Take A, B and "& C" where only B
  // matches: A's group closes false, B opens a new one, C fails it, and the block does not match.
  bool group = true;
  for (std::size_t i = 0; i < block.matchers.size(); ++i) {
    const RecordMatcher& matcher = block.matchers[i];
    if (i > 0 && !matcher.and_with_previous) {
      any = any || group;
      group = true;
    }
    // One failed matcher settles its group. The test for a new group stands above this, so the
    // next group still gets its turn.
    if (!group) continue;
    // A field past the end of the record is matched as empty text. Fields keep their outer blanks
    // here, unlike in interpolation.
    const std::string& text =
        matcher.column == 0
            ? whole
            : (static_cast<std::size_t>(matcher.column) <= record.fields.size()
                   ? record.fields[matcher.column - 1]
                   : std::string());
    group = matcher.regex.Search(text);
  }
  // The last group has no successor to close it in the loop, so it is counted here.
  return any || group;
}

// Holds references only, so the rules and the file name must outlive it.
struct LineReader {
  const CsvRules& rules;
  const std::string& file;

  RefusalReason Fault(const CsvRecord& record, RuleField field,
                      const std::string& what) const {
    return RefusedWith(file + " line " + std::to_string(record.line) + ", " +
                       RuleFieldName(field) + ": " + what);
  }

  // Empty both for a field no rule assigns and for one whose value comes out blank; Has tells the
  // two apart.
  std::string Value(const Choices& chosen, RuleField field,
                    const CsvRecord& record) const {
    const Chosen& choice = chosen[static_cast<int>(field)];
    return choice.assignment == nullptr
               ? std::string()
               : Trimmed(Interpolated(choice.assignment->value, record, rules));
  }

  bool Has(const Choices& chosen, RuleField field) const {
    return chosen[static_cast<int>(field)].assignment != nullptr;
  }

  // An assigned amount wins even when its value is blank, and amount-in and amount-out are then
  // not looked at. Otherwise exactly one of the pair must be non-zero: an amount-out of "25.00"
  // beside a blank amount-in gives -2500.
  Outcome<std::int64_t> Amount(const Choices& chosen,
                               const CsvRecord& record) const {
    // Blank text parses as 0, so an empty column and a written zero are treated alike below.
    const auto parse = [&](RuleField field) -> Outcome<std::int64_t> {
      const Outcome<std::int64_t> pence = ParseStatementAmount(
          Value(chosen, field, record), rules.decimal_mark);
      if (!pence.ok()) return Fault(record, field, pence.reason());
      return pence;
    };
    if (Has(chosen, RuleField::kAmount)) {
      Outcome<std::int64_t> pence = parse(RuleField::kAmount);
      if (pence.ok() && pence.value() == 0)
        return Fault(record, RuleField::kAmount,
                     "the amount is empty or zero; a line that moves no "
                     "money cannot be posted");
      return pence;
    }
    const Outcome<std::int64_t> in = parse(RuleField::kAmountIn);
    if (!in.ok()) return in;
    const Outcome<std::int64_t> out = parse(RuleField::kAmountOut);
    if (!out.ok()) return out;
    if (in.value() != 0 && out.value() != 0)
      return Fault(record, RuleField::kAmountIn,
                   "both amount-in and amount-out have a value");
    if (in.value() == 0 && out.value() == 0)
      return Fault(record, RuleField::kAmountIn,
                   "neither amount-in nor amount-out has a value; a line "
                   "that moves no money cannot be posted");
    // An amount-out has its sign turned whatever it was, so one written "-25.00" comes out as
    // 2500.
    return in.value() != 0 ? in.value() : -out.value();
  }

  Outcome<StatementLine> Line(const Choices& chosen,
                              const CsvRecord& record) const {
    // A longer record is accepted. A shorter one would otherwise have its missing columns read as
    // blank.
    if (record.fields.size() < rules.field_names.size())
      return RefusedWith(file + " line " + std::to_string(record.line) +
                         " has " + std::to_string(record.fields.size()) +
                         " fields; the fields list names " +
                         std::to_string(rules.field_names.size()));
    StatementLine line;
    line.line = record.line;
    const Outcome<StatementDate> date = ParseStatementDate(
        Value(chosen, RuleField::kDate, record), rules.date_format);
    if (!date.ok()) return Fault(record, RuleField::kDate, date.reason());
    line.date = date.value();
    const std::string date2 = Value(chosen, RuleField::kDate2, record);
    // A second date is only checked and does not go into the line, but one that cannot be read
    // still refuses it.
    if (!date2.empty()) {
      const Outcome<StatementDate> second =
          ParseStatementDate(date2, rules.date_format);
      if (!second.ok())
        return Fault(record, RuleField::kDate2, second.reason());
    }
    const Outcome<std::int64_t> pence = Amount(chosen, record);
    // Amount has already put the file, line and field into the reason, so Fault is not applied
    // again.
    if (!pence.ok()) return RefusedWith(pence.reason());
    line.pence = pence.value();
    line.description = Value(chosen, RuleField::kDescription, record);
    line.code = Value(chosen, RuleField::kCode, record);
    line.comment = Value(chosen, RuleField::kComment, record);
    line.account1 = Value(chosen, RuleField::kAccount1, record);
    if (line.account1.empty())
      return Fault(record, RuleField::kAccount1,
                   "no rule names the bank account for this line");
    line.account2 = Value(chosen, RuleField::kAccount2, record);
    if (line.account2.empty())
      return Fault(record, RuleField::kAccount2,
                   "no rule places this line, and there is no top-level "
                   "account2 to hold it in suspense");
    // The winning assignment decides: an account2 from the fields list or a matching block is not
    // suspense, while a top-level one is, even when it replaced the choice of an earlier matching
    // block.
    line.in_suspense = chosen[static_cast<int>(RuleField::kAccount2)].top_level;
    // Unlike the amount, a balance may be blank, which leaves it unset, and may be zero.
    const std::string balance = Value(chosen, RuleField::kBalance, record);
    if (!balance.empty()) {
      // The amount reader passes a currency word with no figure as 0; a
      // balance of 0 read from no figure at all would be made up.
      if (balance.find_first_of("0123456789") == std::string::npos)
        return Fault(record, RuleField::kBalance,
                     "\"" + balance + "\" is not a balance");
      const Outcome<std::int64_t> pence =
          ParseStatementAmount(balance, rules.decimal_mark);
      if (!pence.ok())
        return Fault(record, RuleField::kBalance, pence.reason());
      line.balance = pence.value();
    }
    return line;
  }
};

}  // namespace

Outcome<StatementLines> ReadStatementLines(
    const std::vector<CsvRecord>& records, const CsvRules& rules,
    const std::string& file) {
  StatementLines read;
  read.lines.reserve(records.size());
  const LineReader reader{rules, file};
  // The whole record is joined only for rules that match it whole.
  bool matches_whole = false;
  for (const RuleBlock& block : rules.blocks)
    for (const RecordMatcher& matcher : block.matchers)
      matches_whole = matches_whole || matcher.column == 0;
  int skipping = 0;
  // The header records passed here are not counted in `skipped`.
  for (std::size_t r = std::min<std::size_t>(rules.skip_lines, records.size());
       r < records.size(); ++r) {
    const CsvRecord& record = records[r];
    if (skipping > 0) {
      --skipping;
      ++read.skipped;
      continue;
    }
    Choices chosen{};
    for (const FieldAssignment& a : rules.field_list_assignments)
      chosen[static_cast<int>(a.field)] = {&a, false};
    const std::string whole =
        matches_whole ? WholeRecord(record) : std::string();
    int skip = 0;
    bool end = false;
    for (const RuleBlock& block : rules.blocks) {
      const bool top = block.TopLevel();
      if (!top && !Matches(block, record, whole)) continue;
      for (const FieldAssignment& a : block.assignments)
        chosen[static_cast<int>(a.field)] = {&a, top};
      // The first non-zero skip among the blocks that apply stands; later ones neither replace it
      // nor add to it.
      if (skip == 0) skip = block.skip;
      end = end || block.end;
    }
    // An end rule beats a skip and counts this record too: with 10 records and the end at index 7,
    // 3 are added.
    if (end) {
      read.skipped += static_cast<int>(records.size() - r);
      break;
    }
    // A skip of 3 passes this record and the next two. It is settled before the line is read, so a
    // record without a valid date can be skipped without refusing the statement.
    if (skip > 0) {
      skipping = skip - 1;
      ++read.skipped;
      continue;
    }
    Outcome<StatementLine> line = reader.Line(chosen, record);
    if (!line.ok()) return RefusedWith(line.reason());
    read.lines.push_back(std::move(line.value()));
  }
  std::vector<StatementLine>& lines = read.lines;
  // Must come before the stable sort, which leaves equal dates as it finds them. A and B of 3
  // March followed by C of 1 March turn into C, B, A; sorting alone would give C, A, B.
  if (!lines.empty() &&
      (rules.newest_first || lines.front().date > lines.back().date))
    std::reverse(lines.begin(), lines.end());
  // Compares the date alone, so lines of one day count as equal and keep their order.
  const auto earlier = [](const StatementLine& a, const StatementLine& b) {
    return a.date < b.date;
  };
  // Most statements are in date order already: nothing is moved then.
  if (!std::is_sorted(lines.begin(), lines.end(), earlier))
    std::stable_sort(lines.begin(), lines.end(), earlier);
  return read;
}

}  // namespace books
