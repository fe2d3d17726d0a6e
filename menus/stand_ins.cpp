#include "menus/stand_ins.h"

#include "library/field_input.h"
#include "library/program_start.h"
#include "library/screen_ops.h"
#include "yearend/chain_start.h"

namespace books {

namespace {

// The partnership balance sheet belongs to another part of the accounting
// system. The accounts production chain must still reach its end, so this
// stand-in passes control straight on.
void PartnershipBalanceSheet(Context& context) {
  ProgramStart(context);
  RequireChainFiles(context, "PRINT BALANCE SHEET");
  TransferTo(context, LGASSETS);
}

void NotInstalled(Context& context) {
  ProgramStart(context);
  ShowScreenHeader(context, context.program_name);
  const std::string line1 =
      "The program " + context.program_name + " is not installed.";
  WriteAt(context, 10, CentreColumn(line1, 80, 1), line1);
  const std::string line2 = "Press any key to return to the stock menu";
  WriteAt(context, 12, CentreColumn(line2, 80, 1), line2);
  WaitForKey(context);
  TransferTo(context, INMAIN);
}

struct StandIn {
  ProgramName name;
  void (*run)(Context&);
};

constexpr StandIn kStandIns[] = {
    {INMOVE, NotInstalled},
    {INVALUE, NotInstalled},
    {INPRICE, NotInstalled},
    {INAGENT, NotInstalled},
};

}  // namespace

void RegisterStandIns(ProgramRegistry& registry) {
  // The chain reaches its end through this one, so it counts as there.
  if (!registry.Knows(LGBALPTN))
    registry.Register(LGBALPTN, PartnershipBalanceSheet);
  for (const StandIn& stand_in : kStandIns)
    if (!registry.Knows(stand_in.name))
      registry.RegisterStandIn(stand_in.name, stand_in.run);
}

}  // namespace books
