#include "library/numeric_text.h"

namespace books {

std::string NumericPrintForm(long n) {
  return (n < 0 ? "-" : " ") + std::to_string(n < 0 ? -n : n) + " ";
}

}  // namespace books
