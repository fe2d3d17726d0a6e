// The session context: one record of named fields handed whole from
// program to program. Programs of the suite read it and write only the few
// fields that belong to them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "library/print_policy.h"

namespace books {

struct SessionContext {
  std::string cursor_left;    // code 29, set by every program at start
  std::string restart_key;    // erases the field being typed
  std::string backspace_key;  // code 8, set by every program at start
  std::string cursor_left_2;  // code 29, set by every program at start
  std::string bell;
  std::string printer_new_page;
  std::string printer_wide_on;
  std::string printer_wide_off;
  std::string option_2_copy;
  std::string company_name;
  std::string nominal_path;
  std::string stock_path;
  std::string account_file_name;
  std::string posting_file_name;
  std::string chart_file_name;
  std::string session_date;        // DD.MM.YY
  float session_date_number = 0;   // YYMMDD
  std::int16_t account_count = 0;  // nominal accounts 1..account_count
  std::string option_3_copy;
  std::string accounts_mode;  // "DRAFT" or "FINAL" along the year-end chain
  std::string ledger_name_file;
  std::string ledger_control_file;
  std::string ledger_transaction_file;
  std::string ledger_path;
  std::string units_path;
  std::string installation_options;
  std::string system_title;
  std::string start_status;  // must read exactly "O.K."

  // Settings of the stock programs beyond the installation options, as
  // the session file gives them; empty keeps the behaviour of a company
  // made before they were there (stock/stock_settings.h reads them).
  std::string valuation;       // "standard", "average" or "fifo"
  std::string negative_stock;  // "yes": issues may take stock below 0
  // "yes": each movement run posts its value to the nominal ledger, on the
  // four accounts named below (stock, what receipts are credited to, cost
  // of sales, stock differences).
  std::string stock_ledger;
  std::string stock_account;
  std::string stock_received_account;
  std::string stock_cost_of_sales_account;
  std::string stock_difference_account;

  // Fields that only the programs outside the suite use, carried unchanged.
  std::map<std::string, std::string> other_fields;

  // How the programs' printing reaches the printer, across the programs
  // of the session: not a field, and not copied with the fields.
  SessionPrint print;
};

// Installation option n (from 1): the n-th character of
// installation_options, or the empty text beyond its end.
std::string InstallationOption(const SessionContext& session, int n);

// The context a session starts with before the file is read: the default
// control texts, today's date, start status "O.K.".
SessionContext DefaultSession(const std::string& today_text,
                              float today_number);

}  // namespace books
