// The names of the programs that hand control to one another: the ten of
// this suite and the programs of the accounting system around it that they
// start or are started by. A transfer, a registration or a menu row names
// its program through one of these constants, so that a misspelt name does
// not compile.
#pragma once

#include <array>
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace books {

class ProgramName {
 public:
  // Explicit: a name that is not one of the constants below (a program a
  // test registers) has to be made on purpose. `name` must outlive it.
  explicit constexpr ProgramName(std::string_view name) : name_(name) {}

  constexpr std::string_view view() const { return name_; }
  std::string str() const { return std::string(name_); }

  friend constexpr bool operator==(ProgramName a, ProgramName b) {
    return a.name_ == b.name_;
  }
  friend std::ostream& operator<<(std::ostream& out, ProgramName name) {
    return out << name.name_;
  }

 private:
  std::string_view name_;
};

// The suite.
inline constexpr ProgramName INMAIN{"INMAIN"};
inline constexpr ProgramName INITEM{"INITEM"};
inline constexpr ProgramName INUNITS{"INUNITS"};
inline constexpr ProgramName LGPOST{"LGPOST"};
inline constexpr ProgramName LGMONTH{"LGMONTH"};
inline constexpr ProgramName LGACCPRD{"LGACCPRD"};
inline constexpr ProgramName LGTRADE{"LGTRADE"};
inline constexpr ProgramName LGPROFIT{"LGPROFIT"};
inline constexpr ProgramName LGBALSHT{"LGBALSHT"};
inline constexpr ProgramName LGASSETS{"LGASSETS"};
// The nominal ledger's enquiries, offered on LGMENU beside the suite.
inline constexpr ProgramName LGTRIAL{"LGTRIAL"};
inline constexpr ProgramName LGENQ{"LGENQ"};
inline constexpr ProgramName LGREVERS{"LGREVERS"};
// A bank statement imported and reviewed on the posting screen.
inline constexpr ProgramName LGBANK{"LGBANK"};
// A bank statement reconciled with the bank account's postings.
inline constexpr ProgramName LGRECON{"LGRECON"};

// Around it: the menus, the partnership balance sheet and the further stock
// programs of the stock menu.
inline constexpr ProgramName TOPMENU{"TOPMENU"};
inline constexpr ProgramName LGMENU{"LGMENU"};
inline constexpr ProgramName LGBALPTN{"LGBALPTN"};
inline constexpr ProgramName INMOVE{"INMOVE"};
inline constexpr ProgramName INVALUE{"INVALUE"};
inline constexpr ProgramName INPRICE{"INPRICE"};
inline constexpr ProgramName INAGENT{"INAGENT"};
inline constexpr ProgramName BXAMEND{"BXAMEND"};
inline constexpr ProgramName BXENQ{"BXENQ"};
inline constexpr ProgramName BXTICKET{"BXTICKET"};
inline constexpr ProgramName BXCARDS{"BXCARDS"};

// Every program above, the suite's first: each has its program file for the
// stock menu's program-disk check, and each has a program or a stand-in in
// the registry.
inline constexpr std::array kAllProgramNames = {
    INMAIN,   INITEM,   INUNITS,  LGPOST,  LGMONTH, LGACCPRD, LGTRADE,
    LGPROFIT, LGBALSHT, LGASSETS, TOPMENU, LGMENU,  LGBALPTN, INMOVE,
    INVALUE,  INPRICE,  INAGENT,  BXAMEND, BXENQ,   BXTICKET, BXCARDS,
    LGTRIAL,  LGENQ,    LGREVERS, LGBANK,  LGRECON};

// A name listed twice would make two program files and hide a missing one.
constexpr bool EachNameOnce(std::span<const ProgramName> names) {
  for (std::size_t i = 0; i < names.size(); ++i)
    for (std::size_t j = i + 1; j < names.size(); ++j)
      if (names[i] == names[j]) return false;
  return true;
}
static_assert(EachNameOnce(kAllProgramNames),
              "a program name is listed twice in kAllProgramNames");

}  // namespace books
