/*
 * Keeps the description of the prompt about to be read and shows it as a scrolling window on
 * request. SetFieldHelp leaves a description in context.input.help; a Take function empties that
 * slot as it hands the description on, or supplies the fallback. ShowHelpWindow has HelpLines turn
 * a description into wrapped lines, lets HelpWindow draw them and read keys until it is closed,
 * then restores the screen. The other functions build ready-made descriptions and the words of a
 * refusal.
 */
#include "library/field_help.h"

#include <algorithm>

#include "library/screen_ops.h"
#include "screen/key_source.h"

namespace books {

namespace {

// The window: a single-line box over rows 4 to 23, leaving the company
// line at the top and the bottom row in sight.
constexpr int kTopRow = 4;
constexpr int kBottomRow = 23;
constexpr int kLeftColumn = 6;
constexpr int kRightColumn = 75;
constexpr int kTextRows = kBottomRow - kTopRow - 2;  // one row for the keys
// 75 - 6 - 3 = 66: the 68 columns between the borders, less a blank on either side of the text.
constexpr int kTextWidth = kRightColumn - kLeftColumn - 3;
constexpr int kKeyWidth = 11;
constexpr int kEscape = 27;

constexpr std::uint8_t kTopLeft = 218;
constexpr std::uint8_t kTopRight = 191;
constexpr std::uint8_t kBottomLeft = 192;
constexpr std::uint8_t kBottomRight = 217;
constexpr std::uint8_t kHorizontal = 196;
constexpr std::uint8_t kVertical = 179;

// Splits a line at blanks so that no piece is wider than the window; the
// pieces after the first are indented under `indent` blanks.
void AddWrapped(std::vector<std::string>& lines, const std::string& text,
                std::size_t indent) {
  std::string rest = text;
  bool first = true;
  const auto width = static_cast<std::size_t>(kTextWidth);
  while (!rest.empty()) {
    // The subtraction is unsigned, so `indent` must stay below the width of 66; the callers here
    // pass 2, 8 or 12.
    const std::size_t room = first ? width : width - indent;
    std::string piece = rest;
    if (piece.size() > room) {
      // The search may hit a blank at `room` itself, since a piece of exactly `room` characters
      // still fits. A blank at or before `indent` is no use as a cut: for "  " and one very long
      // word it would leave a line of blanks only, so the word is cut hard at `room` instead.
      std::size_t cut = rest.rfind(' ', room);
      if (cut == std::string::npos || cut <= indent) cut = room;
      piece = rest.substr(0, cut);
      rest = rest.substr(cut);
      // When only blanks are left, the search returns npos and everything is erased, which ends
      // the loop without an empty last piece.
      rest.erase(0, rest.find_first_not_of(' '));
    } else {
      rest.clear();
    }
    lines.push_back((first ? "" : std::string(indent, ' ')) + piece);
    first = false;
  }
}

void AddKey(std::vector<std::string>& lines, const std::string& key,
            const std::string& meaning) {
  std::string label = "  " + key;
  const auto width = static_cast<std::size_t>(kKeyWidth);
  // Pads only, never shortens: "  Backspace" fills the 11 columns exactly, and a longer key pushes
  // its meaning to the right. Wrapped lines of the meaning start at column 12 of the text either
  // way.
  if (label.size() < width) label.resize(width, ' ');
  AddWrapped(lines, label + " " + meaning, width + 1);
}

class HelpWindow {
 public:
  HelpWindow(Context& context, std::vector<std::string> lines)
      : context_(context), lines_(std::move(lines)) {}

  void Run();

 private:
  int LastTop() const {
    // The highest first line that still fills the window: 40 lines over 17 text rows give 23. A
    // text that fits gives 0, so it cannot scroll.
    return std::max(0, static_cast<int>(lines_.size()) - kTextRows);
  }
  void Draw();
  void PutRow(int row, std::uint8_t left, const std::string& text,
              std::uint8_t fill, std::uint8_t right);

  Context& context_;
  std::vector<std::string> lines_;
  int top_ = 0;
};

void HelpWindow::PutRow(int row, std::uint8_t left, const std::string& text,
                        std::uint8_t fill, std::uint8_t right) {
  Screen& screen = context_.platform.screen;
  screen.MoveCursor(row, kLeftColumn);
  screen.PutCharacter(left);
  const int inner = kRightColumn - kLeftColumn - 1;
  for (int i = 0; i < inner; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    // Past the end of the text the row is filled up to the border, so a shorter line wipes out
    // what an earlier drawing left there; text beyond the 68 inner columns is cut off.
    auto code = at < text.size() ? static_cast<std::uint8_t>(text[at]) : fill;
    // A name holding a control code must not act on the screen.
    if (code < 32) code = '?';
    screen.PutCharacter(code);
  }
  screen.PutCharacter(right);
}

void HelpWindow::Draw() {
  Screen& screen = context_.platform.screen;
  screen.SetScheme(Scheme::kReverse);
  const std::string title =
      std::string(1, static_cast<char>(kHorizontal)) + " HELP (F1) ";
  PutRow(kTopRow, kTopLeft, title, kHorizontal, kTopRight);
  for (int i = 0; i < kTextRows; ++i) {
    const std::size_t at = static_cast<std::size_t>(top_ + i);
    PutRow(kTopRow + 1 + i, kVertical,
           at < lines_.size() ? " " + lines_[at] : "", ' ', kVertical);
  }
  std::string keys = " Esc or F1 closes";
  if (LastTop() > 0) {
    const int last =
        std::min(top_ + kTextRows, static_cast<int>(lines_.size()));
    keys += "   Up/Down/PgUp/PgDn scroll   lines " + std::to_string(top_ + 1) +
            "-" + std::to_string(last) + " of " + std::to_string(lines_.size());
  }
  PutRow(kBottomRow - 1, kVertical, keys, ' ', kVertical);
  PutRow(kBottomRow, kBottomLeft, "", kHorizontal, kBottomRight);
  screen.SetScheme(Scheme::kNormal);
  screen.SetCursorVisible(false);
}

void HelpWindow::Run() {
  // The session's restart key closes the window as well. The cast keeps codes above 127 from
  // turning negative, which would never match a key code.
  const int restart =
      context_.session.restart_key.empty()
          ? kEscape
          : static_cast<unsigned char>(context_.session.restart_key[0]);
  for (;;) {
    Draw();
    const int key = context_.platform.keys->NextKey();
    if (key == kKeyHelp || key == kEscape || key == restart) return;
    if (key == kKeyUp) {
      top_ = std::max(0, top_ - 1);
    } else if (key == kKeyDown) {
      top_ = std::min(LastTop(), top_ + 1);
    } else if (key == kKeyPageUp) {
      top_ = std::max(0, top_ - kTextRows);
    } else if (key == kKeyPageDown) {
      top_ = std::min(LastTop(), top_ + kTextRows);
    } else {
      // Any other key leaves the window open and the text where it is.
      RingBell(context_);
    }
  }
}

}  // namespace

void SetFieldHelp(Context& context, FieldHelp help) {
  context.input.help = std::make_shared<const FieldHelp>(std::move(help));
}

void SetFieldHelp(Context& context, std::shared_ptr<const FieldHelp> help) {
  // A null pointer leaves the slot empty, so the next prompt gets its fallback.
  context.input.help = std::move(help);
}

std::shared_ptr<const FieldHelp> TakeSharedFieldHelp(Context& context,
                                                     FieldHelp (*fallback)()) {
  // Emptied before the prompt is read, so that this description cannot turn up at a later prompt.
  std::shared_ptr<const FieldHelp> help = std::move(context.input.help);
  context.input.help.reset();
  if (help) return help;
  // The fallback is a function so that it is built only when the slot was empty.
  return std::make_shared<const FieldHelp>(fallback());
}

FieldHelp TakeFieldHelp(Context& context, FieldHelp fallback) {
  std::shared_ptr<const FieldHelp> help = std::move(context.input.help);
  context.input.help.reset();
  // The description is const and may be shared with the program that set it, so it is copied here;
  // only the fallback can be moved.
  return help ? *help : std::move(fallback);
}

FieldHelp TypedFieldHelp(int width) {
  FieldHelp help;
  help.title = "This field";
  help.takes.push_back(width <= 0
                           ? "Nothing can be typed here: press Enter."
                           : "Up to " + std::to_string(width) +
                                 (width == 1 ? " character" : " characters") +
                                 ": letters, digits, blanks and signs.");
  return help;
}

FieldHelp KeyPromptHelp() {
  FieldHelp help;
  help.title = "This question";
  help.takes.push_back("One key.");
  return help;
}

FieldHelp DateFieldHelp() {
  FieldHelp help;
  help.title = "Date";
  help.takes = {
      "A date as six digits DDMMYY: day, month, year, e.g. 150387 "
      "for 15.03.87. The day must exist in its month (29 February "
      "in years divisible by 4)."};
  help.enter = "takes the date shown last (today's date at first)";
  help.keys = {{"R", "takes today's date"},
               {"E", "ends or backs out"},
               {"C", "cancels"}};
  return help;
}

FieldHelp MenuHelp(const std::string& title,
                   const std::vector<std::string>& options,
                   const std::string& end_meaning) {
  FieldHelp help;
  help.title = title;
  help.takes = {"The number of an option, 1 to " +
                std::to_string(options.size()) + ", or E."};
  help.keys = {{"E", end_meaning}};
  help.choices_heading = "Options";
  // The options are captured by value because the list is built when help is shown, by which time
  // the caller's vector may be gone.
  help.choices = [options] {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < options.size(); ++i) {
      std::string number = std::to_string(i + 1);
      // Sets 1 to 9 under the units of 10 to 99: " 9" above "10".
      if (number.size() < 2) number.insert(0, " ");
      lines.push_back(number + "  " + options[i]);
    }
    return lines;
  };
  return help;
}

std::string MenuRefusal(int options) {
  return "Option: a number from 1 to " + std::to_string(options) +
         ", or E to end";
}

std::vector<std::string> HelpLines(const FieldHelp& help, bool typed) {
  std::vector<std::string> lines;
  AddWrapped(lines, help.title, 2);
  if (!help.takes.empty()) {
    lines.emplace_back();
    lines.emplace_back("What it takes:");
    for (const std::string& text : help.takes)
      AddWrapped(lines, "  " + text, 2);
  }
  lines.emplace_back();
  lines.emplace_back("Keys:");
  // A typed field always says what Enter does; a one-key prompt lists Enter only when its
  // description gives it a meaning.
  if (typed) {
    AddKey(lines, "Enter", help.enter.empty() ? "ends the answer" : help.enter);
  } else if (!help.enter.empty()) {
    AddKey(lines, "Enter", help.enter);
  }
  for (const HelpKey& key : help.keys) AddKey(lines, key.key, key.meaning);
  if (typed) {
    AddKey(lines, "Backspace", "takes back the last character typed");
    AddKey(lines, "Esc", "starts the field again");
  }
  AddKey(lines, "F1", "this help; Esc or F1 closes it");
  if (help.choices) {
    // The choices are fetched here, each time the lines are built, so they show the state at that
    // moment. An empty function leaves the section out, while an empty list shows "(none)".
    std::vector<std::string> choices = help.choices();
    lines.emplace_back();
    lines.emplace_back(
        (help.choices_heading.empty() ? "Accepted" : help.choices_heading) +
        ":");
    if (choices.empty()) lines.emplace_back("  (none)");
    for (const std::string& choice : choices)
      AddWrapped(lines, "  " + choice, 8);
  }
  return lines;
}

void ShowHelpWindow(Context& context, const FieldHelp& help, bool typed) {
  Screen& screen = context.platform.screen;
  // The whole screen is copied before Run, because Draw overwrites cells, changes the scheme and
  // hides the cursor.
  const Screen saved = screen;
  HelpWindow window(context, HelpLines(help, typed));
  window.Run();
  screen.Restore(saved);
}

}  // namespace books
