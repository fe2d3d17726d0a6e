// Keys for LGPOST runs in tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace books::testing {

// The keys of one run line: the date (empty: Enter), then each side given
// by its account (empty: no side), reference and amount.
inline std::string LineKeys(const std::string& date, const std::string& debit,
                            const std::string& debit_reference,
                            const std::string& debit_amount,
                            const std::string& credit,
                            const std::string& credit_reference,
                            const std::string& credit_amount) {
  std::string keys = date + "\r" + debit + "\r";
  if (!debit.empty()) keys += debit_reference + "\r" + debit_amount + "\r";
  keys += credit + "\r";
  if (!credit.empty()) keys += credit_reference + "\r" + credit_amount + "\r";
  return keys;
}

// From LGMENU back to the top menu and out of the session.
inline const std::string kLeaveSession = "E\rE\r";

// A printed line made of texts at columns (from 1), blanks in between.
inline std::string Columns(
    const std::vector<std::pair<int, std::string>>& parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    if (line.size() < static_cast<std::size_t>(column - 1))
      line.resize(static_cast<std::size_t>(column - 1), ' ');
    line += text;
  }
  return line;
}

}  // namespace books::testing
