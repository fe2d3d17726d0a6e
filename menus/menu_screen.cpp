/*
 * Draws the numbered options and the E line, then repeats one input field until the answer is E or
 * a listed number. It starts no program itself: the caller gets an index from 0 and acts on it.
 */
#include "menus/menu_screen.h"

#include <string>
#include <vector>

#include "library/entry_checks.h"
#include "library/field_help.h"
#include "library/field_input.h"
#include "library/help_line.h"
#include "library/screen_ops.h"

namespace books {

namespace {

constexpr int kColumn = 21;

// Right-aligns k in two columns; k must stay below 100, as the unsigned pad length would wrap for
// three digits.
std::string Number(int k) {
  std::string text = std::to_string(k);
  return std::string(2 - text.size(), ' ') + text;
}

}  // namespace

int RunMenu(Context& context, const MenuTable& menu) {
  const std::span<const MenuRow> choices = menu.rows;
  const std::string end_text(menu.end_text);
  ShowScreenHeader(context, std::string(menu.title));
  const int n = static_cast<int>(choices.size());
  for (int k = 1; k <= n; ++k) {
    AT(context, 7 + k, kColumn);
    SetColours(context, Scheme::kBright);
    WriteText(context, Number(k));
    SetColours(context, Scheme::kNormal);
    WriteText(context,
              " " + std::string(choices[static_cast<std::size_t>(k - 1)].text));
  }
  // With 8 options they fill screen rows 8 to 15, E stands on 16 and the question on 19.
  AT(context, 8 + n, kColumn);
  SetColours(context, Scheme::kBright);
  WriteText(context, " E");
  SetColours(context, Scheme::kNormal);
  WriteText(context, " " + end_text);
  std::vector<std::string> options;
  for (const MenuRow& choice : choices) options.emplace_back(choice.text);
  for (;;) {
    WriteAt(context, 11 + n, kColumn, "    Which Option Do You Require ? ");
    SetFieldHelp(context,
                 MenuHelp("Which Option Do You Require ?", options, end_text));
    const std::string answer = InputField(context, 2);
    if (answer.empty()) continue;
    if (answer == "E") return -1;
    // std::stoi throws on text that is no number, so the digits are checked first; 0 or a number
    // above n falls through to the refusal.
    if (CheckDigits(answer)) {
      const int k = std::stoi(answer);
      if (k >= 1 && k <= n) return k - 1;
    }
    RefuseAnswer(context, MenuRefusal(n));
  }
}

}  // namespace books
