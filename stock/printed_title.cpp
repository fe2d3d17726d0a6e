/*
 * Tries the centred enlarged title first and falls back to a cut title at column 1 when that is
 * too wide.
 */
#include "stock/printed_title.h"

#include <algorithm>

#include "library/report.h"

namespace books {

namespace {

constexpr std::size_t kPageWidth = 80;

}  // namespace

std::string FittedTitle(Context& context, const std::string& title) {
  const SessionContext& session = context.session;
  const std::size_t factor =
      static_cast<std::size_t>(std::max(1, context.values.print_width_factor));
  const std::string centred = EnlargedTitle(context, title);
  // Two widths must fit: the printed columns and the characters of the line. At factor 2 a
  // 41-character title needs 82 columns, so it is cut to 40.
  if (title.size() * factor <= kPageWidth && centred.size() <= kPageWidth)
    return centred;
  const std::size_t controls =
      session.printer_wide_on.size() + session.printer_wide_off.size();
  // The sizes are unsigned, so a plain subtraction would wrap to a huge room when the controls
  // exceed the page.
  const std::size_t room = controls < kPageWidth ? kPageWidth - controls : 0;
  std::string line = session.printer_wide_on +
                     title.substr(0, std::min(kPageWidth / factor, room)) +
                     session.printer_wide_off;
  if (line.size() > kPageWidth) line.resize(kPageWidth);
  return line;
}

}  // namespace books
