#include "library/session_context.h"

namespace books {

std::string InstallationOption(const SessionContext& session, int n) {
  if (n < 1 ||
      static_cast<std::size_t>(n) > session.installation_options.size())
    return "";
  return session.installation_options.substr(static_cast<std::size_t>(n) - 1,
                                             1);
}

}  // namespace books
