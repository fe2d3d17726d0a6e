// INMAIN: the stock control main menu. The rows it offers follow the
// installation options; the chosen program is started, "E" goes back to
// the top menu and "QQ" ends the session.
#pragma once

#include <string>
#include <vector>

#include "library/context.h"
#include "library/program_names.h"

namespace books {

struct StockMenuRow {
  std::string text;
  ProgramName program;
  bool program_disk_check = false;
  std::string disk_name;
};

// The shown options in order, built from the nine fixed rows and options 5,
// 47 and 49.
std::vector<StockMenuRow> BuildStockMenu(const std::string& option_5,
                                         const std::string& option_47,
                                         const std::string& option_49);

void RunStockMenu(Context& context);

}  // namespace books
