/*
 * Turns whole numbers into text; a count's noun takes an s unless it is exactly 1.
 */
#include "library/numeric_text.h"

namespace books {

std::string NumericPrintForm(long n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

std::string Counted(long n, const std::string& noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

}  // namespace books
