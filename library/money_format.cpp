/*
 * Turns amounts into fixed-width texts by way of the money_text routines and adds what those leave
 * out: the bell on a size error, the sign suffix and the free memory display. FormatMoney and
 * FormatMoneySigned share MoneyFollowedBy, while RoundedMoney reads the text back as a number and
 * never rings.
 */
#include "library/money_format.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "library/money_text.h"
#include "library/screen_ops.h"

namespace books {

namespace {

// Free memory in kilobytes, for the diagnostic display of option 23.
long FreeMemoryKilobytes() {
  long pages = sysconf(_SC_AVPHYS_PAGES);
  long page_size = sysconf(_SC_PAGESIZE);
  if (pages < 0 || page_size < 0) return 0;
  // Dividing first keeps the product small and drops a part group of 1024 pages: 2500 pages of
  // 4096 bytes give 2 * 4096 = 8192.
  return pages / 1024 * page_size;
}

void ShowFreeMemory(Context& context) {
  Screen& screen = context.platform.screen;
  const int row = screen.CursorRow();
  const int column = screen.CursorColumn();
  std::string free = std::to_string(FreeMemoryKilobytes());
  if (free.size() < 5) free = std::string(5 - free.size(), ' ') + free;
  free = free.substr(free.size() - 5);
  WriteAt(context, 3, 1, "[Free = " + free + " ]");
  // Put back so that output following the cursor goes on where it was.
  screen.MoveCursor(row, column);
}

}  // namespace

namespace {

// The FormatMoney text followed by `suffix`, built in one string.
std::string MoneyFollowedBy(Context& context, double amount,
                            std::string_view suffix) {
  std::string text(kMoneyTextWidth + suffix.size(), ' ');
  const bool size_error =
      WriteMoneyText2(amount, context.values.money_size_limit, text.data());
  // The suffix follows "SIZE ERROR" too, so the length does not depend on the outcome.
  suffix.copy(text.data() + kMoneyTextWidth, suffix.size());
  if (size_error) {
    RingBell(context);
  } else if (context.values.show_free_memory) {
    ShowFreeMemory(context);
  }
  return text;
}

}  // namespace

std::string FormatMoney(Context& context, double amount) {
  return MoneyFollowedBy(context, amount, {});
}

std::string FormatMoneySigned(Context& context, double amount) {
  const SignSuffixTable& suffixes = context.values.sign_suffixes;
  // The unrounded amount decides: -0.001 shows as 0.00 with the negative suffix.
  const std::string& suffix = amount < 0    ? suffixes.negative
                              : amount == 0 ? suffixes.zero
                                            : suffixes.positive;
  return MoneyFollowedBy(context, amount, suffix);
}

std::string FormatMoney4(Context& context, double amount) {
  MoneyText money = MoneyText4(amount);
  if (money.size_error) RingBell(context);
  return std::move(money.text);
}

double RoundedMoney(Context& context, double amount) {
  MoneyText money = MoneyText2(amount, context.values.money_size_limit);
  // "SIZE ERROR" would read back as 0, so the amount is returned unrounded.
  if (money.size_error) return amount;
  double value = std::strtod(money.text.c_str(), nullptr);
  // The text has no sign: -12.348 gives "     12.35", then -12.35.
  return amount < 0 ? -value : value;
}

}  // namespace books
