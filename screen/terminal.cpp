#include "screen/terminal.h"

#define NCURSES_WIDECHAR 1
#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/cp437.h"

namespace books {
namespace {

// Milliseconds to wait after Esc for the rest of a key sequence.
constexpr int kEscapeDelayMs = 100;

// Whether the terminal is taken over and still needs restoring. Signal
// handlers cannot reach the Terminal object, so this one flag is the only
// state kept outside it; it is lock-free, so the handlers may exchange it,
// and whoever clears it first (handler or destructor) restores the terminal.
std::atomic<bool> terminal_taken{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void RestoreTerminal() {
  if (terminal_taken.exchange(false)) endwin();
}

// Ctrl-C, kill and hang-up: put the terminal back and end the program.
// endwin is not on the list of async-signal-safe calls, but it only resets
// the terminal modes and writes a few bytes, and the program ends at once.
void OnInterrupt(int signal_number) {
  RestoreTerminal();
  std::_Exit(signal_number == SIGINT ? 130 : 128 + signal_number);
}

// A crash: put the terminal back, then let the default action (core dump)
// happen. The handler is installed with SA_RESETHAND.
void OnFatal(int signal_number) {
  RestoreTerminal();
  std::raise(signal_number);
}

constexpr int kInterruptSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Ctrl-\ (quit) keeps its default action, a core dump, like a crash.
constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS,
                                 SIGFPE,  SIGILL,  SIGQUIT};

constexpr short kNormalPair = 1;
constexpr short kReversePair = 2;
constexpr short kTitlePair = 3;
constexpr short kBrightPair = 4;

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 ||
                                std::strcmp(codeset, "utf8") == 0);
}

// Whether the terminal taken over can place the cursor. One that cannot (a
// dumb or printing terminal) would take keys under a garbled screen.
bool CanPlaceCursor() {
  const char* cursor_address = tigetstr("cup");
  return cursor_address != nullptr &&
         cursor_address != reinterpret_cast<const char*>(-1);
}

// Splits the message into lines no wider than the terminal.
std::vector<std::string> WrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() &&
        static_cast<int>(line.size() + 1 + word.size()) > width) {
      lines.push_back(line);
      line.clear();
    }
    while (static_cast<int>(word.size()) > width && width > 0) {
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The code page 437 code of a typed character, or 0 when it has none.
int KeyCodeOf(wint_t typed) {
  if (typed < 128) return static_cast<int>(typed);
  for (int code = 128; code < 256; ++code) {
    if (Cp437ToUnicode(static_cast<std::uint8_t>(code)) ==
        static_cast<char32_t>(typed)) {
      return code;
    }
  }
  return 0;
}

// Line and block characters for a terminal without UTF-8: the nearest
// forms the terminal's alternate character set offers.
chtype AlternateFormOf(std::uint8_t code) {
  switch (code) {
    case 201:
    case 218:
    case 213:
    case 214:
      return ACS_ULCORNER;
    case 187:
    case 191:
    case 183:
    case 184:
      return ACS_URCORNER;
    case 200:
    case 192:
    case 211:
    case 212:
      return ACS_LLCORNER;
    case 188:
    case 217:
    case 189:
    case 190:
      return ACS_LRCORNER;
    case 205:
    case 196:
      return ACS_HLINE;
    case 186:
    case 179:
      return ACS_VLINE;
    case 204:
    case 195:
    case 198:
    case 199:
      return ACS_LTEE;
    case 185:
    case 180:
    case 181:
    case 182:
      return ACS_RTEE;
    case 203:
    case 194:
    case 209:
    case 210:
      return ACS_TTEE;
    case 202:
    case 193:
    case 207:
    case 208:
      return ACS_BTEE;
    case 206:
    case 197:
    case 215:
    case 216:
      return ACS_PLUS;
    case 176:
    case 177:
    case 178:
      return ACS_CKBOARD;
    case 219:
    case 220:
    case 221:
    case 222:
    case 223:
    case 254:
      return ACS_BLOCK;
    case 248:
      return ACS_DEGREE;
    case 241:
      return ACS_PLMINUS;
    case 156:
      return ACS_STERLING;
    default:
      return '?';
  }
}

// The code of a cursor or function key; 0 for the keys the system does not
// use.
int CodeOfFunctionKey(wint_t key) {
  switch (key) {
    case KEY_BACKSPACE:
      return 8;
    case KEY_ENTER:
      return 13;
    case KEY_F(1):
      return kKeyHelp;
    case KEY_UP:
      return kKeyUp;
    case KEY_DOWN:
      return kKeyDown;
    case KEY_PPAGE:
      return kKeyPageUp;
    case KEY_NPAGE:
      return kKeyPageDown;
    default:
      return 0;
  }
}

}  // namespace

struct Terminal::State {
  explicit State(const Screen& shown) : screen(shown) {}

  const Screen& screen;
  SCREEN* session = nullptr;
  bool colours = false;
  bool utf8 = false;
  long bells_presented = 0;
  bool too_small = false;
  unsigned long drawn_generation = 0;
  int drawn_rows = 0;
  bool drawn = false;
  // A terminal of 24 rows has no row for the help line: its message is
  // shown over row 24 until the next key. What the help line said, and how
  // many bells had rung, when that key came: the same message is shown
  // again only when a bell says it was earned again.
  std::string help_at_key;
  long bells_at_key = 0;
  bool help_over_row_24 = false;
  struct sigaction saved_interrupt[std::size(kInterruptSignals)];
  struct sigaction saved_fatal[std::size(kFatalSignals)];

  void SetUpColours();
  void InstallHandlers();
  void RemoveHandlers();
  attr_t AttributesOf(Scheme scheme, short& pair) const;
  void DrawCell(int row, int column, const Cell& cell);
  // Rows 1 to 24 of the model and, when the terminal has a 25th row, the
  // help line or else row 25 of the model.
  void DrawScreen(int rows);
  // Whether the help line's message is due over row 24 of a 24-row
  // terminal.
  bool HelpOverRow24(int rows) const;
  void DrawSizeMessage(int rows, int columns, int rows_needed);
  void PlaceCursor(int rows);
};

void Terminal::State::SetUpColours() {
  colours = has_colors() && start_color() == OK;
  if (!colours) return;
  const bool sixteen = COLORS >= 16;
  init_pair(kNormalPair, COLOR_WHITE, COLOR_BLACK);
  init_pair(kReversePair, COLOR_BLACK, COLOR_WHITE);
  init_pair(kTitlePair, sixteen ? COLOR_BLUE + 8 : COLOR_BLUE, COLOR_BLACK);
  init_pair(kBrightPair, sixteen ? COLOR_WHITE + 8 : COLOR_WHITE, COLOR_BLACK);
  bkgdset(COLOR_PAIR(kNormalPair));
}

void Terminal::State::InstallHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = OnInterrupt;
  for (std::size_t i = 0; i < std::size(kInterruptSignals); ++i) {
    sigaction(kInterruptSignals[i], &action, &saved_interrupt[i]);
  }
  action.sa_handler = OnFatal;
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    sigaction(kFatalSignals[i], &action, &saved_fatal[i]);
  }
}

void Terminal::State::RemoveHandlers() {
  for (std::size_t i = 0; i < std::size(kInterruptSignals); ++i) {
    sigaction(kInterruptSignals[i], &saved_interrupt[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    sigaction(kFatalSignals[i], &saved_fatal[i], nullptr);
  }
}

attr_t Terminal::State::AttributesOf(Scheme scheme, short& pair) const {
  if (!colours) {
    pair = 0;
    switch (scheme) {
      case Scheme::kNormal:
        return A_NORMAL;
      case Scheme::kBright:
        return A_BOLD;
      case Scheme::kReverse:
        return A_REVERSE;
      case Scheme::kTitle:
        return A_UNDERLINE;
    }
    return A_NORMAL;
  }
  switch (scheme) {
    case Scheme::kNormal:
      pair = kNormalPair;
      return A_NORMAL;
    case Scheme::kBright:
      pair = kBrightPair;
      return A_BOLD;
    case Scheme::kReverse:
      pair = kReversePair;
      return A_NORMAL;
    case Scheme::kTitle:
      pair = kTitlePair;
      return COLORS >= 16 ? A_NORMAL : A_BOLD;
  }
  pair = kNormalPair;
  return A_NORMAL;
}

void Terminal::State::DrawCell(int row, int column, const Cell& cell) {
  short pair = 0;
  const attr_t attributes = AttributesOf(cell.scheme, pair);
  if (utf8 || (cell.code >= 32 && cell.code < 127)) {
    // Codes below 32 show their graphic forms: the model never holds
    // terminal controls.
    wchar_t text[] = {static_cast<wchar_t>(Cp437ToUnicode(cell.code)), L'\0'};
    cchar_t shown;
    setcchar(&shown, text, attributes, pair, nullptr);
    // The bottom right cell is drawn although ncurses reports that the
    // cursor cannot move past it.
    mvadd_wch(row - 1, column - 1, &shown);
  } else {
    mvaddch(row - 1, column - 1,
            AlternateFormOf(cell.code) | attributes | COLOR_PAIR(pair));
  }
}

bool Terminal::State::HelpOverRow24(int rows) const {
  const std::string& help_line = screen.HelpLine();
  return rows < kScreenRows && !help_line.empty() &&
         (help_line != help_at_key || screen.BellCount() > bells_at_key);
}

void Terminal::State::DrawScreen(int rows) {
  const int shown_rows = rows < kScreenRows ? kScreenRows - 1 : kScreenRows;
  const std::string& help_line = screen.HelpLine();
  const int help_row_number = HelpOverRow24(rows)   ? kScreenRows - 1
                              : rows >= kScreenRows ? kScreenRows
                                                    : 0;
  help_over_row_24 = help_row_number == kScreenRows - 1;
  for (int row = 1; row <= shown_rows; ++row) {
    const bool help_row = row == help_row_number && !help_line.empty();
    for (int column = 1; column <= kScreenColumns; ++column) {
      if (help_row) {
        const std::size_t at = static_cast<std::size_t>(column - 1);
        const auto code = static_cast<std::uint8_t>(
            at < help_line.size() ? help_line[at] : ' ');
        DrawCell(row, column, Cell{code, Scheme::kBright});
      } else {
        DrawCell(row, column, screen.At(row, column));
      }
    }
  }
}

void Terminal::State::DrawSizeMessage(int rows, int columns, int rows_needed) {
  const std::string message =
      "This system needs a terminal of at least 80 columns by " +
      std::to_string(rows_needed) +
      " rows; "
      "this one has " +
      std::to_string(columns) + "x" + std::to_string(rows) +
      ". Please enlarge it.";
  erase();
  int row = 0;
  for (const std::string& line : WrapWords(message, columns)) {
    if (row >= rows) break;
    mvaddnstr(row++, 0, line.c_str(), columns);
  }
}

void Terminal::State::PlaceCursor(int rows) {
  if (too_small || !screen.CursorVisible() || screen.CursorRow() > rows) {
    curs_set(0);
    return;
  }
  curs_set(1);
  move(screen.CursorRow() - 1, screen.CursorColumn() - 1);
}

Terminal::Terminal(const Screen& screen)
    : state_(std::make_unique<State>(screen)) {
  std::setlocale(LC_ALL, "");
  // Only the character set comes from the environment: numbers are written
  // and read the same way whatever the operator's locale.
  std::setlocale(LC_NUMERIC, "C");
  state_->utf8 = LocaleIsUtf8();
  state_->session = newterm(nullptr, stdout, stdin);
  if (state_->session == nullptr) {
    throw std::runtime_error(
        "The terminal cannot be used for the screen (is TERM set?).");
  }
  set_term(state_->session);
  if (!CanPlaceCursor()) {
    endwin();
    delscreen(state_->session);
    const char* term = std::getenv("TERM");
    throw std::runtime_error(
        std::string("The terminal cannot place the cursor (TERM=") +
        (term != nullptr ? term : "") +
        "), which the screen needs; set TERM to the terminal's type (such "
        "as xterm-256color), or give --keys FILE for a run without one.");
  }
  terminal_taken = true;
  cbreak();
  noecho();
  keypad(stdscr, TRUE);
  // Esc is the restart key: wait only briefly for the rest of a cursor or
  // function key's sequence, so that a lone Esc acts at once (the curses
  // default waits a whole second).
  set_escdelay(kEscapeDelayMs);
  scrollok(stdscr, FALSE);
  state_->SetUpColours();
  // After newterm, so that these handlers replace the ones ncurses sets.
  state_->InstallHandlers();
}

Terminal::~Terminal() {
  state_->RemoveHandlers();
  RestoreTerminal();
  delscreen(state_->session);
}

void Terminal::Present() {
  State& state = *state_;
  int rows = 0;
  int columns = 0;
  getmaxyx(stdscr, rows, columns);
  // Row 25 holds only the help line, unless the program itself draws there:
  // then its 25 rows are needed.
  const int rows_needed =
      state.screen.LastRowUsed() ? kScreenRows : kScreenRows - 1;
  const bool too_small = rows < rows_needed || columns < kScreenColumns;
  if (too_small) {
    state.DrawSizeMessage(rows, columns, rows_needed);
    state.drawn = false;
  } else if (state.too_small || !state.drawn ||
             state.drawn_generation != state.screen.Generation() ||
             state.drawn_rows != rows ||
             state.help_over_row_24 != state.HelpOverRow24(rows)) {
    if (state.too_small || state.drawn_rows != rows) erase();
    state.DrawScreen(rows);
    state.drawn_rows = rows;
    state.drawn = true;
    state.drawn_generation = state.screen.Generation();
  }
  state.too_small = too_small;
  for (; state.bells_presented < state.screen.BellCount();
       ++state.bells_presented) {
    beep();
  }
  state.PlaceCursor(rows);
  refresh();
}

bool Terminal::KeyWaiting() {
  // Bytes not yet read by the curses input; a key it has read ahead itself
  // is not seen, and the screen is then only drawn once more than needed.
  pollfd input{STDIN_FILENO, POLLIN, 0};
  return poll(&input, 1, 0) == 1 && (input.revents & POLLIN) != 0;
}

int Terminal::NextKey() {
  for (;;) {
    Present();
    wint_t typed = 0;
    errno = 0;
    const int kind = get_wch(&typed);
    if (kind == ERR) {
      if (errno == EINTR) continue;
      // The keyboard is gone (terminal closed): the session cannot go on.
      throw KeysExhausted{};
    }
    // A key takes the help line's message off row 24 again.
    state_->help_at_key = state_->screen.HelpLine();
    state_->bells_at_key = state_->screen.BellCount();
    if (kind == KEY_CODE_YES) {
      if (typed == KEY_RESIZE) {
        clearok(curscr, TRUE);
        state_->drawn = false;
        continue;
      }
      if (state_->too_small) continue;
      return CodeOfFunctionKey(typed);
    }
    if (state_->too_small) continue;
    // Typed control characters that share a code with a key without a
    // character of its own arrive as an unknown key.
    if (typed >= kKeyHelp && typed <= kKeyPageDown) return 0;
    if (typed == 127 || typed == 8) return 8;
    if (typed == '\n' || typed == '\r') return 13;
    return KeyCodeOf(typed);
  }
}

}  // namespace books
