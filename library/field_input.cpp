#include "library/field_input.h"

#include <vector>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/help_line.h"
#include "library/report.h"
#include "library/screen_ops.h"
#include "screen/key_source.h"
#include "screen/screen.h"

namespace books {

namespace {

// An empty setting gives -1, which lies outside the key codes 0 to 255, so a key that is not
// configured matches nothing. The cast keeps codes above 127 from turning negative.
int FirstCode(const std::string& text) {
  return text.empty() ? -1 : static_cast<unsigned char>(text[0]);
}

constexpr const char* kKeyNotTaken =
    "That key is not taken here; F1 shows the keys that are";

std::string FullFieldReason(int width) {
  if (width <= 0) return "Nothing can be typed here: press Enter";
  return "The field is full: at most " + std::to_string(width) +
         (width == 1 ? " character" : " characters");
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// The next key of a prompt described by `help`: F1 shows the help and waits
// on; the help line goes at every key.
int ReadKey(Context& context, const FieldHelp& help, bool typed) {
  DeliverPrinted(context);
  for (;;) {
    const int key = context.platform.keys->NextKey();
    // This also resets the print news, so the page totals of ShowPrintNews add up only between two
    // keystrokes.
    ClearHint(context);
    if (key != kKeyHelp) return key;
    ShowHelpWindow(context, help, typed);
  }
}

// The cells a field covers, from the cursor on, wrapping as the cursor does.
struct FieldCells {
  int row = 1;
  int column = 1;
  std::vector<Cell> cells;
};

// Copies the cells without moving the cursor. A field of 6 that starts in the last column but one
// gives two cells from that row and four from the next. A field running past the bottom row gives
// fewer cells than `width`.
FieldCells TakeFieldCells(const Screen& screen, int width) {
  FieldCells taken{screen.CursorRow(), screen.CursorColumn(), {}};
  int row = taken.row;
  int column = taken.column;
  for (int i = 0; i < width && row <= kScreenRows; ++i) {
    taken.cells.push_back(screen.At(row, column));
    if (++column > kScreenColumns) {
      column = 1;
      ++row;
    }
  }
  return taken;
}

// Puts the value a keep-on-Enter field showed back in place, so that what
// is shown is what is kept; the cursor ends after the field, as after any
// answer.
void PutBackFieldCells(Screen& screen, const FieldCells& taken) {
  // Each cell brings its own scheme, so the current one is saved here and set again after the last
  // cell.
  const Scheme scheme = screen.CurrentScheme();
  screen.MoveCursor(taken.row, taken.column);
  for (const Cell& cell : taken.cells) {
    screen.SetScheme(cell.scheme);
    screen.PutCharacter(cell.code);
  }
  screen.SetScheme(scheme);
}

}  // namespace

int WaitForKey(Context& context) {
  // Screens that read key after key give the same description each time:
  // it is used as given, not copied for every key.
  const std::shared_ptr<const FieldHelp> help =
      TakeSharedFieldHelp(context, KeyPromptHelp);
  return ReadKey(context, *help, false);
}

// The outer loop runs once for each fresh field, the inner one once for each key; only the restart
// key leads from the inner loop back to the outer. `p` counts the characters typed and is also the
// index where the next one goes. The cursor must already stand on the field's first cell.
std::string InputField(Context& context, int width, PreRead pre_read) {
  if (width < 0) width = 0;
  const SessionContext& session = context.session;
  const int backspace = FirstCode(session.backspace_key);
  const int restart = FirstCode(session.restart_key);
  // Taken once, outside the loops: the context holds no description afterwards, and a restarted
  // field must still show the same help.
  const FieldHelp help = TakeFieldHelp(context, TypedFieldHelp(width));
  const auto next_key = [&] { return ReadKey(context, help, true); };
  int kept_key = -1;
  std::string buffer;
  int p = 0;
  bool restarting = false;
  // A field whose shown value an empty answer keeps: the value is put back
  // when the typing is all taken back, or the screen would show it blank.
  const bool keeps_shown_value = pre_read == PreRead::kKeepOnEnter;
  // Must come before the underscores are written, as they overwrite the value being saved.
  const FieldCells shown = TakeFieldCells(context.platform.screen, width);
  for (;;) {
    // Step 1: a fresh field.
    SetColours(context, Scheme::kBright);
    p = 0;
    buffer.assign(static_cast<std::size_t>(width), ' ');
    // The first key is read before anything is drawn, so an immediate Enter leaves the shown value
    // untouched. Any other key is held in `kept_key` until the field has been drawn.
    if (!restarting && pre_read == PreRead::kKeepOnEnter) {
      kept_key = next_key();
      if (kept_key == context.values.enter_key) {
        SetColours(context, Scheme::kNormal);
        return "";
      }
    }
    // Draws the empty field and steps back to its start: for width 3, three underscores and then
    // three cursor-left codes.
    WriteText(context, std::string(static_cast<std::size_t>(width), '_') +
                           Repeat(session.cursor_left, width));
    bool restart_now = false;
    while (!restart_now) {
      int key;
      if (!restarting && pre_read == PreRead::kKeepOnEnter) {
        // Switching the request off makes the held key count once; later keys come from the
        // keyboard.
        pre_read = PreRead::kOff;
        key = kept_key;
      } else {
        key = next_key();
      }
      // Ranges are tested before the special keys, so Enter, backspace and restart take effect
      // only when their codes are below 32.
      if (key >= 32 && key <= 122) {
        if (p == width) {
          RefuseAnswer(context, FullFieldReason(width));
        } else {
          WriteText(context, std::string(1, static_cast<char>(key)));
          buffer[static_cast<std::size_t>(p)] = static_cast<char>(key);
          ++p;
        }
      } else if (key > 122) {
        RefuseAnswer(context, kKeyNotTaken);
      } else if (key == context.values.enter_key) {
        // Blanks replace the underscores left over and bring the cursor to the end of the field:
        // width 6 with 4 characters typed writes 2 spaces.
        WriteText(context,
                  std::string(static_cast<std::size_t>(width - p), ' '));
        std::string answer = buffer.substr(0, static_cast<std::size_t>(p));
        if (answer.empty() && keeps_shown_value)
          PutBackFieldCells(context.platform.screen, shown);
        if (answer == "e") answer = "E";
        if (answer == "c") answer = "C";
        SetColours(context, Scheme::kNormal);
        return answer;
      } else if (key == backspace) {
        if (p == 0) {
          RefuseAnswer(context, "Nothing typed to take back");
        } else {
          buffer[static_cast<std::size_t>(p - 1)] = ' ';
          --p;
          // Steps back onto the last character, covers it with an underscore and steps back again,
          // so the next key lands in the freed cell.
          WriteText(context, session.cursor_left + "_" + session.cursor_left);
        }
      } else if (key == restart) {
        // Moves back over the `p` typed characters, so that the outer loop redraws from the
        // field's first cell. `restarting` stays true for the rest of the call.
        WriteText(context, Repeat(session.cursor_left, p));
        restarting = true;
        restart_now = true;
      } else {
        RefuseAnswer(context, kKeyNotTaken);
      }
    }
  }
}

DateEntry EnterDate(Context& context, int row, int column) {
  // A description set by the calling program takes precedence over the general one for dates.
  if (!context.input.help) SetFieldHelp(context, DateFieldHelp());
  AT(context, row, column);
  return CompleteDate(context, row, column, InputField(context, 6));
}

Outcome<DateEntry> DateOfAnswer(Context& context, const std::string& answer) {
  std::string result;
  if (answer.empty()) {
    if (context.input.previous_date.empty())
      context.input.previous_date = context.session.session_date;
    result = context.input.previous_date;
  } else if (answer == "R") {
    result = context.session.session_date;
  } else {
    DateCheck check = ValidateDate(answer, context.values.month_lengths);
    if (!check.ok)
      return RefusedWith(
          "Date: six digits DDMMYY of a real day, e.g. 150387; "
          "Enter the last date, R today");
    result = check.text;
    context.input.previous_date = result;
  }
  DateEntry entry;
  entry.text = result;
  // YY, MM and DD from the DD.MM.YY text.
  std::string digits =
      result.size() >= 8
          ? result.substr(6, 2) + result.substr(3, 2) + result.substr(0, 2)
          : "0";
  entry.date_number = CheckDigits(digits) ? std::stof(digits) : 0.0f;
  return entry;
}

DateEntry CompleteDate(Context& context, int row, int column,
                       std::string answer) {
  for (;;) {
    if (answer == "E" || answer == "C") {
      DateEntry entry;
      entry.answer = answer;
      return entry;
    }
    const Outcome<DateEntry> date = DateOfAnswer(context, answer);
    if (date.ok()) {
      WriteAt(context, row, column, date.value().text);
      EndLine(context);
      return date.value();
    }
    RefuseAnswer(context, date.reason());
    SetFieldHelp(context, DateFieldHelp());
    AT(context, row, column);
    answer = InputField(context, 6);
  }
}

}  // namespace books
