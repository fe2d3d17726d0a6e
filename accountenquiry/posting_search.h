// What the account enquiry looks for among an account's postings: a
// reference that holds a text, or an amount.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "nominal/ledger.h"

namespace books {

struct PostingSearch {
  std::string text;  // as typed, blanks at either end dropped
  // The amount when the text is one (ValidateAmount): without a sign it
  // finds a debit or a credit of that size, with a minus sign a credit.
  std::optional<double> amount;
};

// The search an answer asks for; none for an empty answer.
std::optional<PostingSearch> SearchFor(const std::string& answer);

// The index of the first posting from `from` on that the search finds: its
// reference holds the text (upper and lower case alike), or its amount is
// the amount to the penny. None when no posting from there on does.
std::optional<int> FindPosting(const std::vector<Posting>& postings,
                               const PostingSearch& search, int from);

}  // namespace books
