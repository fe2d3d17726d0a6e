/*
 * Turns parsed statement lines into two-sided posting lines, giving back either the whole list or
 * one refusal for the first line that fails. PostingLinesOf drives the work: it resolves both
 * account texts of a line through FindStatementAccount, tests the accounts, the year and the
 * amount in that order, and then fills in the posting with a reference from PostingReference.
 * Names are compared through NameKey on both sides, so a change to it moves what counts as the
 * same account. The reconciliation also calls PostingReference to recognise imported postings, so
 * its choice of characters must stay in step with what the ledger already holds.
 */
#include "bankstatement/posting_lines.h"

#include <cctype>
#include <unordered_map>

namespace books {
namespace {

// Upper case, blanks squeezed to one and none at either end, ':' as the
// export writes it ('-'): the form two spellings of one name share.
std::string NameKey(const std::string& text) {
  std::string key;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\t') {
      // A blank is only noted here and written by the next character, so leading and trailing ones
      // drop out: "  Rent  a:c " gives "RENT A-C".
      blank = !key.empty();
      continue;
    }
    if (blank) key += ' ';
    blank = false;
    key += c == ':'
               ? '-'
               : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return key;
}

RefusalReason Fault(const std::string& file, const StatementLine& line,
                    const char* field, const std::string& what) {
  return RefusedWith(file + " line " + std::to_string(line.line) + ", " +
                     field + ": " + what);
}

}  // namespace

Outcome<int> FindStatementAccount(const std::string& text,
                                  const std::vector<std::string>& names) {
  const std::string key = NameKey(text);
  if (key.empty()) return RefusedWith("no account is named");
  std::size_t digits = 0;
  while (digits < key.size() && key[digits] >= '0' && key[digits] <= '9')
    ++digits;
  // Leading digits are an account number only when they end the key or a blank follows; "1ST FLOOR
  // RENT" is looked up as a name.
  if (digits > 0 && (digits == key.size() || key[digits] == ' ')) {
    const std::string number = key.substr(0, digits);
    // More than six digits become 0, which the range test refuses; this also keeps std::stol from
    // throwing on a number too long for it.
    const long account = digits > 6 ? 0 : std::stol(number);
    if (account < 1 || account > static_cast<long>(names.size()))
      return RefusedWith("the ledger has no account " + number +
                         " (it has 1 to " + std::to_string(names.size()) + ")");
    // A name given after the number must match the stored one, so a mistyped number is refused
    // instead of posting to another account.
    const std::string named =
        digits == key.size() ? "" : key.substr(digits + 1);
    const std::string stored = NameKey(names[account - 1]);
    if (!named.empty() && named != stored)
      return RefusedWith("account " + number + " is " +
                         (stored.empty() ? "unnamed" : "named " + stored) +
                         ", not " + named);
    return static_cast<int>(account);
  }
  // Zero means no match yet, as accounts count from 1. The search goes on after a match so that a
  // second account of the same name is refused.
  int found = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (NameKey(names[i]) != key) continue;
    if (found != 0)
      return RefusedWith("two accounts are named " + key + " (" +
                         std::to_string(found) + " and " +
                         std::to_string(i + 1) + "); name it by its number");
    found = static_cast<int>(i + 1);
  }
  if (found == 0) return RefusedWith("the ledger has no account named " + key);
  return found;
}

std::string PostingReference(const StatementLine& line) {
  const std::string& from = line.code.empty() ? line.description : line.code;
  std::string reference;
  for (char c : from) {
    // The width is tested before the end is trimmed, so a cut just after a blank gives a shorter
    // reference: "ABCDE FG" becomes "ABCDE".
    if (reference.size() == kPostingReferenceWidth) break;
    // Bytes from 0x80 up are dropped whether char is signed (they are below 0x20) or not (they are
    // above 0x7e).
    if (c < 0x20 || c > 0x7e) continue;  // the ledger's texts are not UTF-8
    if (c == ' ' && (reference.empty() || reference.back() == ' ')) continue;
    reference += c;
  }
  while (!reference.empty() && reference.back() == ' ') reference.pop_back();
  return reference;
}

Outcome<std::vector<ImportLine>> PostingLinesOf(
    const StatementLines& statement, const std::vector<std::string>& names,
    const std::string& file, std::int64_t most_pence) {
  std::vector<ImportLine> lines;
  lines.reserve(statement.lines.size());
  // A statement names a few accounts over and over: each text is looked
  // up among the names once.
  std::unordered_map<std::string, Outcome<int>> found;
  // Refusals are kept as well as accounts. The reference handed back stays valid when a later text
  // is added, since an unordered_map does not move its elements; `bank` below relies on that while
  // `other` is looked up.
  const auto account = [&](const std::string& text) -> const Outcome<int>& {
    auto at = found.find(text);
    if (at == found.end())
      at = found.emplace(text, FindStatementAccount(text, names)).first;
    return at->second;
  };
  for (const StatementLine& line : statement.lines) {
    const Outcome<int>& bank = account(line.account1);
    if (!bank.ok()) return Fault(file, line, "account1", bank.reason());
    const Outcome<int>& other = account(line.account2);
    if (!other.ok()) return Fault(file, line, "account2", other.reason());
    if (bank.value() == other.value())
      return Fault(file, line, "account2",
                   "account " + std::to_string(bank.value()) +
                       " is the bank account itself; a line posted to one "
                       "account on both sides changes nothing");
    if (line.date.year < 1950 || line.date.year > 2049)
      return Fault(file, line, "date",
                   line.date.Iso() +
                       " is outside 1950 to 2049, the years the ledger's "
                       "two-digit dates hold");
    const std::int64_t pence = line.pence < 0 ? -line.pence : line.pence;
    if (pence >= most_pence)
      return Fault(file, line, "amount",
                   "the amount is beyond what a posting run takes");
    ImportLine posted;
    posted.source = line;
    // 7 March 2024 becomes 24 * 10000 + 3 * 100 + 7 = 240307.
    posted.date_number =
        (line.date.year % 100) * 10000 + line.date.month * 100 + line.date.day;
    // Money into the bank is a debit of the bank account.
    posted.debit_account = line.pence > 0 ? bank.value() : other.value();
    posted.credit_account = line.pence > 0 ? other.value() : bank.value();
    posted.pence = pence;
    posted.reference = PostingReference(line);
    lines.push_back(std::move(posted));
  }
  return lines;
}

}  // namespace books
