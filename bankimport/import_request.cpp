/*
 * Reads the arguments in one pass, taking options wherever they stand and gathering the rest in
 * order; the counts are checked only afterwards, so an unknown option is refused ahead of a
 * missing file.
 */
#include "bankimport/import_request.h"

namespace books {

Outcome<ImportRequest> ParseImportRequest(
    const std::vector<std::string>& args) {
  ImportRequest request;
  std::vector<std::string> positional;
  bool rules = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--dry-run") {
      request.dry_run = true;
    } else if (arg == "--rules") {
      if (i + 1 >= args.size()) return RefusedWith("--rules needs a file");
      // The next word is taken whatever it looks like, even "--dry-run"; a repeated --rules
      // replaces the earlier file.
      request.rules = args[++i];
      rules = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return RefusedWith("unknown option " + arg);
    } else {
      // A lone "-" counts as positional too.
      positional.push_back(arg);
    }
  }
  if (positional.empty()) return RefusedWith("the session file is missing");
  if (positional.size() < 2) return RefusedWith("the statement is missing");
  if (positional.size() > 2) return RefusedWith("too many arguments");
  if (!rules) return RefusedWith("name the rules file: --rules RULES");
  request.session_file = positional[0];
  request.statement = positional[1];
  return request;
}

}  // namespace books
