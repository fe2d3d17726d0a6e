// The questions that name a job, which the job ticket and the job cards
// both ask: the assembly, how many to build, the job's reference and its
// date.
#pragma once

#include <optional>
#include <string>

#include "library/context.h"
#include "stock/parts_books.h"

namespace books {

struct JobOrder {
  PartsItem assembly;
  double quantity = 1;
  std::string reference;  // up to 6 characters: the movements' reference
  float date = 0;         // YYMMDD
  std::string date_text;  // DD.MM.YY
};

// Asks on rows 7 to 10; nothing when the operator answers E (or C).
std::optional<JobOrder> AskJobOrder(Context& context, const PartsBooks& books,
                                    const PartsStructures& structures);

// "Job J1  3.00 of A2 BICYCLE": the job as a ticket or card heads it.
std::string JobHeading(Context& context, const PartsBooks& books,
                       const JobOrder& job);

}  // namespace books
