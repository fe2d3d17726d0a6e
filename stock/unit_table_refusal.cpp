/*
 * Sets `problem` in mid-sentence, so it must be a clause without a full stop, such as "it cannot
 * be read", with the path below it.
 */
#include "stock/unit_table_refusal.h"

#include "library/message_screen.h"

namespace books {

void RefuseUnitTable(Context& context, const std::string& title,
                     const std::string& path, const std::string& problem,
                     ProgramName menu) {
  RefuseToStart(context, title,
                "The unit table file UNITS cannot be used: " + problem + ".\n" +
                    path + "\nNothing has been changed.",
                menu);
}

}  // namespace books
