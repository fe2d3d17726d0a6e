/*
 * Gathers postings into an open line, adding up pence until the sum returns to zero, then starts
 * another; the legs point into the caller's vector, which must outlive them and not be resized.
 */
#include "export/posted_lines.h"

#include "export/export_text.h"

namespace books {
namespace {

bool IsZeroPairOf(const ExtractedPosting& first, const ExtractedPosting& next) {
  return Pence(first.amount) == 0 && Pence(next.amount) == 0 &&
         first.date == next.date && next.record == first.record + 1;
}

}  // namespace

std::vector<PostedLine> PostedLines(
    const std::vector<ExtractedPosting>& postings) {
  std::vector<PostedLine> lines;
  PostedLine open;
  for (std::size_t i = 0; i < postings.size(); ++i) {
    open.legs.push_back(&postings[i]);
    open.imbalance += Pence(postings[i].amount);
    if (open.imbalance != 0) continue;
    // With 0.00 in records 8 and 9 on one date, record 8 already sums to 0 but stays open for
    // record 9.
    const bool zero_pair_follows = open.legs.size() == 1 &&
                                   i + 1 < postings.size() &&
                                   IsZeroPairOf(postings[i], postings[i + 1]);
    if (zero_pair_follows) continue;
    lines.push_back(std::move(open));
    open = PostedLine{};
  }
  if (!open.legs.empty()) lines.push_back(std::move(open));
  return lines;
}

}  // namespace books
