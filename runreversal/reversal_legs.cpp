/*
 * Turns the postings of a run into legs of opposite sign, then folds neighbouring legs back into
 * two-sided report lines. The caller can so post the legs and print the lines from one list.
 */
#include "runreversal/reversal_legs.h"

#include <cmath>

namespace books {
namespace {

constexpr std::size_t kReferenceWidth = 6;

// Compared in rounded hundredths: 12.50 pairs with -12.50. Two zero legs stay apart, as neither is
// above zero.
bool OneLine(const RunLeg& a, const RunLeg& b) {
  return a.date == b.date && (a.amount > 0) != (b.amount > 0) &&
         std::llround(a.amount * 100) == -std::llround(b.amount * 100);
}

void PutSide(RunLine& line, const RunLeg& leg) {
  if (leg.amount >= 0) {
    line.debit_account = leg.account;
    line.debit_reference = leg.reference;
    line.debit_amount = leg.amount;
  } else {
    line.credit_account = leg.account;
    line.credit_reference = leg.reference;
    line.credit_amount = -leg.amount;
  }
}

}  // namespace

std::string ReversalReference(const std::string& reference) {
  std::string kept;
  for (char c : reference)
    if (c != ' ') kept += c;
  // The cut takes the end: "AB1234" becomes "RAB123".
  return ("R" + kept).substr(0, kReferenceWidth);
}

// `accounts` runs parallel to `postings` and must be at least as long.
std::vector<RunLeg> ReversalLegs(const std::vector<Posting>& postings,
                                 const std::vector<int>& accounts, float date) {
  std::vector<RunLeg> legs;
  for (std::size_t i = 0; i < postings.size(); ++i)
    legs.push_back({accounts[i], date, ReversalReference(postings[i].reference),
                    -postings[i].amount});
  return legs;
}

std::vector<RunLine> ReportedLines(const std::vector<RunLeg>& legs) {
  std::vector<RunLine> lines;
  for (std::size_t i = 0; i < legs.size(); ++i) {
    RunLine line;
    line.date = legs[i].date;
    PutSide(line, legs[i]);
    // The increment uses up the partner: 10, -10, 10 gives two lines.
    if (i + 1 < legs.size() && OneLine(legs[i], legs[i + 1]))
      PutSide(line, legs[++i]);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace books
