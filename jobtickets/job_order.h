// What the job ticket and the job cards share: the questions that name a
// job (the assembly, how many to build, the job's reference and its date),
// the run of the program from job to job, and the start of its report.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "library/context.h"
#include "library/report.h"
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

// What BXTICKET and BXCARDS both run after ProgramStart: the start of a
// parts program titled `title`, then on a fresh screen each time, with the
// parts file as it now stands, a job asked for and handed to `each_job`,
// until the operator answers E and the program returns to the stock menu.
void RunJobProgram(
    Context& context, const std::string& title,
    const std::function<void(const PartsBooks&, const PartsStructures&,
                             const JobOrder&)>& each_job);

// The report a job prints, noted as printing: the company, the date and
// `title` enlarged, a rule, then `headings`.
ReportState StartJobReport(Context& context, const std::string& title,
                           const std::vector<std::string>& headings = {});

// "Job J1  3.00 of A2 BICYCLE": the job as a ticket or card heads it.
std::string JobHeading(Context& context, const PartsBooks& books,
                       const JobOrder& job);

}  // namespace books
