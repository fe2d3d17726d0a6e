// Key scripts for LGACCPRD and the chain after it.
#pragma once

#include <string>
#include <vector>

namespace books::testing {

// One closing value: item, account (empty for work in progress), value.
struct ClosingEntry {
  int item = 0;
  std::string account;
  std::string value;
};

struct ProductionKeys {
  std::string mode = "D";
  std::string start = "010486";
  std::vector<ClosingEntry> closing;
  // Keys for the depreciation screen, then the profit shares screen (when
  // the company has partners), each ending the screen with "E".
  std::string depreciation = "E\r";
  std::string shares;
  // After LGASSETS: back through LGMENU and TOPMENU to the end.
  std::string after = "E\rE\r";
};

// A trading stock (contra purchases) and a rent accrual (contra accruals)
// on the small test company.
inline const std::vector<ClosingEntry> kStockAndAccrual = {
    {1, "23", "1800"},
    {4, "7", "300"},
};

inline std::string Keys(const ProductionKeys& keys) {
  std::string script = "Y" + keys.mode + "\r" + keys.start + "\r";
  for (const ClosingEntry& entry : keys.closing) {
    script += std::to_string(entry.item) + "\r";
    if (entry.item != 3) script += entry.account + "\r";
    script += entry.value + "\r";
  }
  return script + "E\r" + keys.depreciation + keys.shares + keys.after;
}

}  // namespace books::testing
