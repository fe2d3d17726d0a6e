/*
 * Turns a typed answer into a PostingSearch and scans postings for the first match, by reference
 * text or by amount.
 */
#include "accountenquiry/posting_search.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "library/entry_checks.h"

namespace books {
namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool AmountIs(double amount, double wanted) {
  // Wanted 25.00 matches 25.00 and -25.00; wanted -25.00 matches only -25.00.
  const double found = wanted < 0 ? amount : std::fabs(amount);
  return std::fabs(found - wanted) < 0.005;
}

}  // namespace

std::optional<PostingSearch> SearchFor(const std::string& answer) {
  const std::size_t first = answer.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  PostingSearch search;
  // "  INV7 " has first 2 and last 5, so 5 + 1 - 2 = 4 characters are kept.
  search.text = answer.substr(first, answer.find_last_not_of(' ') + 1 - first);
  const AmountCheck amount = ValidateAmount(search.text);
  if (amount.ok) search.amount = amount.amount;
  return search;
}

std::optional<int> FindPosting(const std::vector<Posting>& postings,
                               const PostingSearch& search, int from) {
  const std::string text = Upper(search.text);
  for (int i = std::max(from, 0); i < static_cast<int>(postings.size()); ++i) {
    const Posting& posting = postings[static_cast<std::size_t>(i)];
    // An amount is tried as text too: "25" also finds reference "INV125".
    if (Upper(posting.reference).find(text) != std::string::npos) return i;
    if (search.amount && AmountIs(posting.amount, *search.amount)) return i;
  }
  return std::nullopt;
}

}  // namespace books
