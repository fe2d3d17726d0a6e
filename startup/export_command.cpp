/*
 * Settles which export the flags ask for, reads the session file, and hands a filled request to
 * ExportStock or ExportBooks, whose status is returned. Conflicts between flags and a bad date are
 * refused first, before the session file is read. One table ties each flag to its family, ledger
 * or stock, and to the format or kind that the request carries.
 */
#include "startup/export_command.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "export/books_export.h"
#include "export/stock_export.h"
#include "library/runtime.h"
#include "startup/session_file.h"
#include "storage/file_system.h"

namespace books {

namespace {

// `stock` tells which of the last two members counts; the other is only value-initialized and must
// not be read.
struct ExportChoice {
  const char* flag;
  bool stock;
  ExportFormat format;         // of the ledger's exports
  StockExportKind stock_kind;  // of the stock exports
};

// The journal has to stay first, because ChosenExport falls back to entry 0 when no flag is given.
constexpr std::array kExportChoices = {
    ExportChoice{"--journal", false, ExportFormat::kJournal, {}},
    ExportChoice{"--csv", false, ExportFormat::kCsv, {}},
    ExportChoice{"--beancount", false, ExportFormat::kBeancount, {}},
    ExportChoice{"--stock-csv", true, {}, StockExportKind::kMovements},
    ExportChoice{"--stock", true, {}, StockExportKind::kValuation},
    ExportChoice{"--parts-csv", true, {}, StockExportKind::kParts},
};

// The one export asked for (the journal when none is named), or the words
// that refuse two.
Outcome<ExportChoice> ChosenExport(const CommandArguments& arguments) {
  const ExportChoice* chosen = nullptr;
  for (const ExportChoice& choice : kExportChoices) {
    if (!arguments.Has(choice.flag)) continue;
    // Flags are met in table order, not as typed: both `--csv --stock` and `--stock --csv` give
    // "give one export: --csv or --stock". Two of one family, such as --journal and --csv, fall to
    // the next test, which lists that family.
    if (chosen != nullptr && chosen->stock != choice.stock)
      return RefusedWith(std::string("give one export: ") + chosen->flag +
                         " or " + choice.flag);
    if (chosen != nullptr)
      return RefusedWith(chosen->stock
                             ? "give one of --stock-csv, --stock and "
                               "--parts-csv"
                             : "give one of --journal, --csv and --beancount");
    chosen = &choice;
  }
  return chosen != nullptr ? *chosen : kExportChoices[0];
}

// The --as-at date as a day number, or the words that refuse it.
Outcome<float> AsAtDate(const std::string& value) {
  const Outcome<float> date = ReadAsAtDate(value);
  if (!date.ok())
    return RefusedWith("--as-at needs " + date.reason() + ", not " + value);
  return date.value();
}

}  // namespace

int RunExportCommand(const CommandArguments& arguments, std::ostream& out,
                     std::ostream& errors) {
  const Outcome<ExportChoice> choice = ChosenExport(arguments);
  if (!choice.ok()) return arguments.Refuse(errors, choice.reason());
  const std::optional<std::string> as_at = arguments.Value("--as-at");
  // `stock` is tested first because a ledger choice has no meaningful stock_kind. With --as-at
  // alone the choice is the journal, so that is refused too.
  if (as_at && !(choice.value().stock &&
                 choice.value().stock_kind == StockExportKind::kValuation))
    return arguments.Refuse(errors, "--as-at goes with --stock");
  std::optional<float> as_at_day;
  if (as_at) {
    const Outcome<float> day = AsAtDate(*as_at);
    if (!day.ok()) return arguments.Refuse(errors, day.reason());
    as_at_day = day.value();
  }
  const std::string session_file = arguments.Positional(0);
  const Outcome<SessionFile> file = ReadSessionFile(session_file);
  if (!file.ok()) {
    errors << "acct: " << file.reason() << "\n";
    return kExitUsage;
  }
  FileSystem disk;
  if (choice.value().stock) {
    StockExportRequest request;
    request.kind = choice.value().stock_kind;
    // Without --as-at the request keeps its own default for the date.
    if (as_at_day) request.as_at = *as_at_day;
    request.output = arguments.Value("--output");
    request.session_file = session_file;
    request.lock_patience = file.value().settings.lock_patience;
    return ExportStock(disk, file.value().session, request, out, errors);
  }
  ExportRequest request;
  request.format = choice.value().format;
  request.output = arguments.Value("--output");
  request.session_file = session_file;
  request.lock_patience = file.value().settings.lock_patience;
  return ExportBooks(disk, file.value().session, request, out, errors);
}

}  // namespace books
