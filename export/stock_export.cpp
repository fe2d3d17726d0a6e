/*
 * Writes the stock movements, the valuation or the parts list as CSV. ExportStock judges the
 * output path first, then has ReadStock copy the files into a StockRead while a hold is in force,
 * and builds the text from that copy after the hold's block has ended. The text is complete before
 * any output is written, so a failure on the way leaves an existing output file as it was. Faults
 * are carried as words, in StockRead's problem or a refused Outcome, and ExportStock turns them
 * into a message and an exit status.
 */
#include "export/stock_export.h"

#include <cstdio>
#include <ostream>

#include "export/csv_format.h"
#include "export/export_text.h"
#include "export/owned_files.h"
#include "library/entry_checks.h"
#include "library/reading_hold.h"
#include "library/runtime.h"
#include "stock/movement_csv.h"
#include "stock/stock_options.h"
#include "stock/stock_settings.h"
#include "stock/unit_table.h"
#include "storage/file_table.h"

namespace books {

namespace {

constexpr int kStockHold = 1;
constexpr char kEnd[] = "\r\n";

// Rounds to the given decimals, then drops the sign when nothing but zeros is left: -0.004 at two
// decimals prints as "-0.00" and becomes "0.00", while "-0.01" holds another digit and keeps its
// sign.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  // No "-0.00".
  if (shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos)
    shown.erase(0, 1);
  return shown;
}

// Keeps a fault that was worded over several lines to a single line of the error stream.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n') c = ' ';
  return text;
}

int Fail(std::ostream& err, const std::string& message) {
  err << "acct: " << OneLine(message) << "\n";
  return kExitFault;
}

std::string YesNo(bool yes) { return yes ? "yes" : "no"; }

// What was read under the hold. The other fields are to be used when `problem` is empty; after a
// failure they may be filled in part.
struct StockRead {
  std::string problem;
  std::string stock;
  MovementHistory history;
  std::vector<PartsLine> parts;
};

// Reads all three files whichever export was asked for, and stops at the first problem. A fault in
// the parts file therefore ends a movements export too.
StockRead ReadStock(FileSystem& disk, const SessionContext& session) {
  StockRead read;
  const std::string path = session.stock_path + "STOCK";
  if (const std::string problem = FileProblem(disk, path); !problem.empty()) {
    read.problem = "The file STOCK cannot be used: " + problem + ". " + path;
    return read;
  }
  const std::optional<std::string> stock = disk.ReadWhole(path);
  if (!stock) {
    read.problem = "The file STOCK cannot be read: " + path;
    return read;
  }
  read.stock = *stock;
  const Outcome<MovementHistory> history =
      ReadMovementFile(disk, session.stock_path + kMovementFileName);
  if (!history.ok()) {
    read.problem = history.reason();
    return read;
  }
  read.history = history.value();
  // PARTS is written only under STOCK's hold, so it is read under it too.
  const Outcome<std::vector<PartsLine>> parts =
      ReadPartsFile(disk, session.stock_path + kPartsFileName);
  if (!parts.ok())
    read.problem = parts.reason();
  else
    read.parts = parts.value();
  return read;
}

// Copies record n, counted from 1, so record 3 starts at byte 2 * kStockRecordLength. Bytes past
// the end of the file stay zero: a short file gives a padded record, not a read outside the
// string.
std::vector<std::uint8_t> RecordOf(const std::string& file, long n) {
  std::vector<std::uint8_t> record(kStockRecordLength, 0);
  const std::size_t begin =
      static_cast<std::size_t>((n - 1) * kStockRecordLength);
  for (std::size_t i = 0; i < record.size() && begin + i < file.size(); ++i)
    record[i] = static_cast<std::uint8_t>(file[begin + i]);
  return record;
}

// The valuation of what was read, or why there is none.
Outcome<StockValuation> Valuation(FileSystem& disk,
                                  const SessionContext& session,
                                  const StockRead& read, float as_at) {
  // Whole records only: the division drops an incomplete one at the end.
  const long records =
      static_cast<long>(read.stock.size()) / kStockRecordLength;
  // The category table is built from the first three records and checked against the record count,
  // and a table that is refused ends the valuation before the settings and units are looked at.
  const Outcome<StockCategoryTable> table =
      BuildCategoryTable(RecordOf(read.stock, 1), RecordOf(read.stock, 2),
                         RecordOf(read.stock, 3), records);
  if (!table.ok())
    return RefusedWith("The file STOCK cannot be used: " + table.reason());
  const Outcome<StockSettings> settings = StockSettingsOf(session);
  if (!settings.ok()) return RefusedWith(settings.reason());
  const Outcome<UnitTable> units = ReadUnitTable(disk, UnitTablePath(session));
  if (!units.ok()) return RefusedWith(units.reason());
  const StockOptions options = StockOptionsFrom(
      InstallationOption(session, 5), InstallationOption(session, 47),
      InstallationOption(session, 49));
  return ValueStock(read.stock, table.value(), options, units.value(),
                    settings.value().valuation, read.history, as_at);
}

}  // namespace

Outcome<float> ReadAsAtDate(const std::string& text) {
  // Six digits are taken as day, month, year, and any other text goes to ReadMovementDate. The
  // form decides alone: six digits that are no valid date are refused, not tried again the other
  // way. The result can be a float because a float holds whole numbers of six digits exactly.
  const bool typed = text.size() == 6 &&
                     text.find_first_not_of("0123456789") == std::string::npos;
  if (!typed) {
    const Outcome<float> date = ReadMovementDate(text);
    if (date.ok()) return date;
  } else {
    MonthLengthTable months = StandardMonthLengths();
    if (const DateCheck date = ValidateDate(text, months); date.ok)
      return date.date_number;
  }
  return RefusedWith(
      "a day of the calendar as DDMMYY (150387), DD.MM.YY (15.03.87) or "
      "YYYY-MM-DD (1987-03-15, the years 1950 to 2049)");
}

// One row per movement in the order given. The item is the category followed by the sequence, so
// category A and sequence 12 give "A12". Reference and reason are stored text and go through
// CsvField, since a comma or quote in them would shift the columns.
std::string MovementCsv(const std::vector<Movement>& movements) {
  std::string text =
      "run,date,item,kind,reference,quantity,unit_cost,value,stock_after,"
      "supplier,reason";
  text += kEnd;
  for (const Movement& m : movements) {
    // A date that does not convert leaves its column empty and the row is still written; the
    // journal export refuses in that case.
    text += Fixed(m.run, 0) + "," + IsoDate(m.date).value_or("") + "," +
            m.category + std::to_string(m.sequence) + "," +
            MovementKindName(m.kind) + "," + CsvField(StoredText(m.reference)) +
            "," + Fixed(m.quantity, 2) + "," + Fixed(m.unit_cost, 4) + "," +
            Fixed(m.value, 2) + "," + Fixed(m.stock_after, 2) + "," +
            std::to_string(m.supplier) + "," + CsvField(StoredText(m.reason)) +
            kEnd;
  }
  return text;
}

std::string ValuationCsv(const StockValuation& valuation) {
  std::string text =
      "category,item,description,quantity,unit,unit_value,cost_value,"
      "selling_value,below_minimum,above_maximum";
  text += kEnd;
  for (const ValuedCategory& category : valuation.categories)
    for (const ValuedItem& item : category.items)
      text += category.code + "," + item.code + "," +
              CsvField(SingleBlanks(StoredText(item.description))) + "," +
              Fixed(item.quantity, 2) + "," + CsvField(StoredText(item.unit)) +
              "," + Fixed(item.unit_value, 4) + "," +
              Fixed(item.cost_value, 2) + "," + Fixed(item.selling_value, 2) +
              "," + YesNo(item.below_minimum) + "," +
              YesNo(item.above_maximum) + kEnd;
  // The six commas after "total" skip the columns from item to unit_value, which puts the cost in
  // the seventh and the selling value in the eighth; the last two stay empty to keep ten columns.
  // Both totals come from the valuation and are not added up from the rounded figures in the rows.
  text += "total,,,,,," + Fixed(valuation.cost_value, 2) + "," +
          Fixed(valuation.selling_value, 2) + ",," + kEnd;
  return text;
}

std::string PartsCsv(const std::vector<PartsLine>& lines) {
  std::string text = "assembly,component,quantity,step";
  text += kEnd;
  for (const PartsLine& line : lines)
    text += line.assembly.Code() + "," + line.component.Code() + "," +
            Fixed(line.quantity, 2) + "," + CsvField(line.step) + kEnd;
  return text;
}

int ExportStock(FileSystem& disk, const SessionContext& session,
                const StockExportRequest& request, std::ostream& out,
                std::ostream& err) {
  // From here on `to_file` guards each use of *request.output, which has no value when no output
  // was given.
  const bool to_file = request.output && *request.output != "-";
  if (to_file) {
    // The output is judged before the hold is taken, so a path that is refused never keeps a
    // writer waiting.
    std::string problem = OwnedOutputProblem(
        disk, session, request.session_file, *request.output, "the export");
    // A missing or a regular file may be written; a folder or another kind is refused. The problem
    // found by OwnedOutputProblem is kept when there is one, as it says more.
    const FileKind kind = disk.Probe(*request.output).kind;
    if (problem.empty() && kind != FileKind::kMissing &&
        kind != FileKind::kRegular)
      problem = "will not write the export over " + *request.output + ", " +
                FileKindText(kind);
    if (!problem.empty()) {
      err << "acct: " << problem << "\n";
      return kExitUsage;
    }
  }
  StockRead read;
  {
    // The table is declared before the hold that uses it, so it is destroyed after it. The block
    // keeps the hold to the reading alone, and formatting and writing happen outside it.
    FileTable files(disk);
    const ReadingHold hold(files, kStockHold, session.stock_path + "STOCK",
                           kStockRecordLength, request.lock_patience,
                           "nothing has been exported");
    // This has to be tested before ReadStock: when the hold was not obtained, a writer may be part
    // way through changing the files.
    if (!hold.Busy().empty()) {
      err << "acct: " << hold.Busy() << "\n";
      return kExitFilesBusy;
    }
    read = ReadStock(disk, session);
  }
  if (!read.problem.empty()) return Fail(err, read.problem);
  std::string text;
  if (request.kind == StockExportKind::kMovements) {
    text = MovementCsv(read.history.movements);
  } else if (request.kind == StockExportKind::kParts) {
    text = PartsCsv(read.parts);
  } else {
    // Without an as_at date the session's own date is used, not the computer's clock.
    const Outcome<StockValuation> valuation =
        Valuation(disk, session, read,
                  request.as_at.value_or(session.session_date_number));
    if (!valuation.ok()) return Fail(err, valuation.reason());
    text = ValuationCsv(valuation.value());
  }
  if (to_file) {
    try {
      disk.ReplaceWhole(*request.output, text);
    } catch (const FileFault& fault) {
      return Fail(err, fault.message);
    }
    return kExitOk;
  }
  // The flush comes before the test because a full disk or closed pipe may show only when buffered
  // text is really written; without it the export could report success for text that was lost.
  out << text << std::flush;
  if (!out) return Fail(err, "cannot write the export to standard output");
  return kExitOk;
}

}  // namespace books
