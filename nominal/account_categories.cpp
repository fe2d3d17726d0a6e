/*
 * Loads the account category file into two tables and answers lookups from them. The file is one
 * run of values: the number of categories, four values for each category, then one category code
 * for each account. LoadCategories checks the account count first, since it decides how many codes
 * are read, and builds both tables aside before replacing the old ones. The lookups work on the
 * loaded tables and report a miss in their result, not as a refusal.
 */
#include "nominal/account_categories.h"

#include <optional>
#include <string>

#include "library/entry_checks.h"
#include "nominal/category_values.h"

namespace books {
namespace {

RefusalReason CategoryFileRefusal(const std::string& path,
                                  const std::string& why) {
  return RefusedWith("The account category file\n" + path + "\n" + why);
}

// Reads the `count` category entries; the count has been checked.
Outcome<void> ReadCategoryEntries(CategoryValueReader& values, long count,
                                  std::vector<Category>& out,
                                  const std::string& path) {
  for (long i = 1; i <= count; ++i) {
    Category entry;
    const std::optional<std::string> code = values.NextText();
    const std::optional<std::string> description =
        code ? values.NextText() : std::nullopt;
    bool malformed = false;
    std::optional<long> first =
        description ? values.NextNumber(malformed) : std::nullopt;
    std::optional<long> last;
    // Each value is read only if the one before it was found, so a file ending anywhere in the
    // entry leaves last empty. NextNumber clears malformed on entry, so reading on after a bad
    // first number would lose the fault.
    if (first && !malformed) last = values.NextNumber(malformed);
    // Tested before the missing last number: a malformed first number also leaves last empty and
    // would otherwise be reported as the end of the file.
    if (malformed)
      return CategoryFileRefusal(
          path, "has an account number in category entry " + std::to_string(i) +
                    " that is not a whole number.");
    if (!last)
      return CategoryFileRefusal(path, "ends in category entry " +
                                           std::to_string(i) + " of " +
                                           std::to_string(count) + ".");
    entry.code = *code;
    entry.description = *description;
    entry.first_account = static_cast<int>(*first);
    entry.last_account = static_cast<int>(*last);
    out.push_back(std::move(entry));
  }
  return Outcome<void>{};
}

}  // namespace

// The two parts are joined with nothing between them, so nominal_path must bring its own
// separator.
std::string AccountCategories::ChartFilePath() const {
  return context_.session.nominal_path + context_.session.chart_file_name;
}

Outcome<void> CheckAccountCount(const SessionContext& session) {
  const int n = session.account_count;
  if (n < 1 || n > kMaxAccounts)
    return RefusedWith("The number of nominal accounts (" + std::to_string(n) +
                       ") must be from 1 to " + std::to_string(kMaxAccounts) +
                       ".");
  return Outcome<void>{};
}

// The file is read whole and is not left open: `handle` stays free for the
// account file.
Outcome<void> AccountCategories::LoadCategories(int /*handle*/) {
  Outcome<void> count_check = CheckAccountCount(context_.session);
  if (!count_check.ok()) return count_check;
  const std::string path = ChartFilePath();
  if (const std::string problem = FileProblem(context_.platform.disk, path);
      !problem.empty())
    return CategoryFileRefusal(path, "cannot be read: " + problem + ".");
  const std::optional<std::string> content =
      context_.platform.disk.ReadWhole(path);
  if (!content)
    return CategoryFileRefusal(path, "is missing or cannot be read.");
  CategoryValueReader values(*content);
  bool malformed = false;
  const std::optional<long> count = values.NextNumber(malformed);
  // No value at all also covers a file holding only blanks and line ends. Such a file leaves
  // malformed false, so this case needs its own test.
  if (!count) return CategoryFileRefusal(path, "is empty.");
  if (malformed)
    return CategoryFileRefusal(path,
                               "does not start with the number of categories.");
  // Checked before any entry is read, as this count drives the reading loop.
  if (*count < 0 || *count > kMaxLedgerCategories)
    return CategoryFileRefusal(
        path, "holds " + std::to_string(*count) + " categories; from 0 to " +
                  std::to_string(kMaxLedgerCategories) + " are allowed.");
  std::vector<Category> read_categories;
  if (Outcome<void> read =
          ReadCategoryEntries(values, *count, read_categories, path);
      !read.ok())
    return read;
  const int n = context_.session.account_count;
  std::vector<std::string> codes;
  // Codes are matched to accounts purely by position, so one missing code shifts those after it.
  // Values beyond the last account are ignored.
  for (int account = 1; account <= n; ++account) {
    std::optional<std::string> code = values.NextText();
    if (!code)
      return CategoryFileRefusal(
          path, "ends after " + std::to_string(account - 1) + " of the " +
                    std::to_string(n) + " account category codes.");
    codes.push_back(std::move(*code));
  }
  // Nothing after this point can refuse the file, so the two tables change together or not at all.
  categories_ = std::move(read_categories);
  account_category_ = std::move(codes);
  return Outcome<void>{};
}

// The first entry in file order wins when a code occurs twice. An unknown code gives the range 0
// to 0 with "NOT FOUND" as its description.
CategoryRange AccountCategories::FindCategory(const std::string& code) const {
  for (const Category& entry : categories_)
    if (entry.code == code)
      return CategoryRange{entry.first_account, entry.last_account,
                           entry.description};
  return CategoryRange{0, 0, "NOT FOUND"};
}

AccountCheck AccountCategories::CheckAccountNumber(
    const std::string& text) const {
  AccountCheck check;
  if (!CheckDigits(text)) return check;
  long n = 0;
  for (char c : text) {
    n = n * 10 + (c - '0');
    if (n > kMaxAccounts) return check;  // long texts cannot overflow
  }
  // With 120 accounts in the session, "34" passes, while "0" and "121" come back without the "Y"
  // flag.
  if (n == 0 || n > context_.session.account_count) return check;
  check.flag = "Y";
  check.account = static_cast<int>(n);
  // The category stays empty if no table is loaded; the account number is still accepted.
  check.category = CategoryOf(static_cast<int>(n));
  return check;
}

std::string AccountCategories::CategoryOf(int n) const {
  if (n < 1 || n > static_cast<int>(account_category_.size())) return "";
  return account_category_[static_cast<std::size_t>(n - 1)];
}

}  // namespace books
