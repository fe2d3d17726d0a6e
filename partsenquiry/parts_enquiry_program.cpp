#include "partsenquiry/parts_enquiry_program.h"

#include <cmath>
#include <memory>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/form_field.h"
#include "library/help_line.h"
#include "library/message_screen.h"
#include "library/money_format.h"
#include "library/program_start.h"
#include "library/runtime.h"
#include "library/screen_ops.h"
#include "library/scroll_keys.h"
#include "library/scroll_window.h"
#include "screen/key_source.h"
#include "stock/parts_books.h"

namespace books {

namespace {

constexpr char kTitle[] = "PARTS EXPLOSION ENQUIRY";
constexpr int kFirstRow = 9;
constexpr int kRows = 12;
constexpr int kPositionRow = 21;
constexpr int kSummaryRow = 22;
constexpr int kKeysRow = 23;
constexpr int kItemColumn = 2;
constexpr int kDescriptionColumn = 15;
constexpr int kRequiredColumn = 39;
constexpr int kOnHandColumn = 51;
constexpr int kShortColumn = 63;
constexpr std::size_t kDescriptionWidth = 23;
// A hundredth of a unit is the smallest quantity typed.
constexpr double kLeast = 0.005;

std::string Indented(int level, const std::string& code) {
  return std::string(static_cast<std::size_t>(2 * (level - 1)), ' ') + code;
}

std::string Cut(const std::string& text, std::size_t width) {
  return text.substr(0, width);
}

// A list of lines shown in the window, moved by the cursor and page keys
// until E.
void ShowList(Context& context, const std::vector<std::string>& lines) {
  ScrollWindow window(kFirstRow, kRows);
  window.SetCount(static_cast<int>(lines.size()));
  const auto draw = [&] {
    for (int r = 0; r < kRows; ++r) {
      ClearToEndOfLine(context, kFirstRow + r, 1);
      const std::size_t index = static_cast<std::size_t>(window.Top() + r);
      if (index < lines.size())
        WriteAt(context, kFirstRow + r, 1, lines[index]);
    }
    ClearToEndOfLine(context, kPositionRow, 1);
    WriteAt(context, kPositionRow, kItemColumn, window.Position());
  };
  ClearToEndOfLine(context, kKeysRow, 1);
  WriteAt(context, kKeysRow, kItemColumn,
          "Up/Down and PgUp/PgDn move the lines; E ends");
  draw();
  FieldHelp help;
  help.title = kTitle;
  help.keys = {{"Up, Down", "moves one line"},
               {"PgUp, PgDn", "moves one screen"},
               {"E", "goes back to the question"}};
  const ScrollKeys keys{draw, std::make_shared<const FieldHelp>(help), kKeysRow,
                        79};
  for (;;) {
    const int key = NextKeyAfterScrolling(context, window, keys);
    if (key == 'E' || key == 'e') return;
    RefuseAnswer(context, "Up/Down or PgUp/PgDn move the lines; E ends");
  }
}

std::optional<double> AskQuantity(Context& context) {
  const FieldAnswer<double> answer =
      Ask(context, BuildQuantityField("Quantity to build ", 28, 8, 46,
                                      "goes back to the question"));
  if (answer.own) return std::nullopt;
  return answer.value ? *answer.value : 1.0;
}

// The stock of each item the explosion names, read once.
class OnHand {
 public:
  OnHand(Context& context, const PartsBooks& books)
      : context_(context), books_(books) {}
  double operator()(const PartsItem& item) {
    const auto known = stock_.find(item);
    if (known != stock_.end()) return known->second;
    const Outcome<StockItem> read = ReadPartsItem(context_, books_, item);
    const double stock = read.ok() ? read.value().current_stock : 0;
    stock_[item] = stock;
    return stock;
  }

 private:
  Context& context_;
  const PartsBooks& books_;
  std::map<PartsItem, double> stock_;
};

void Explosion(Context& context, const PartsBooks& books,
               const PartsStructures& structures) {
  const std::optional<PartsItem> assembly = [&]() -> std::optional<PartsItem> {
    const FieldAnswer<PartsItem> answer =
        Ask(context, PartsItemField(context, books, structures,
                                    "Assembly Item Number ", 7, true));
    if (!answer.value) return std::nullopt;
    return *answer.value;
  }();
  if (!assembly) return;
  const std::optional<double> quantity = AskQuantity(context);
  if (!quantity) return;
  const Outcome<std::vector<ExplodedLine>> exploded =
      Explode(structures, *assembly, *quantity);
  const Outcome<PartCost> costs = PartCosts(context, books);
  const Outcome<double> one =
      costs.ok() ? RolledUpCost(structures, *assembly, costs.value())
                 : Outcome<double>(RefusedWith(costs.reason()));
  if (!exploded.ok() || !one.ok()) {
    ShowRefusal(context, kTitle,
                !exploded.ok() ? exploded.reason() : one.reason());
    return;
  }
  OnHand on_hand(context, books);
  std::vector<std::string> lines;
  std::size_t short_lines = 0;
  for (const ExplodedLine& line : exploded.value()) {
    const double stock = on_hand(line.component);
    const double short_by = line.required - stock;
    std::string text(80, ' ');
    auto put = [&text](int column, const std::string& part) {
      text.replace(static_cast<std::size_t>(column - 1), part.size(), part);
    };
    put(kItemColumn, Cut(Indented(line.level, line.component.Code()), 12));
    put(kDescriptionColumn,
        Cut(PartsItemName(context, books, line.component), kDescriptionWidth));
    put(kRequiredColumn, FormatMoney(context, line.required));
    put(kOnHandColumn, FormatMoneySigned(context, stock));
    if (short_by >= kLeast) {
      put(kShortColumn, FormatMoney(context, short_by));
      ++short_lines;
    }
    lines.push_back(text);
  }
  ShowScreenHeader(context, kTitle);
  WriteAt(context, 6, kItemColumn,
          Cut("Assembly " + assembly->Code() + "  " +
                  PartsItemName(context, books, *assembly),
              44));
  WriteAt(context, 6, 49, "To build   " + FormatMoney(context, *quantity));
  WriteAt(context, 7, kItemColumn,
          "Cost of the build " + FormatMoney(context, *quantity * one.value()));
  OnHand direct(context, books);
  WriteAt(context, 7, 49,
          "Can be built from stock " +
              std::to_string(BuildableFrom(
                  structures, *assembly,
                  [&](const PartsItem& item) { return direct(item); })));
  WriteAt(context, 8, kItemColumn, "Item");
  WriteAt(context, 8, kDescriptionColumn, "Description");
  WriteAt(context, 8, kRequiredColumn + 2, "Required");
  WriteAt(context, 8, kOnHandColumn + 3, "On hand");
  WriteAt(context, 8, kShortColumn + 5, "Short");
  WriteAt(context, kSummaryRow, kItemColumn,
          short_lines == 0
              ? std::string("The stock on hand covers every line")
              : std::to_string(short_lines) +
                    (short_lines == 1 ? " line" : " lines") +
                    " short of stock (under a sub-assembly: what building "
                    "it takes)");
  ShowList(context, lines);
}

void WhereUsed(Context& context, const PartsBooks& books,
               const std::vector<PartsLine>& file) {
  const PartsStructures structures(file);
  const FieldAnswer<PartsItem> answer =
      Ask(context, PartsItemField(context, books, structures,
                                  "Component Item Number ", 7, false));
  if (!answer.value) return;
  const PartsItem component = *answer.value;
  const Outcome<std::vector<UseLine>> uses =
      WhereUsedAllLevels(file, component);
  if (!uses.ok()) {
    ShowRefusal(context, kTitle, uses.reason());
    return;
  }
  if (uses.value().empty()) {
    RefuseAnswer(context, component.Code() + " " +
                              PartsItemName(context, books, component) +
                              " is in no assembly's lines");
    return;
  }
  std::vector<std::string> lines;
  for (const UseLine& use : uses.value()) {
    std::string text(80, ' ');
    auto put = [&text](int column, const std::string& part) {
      text.replace(static_cast<std::size_t>(column - 1), part.size(), part);
    };
    put(kItemColumn, Cut(Indented(use.level, use.assembly.Code()), 12));
    put(kDescriptionColumn,
        Cut(PartsItemName(context, books, use.assembly), kDescriptionWidth));
    put(kRequiredColumn, FormatMoney(context, use.per_assembly));
    lines.push_back(text);
  }
  ShowScreenHeader(context, kTitle);
  WriteAt(context, 6, kItemColumn,
          "Where " + component.Code() + "  " +
              PartsItemName(context, books, component) + " is used");
  WriteAt(context, 8, kItemColumn, "Assembly");
  WriteAt(context, 8, kDescriptionColumn, "Description");
  WriteAt(context, 8, kRequiredColumn - 2, "Per assembly");
  WriteAt(context, kSummaryRow, kItemColumn,
          "Each assembly is followed by those that take it in turn");
  ShowList(context, lines);
}

}  // namespace

void RunPartsEnquiryProgram(Context& context) {
  ProgramStart(context);
  const PartsBooks books = StartPartsProgram(context, kTitle);
  const std::string question =
      "Explode an Assembly or show Where Used ? (A/W) ";
  for (;;) {
    ShowScreenHeader(context, kTitle);
    WriteAt(context, 7, 16, question);
    FieldHelp help;
    help.title = question;
    help.takes = {"One capital letter: A or W."};
    help.keys = {{"A", "explodes an assembly for a quantity to build"},
                 {"W", "shows the assemblies that take a component"},
                 {"E", "returns to the stock control menu"}};
    SetFieldHelp(context, help);
    const std::string answer = InputField(context, 1);
    if (answer == "E") ReturnToMenu(context, INMAIN);
    if (answer != "A" && answer != "W") {
      RefuseAnswer(context,
                   "Answer A to explode, W for where used or E to end");
      continue;
    }
    const Outcome<std::vector<PartsLine>> file = ReadPartsNow(context);
    if (!file.ok()) {
      ShowRefusal(context, kTitle, file.reason());
      continue;
    }
    ClearToEndOfLine(context, 7, 1);
    if (answer == "A")
      Explosion(context, books, PartsStructures(file.value()));
    else
      WhereUsed(context, books, file.value());
  }
}

}  // namespace books
