/*
 * Supplies the starting values of a session and reads single option characters out of its option
 * text.
 */
#include "library/session_context.h"

namespace books {

std::string InstallationOption(const SessionContext& session, int n) {
  // Without the lower bound, n = 0 would wrap to a huge position and substr would throw. With the
  // options "YN", n = 2 gives "N" and n = 3 gives "".
  if (n < 1 ||
      static_cast<std::size_t>(n) > session.installation_options.size())
    return "";
  return session.installation_options.substr(static_cast<std::size_t>(n) - 1,
                                             1);
}

SessionContext DefaultSession(const std::string& today_text,
                              float today_number) {
  // Fields not set below stay empty or zero; an account_count of 0 is refused by
  // CheckAccountCount.
  SessionContext session;
  session.cursor_left = "\x1d";
  session.cursor_left_2 = "\x1d";
  session.backspace_key = "\x08";
  session.restart_key = "\x1b";
  session.bell = "\a";
  session.printer_new_page = "\f";
  session.system_title = "ACCOUNTS SYSTEM";
  session.session_date = today_text;
  session.session_date_number = today_number;
  session.ledger_name_file = "CUSTNA";
  session.ledger_control_file = "CUSTCTRL";
  session.ledger_transaction_file = "STRAN";
  session.account_file_name = "NOMACC";
  session.posting_file_name = "NOMPOST";
  session.chart_file_name = "NOMCAT";
  session.start_status = "O.K.";
  return session;
}

}  // namespace books
