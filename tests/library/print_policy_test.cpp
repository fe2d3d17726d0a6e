// The print policies on the context stack: what an update holds goes to
// whatever stands below it once it lands, or nowhere when it does not; in
// pieces, a delivery reaches the printer only once a piece is full.
#include "library/print_policy.h"

#include <gtest/gtest.h>

#include "library/held_print.h"
#include "library/report.h"
#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

class PrintPolicyTest : public LibraryTest {};

TEST_F(PrintPolicyTest, AHoldLandsIntoWhatStandsBelowIt) {
  struct Case {
    std::string name;
    bool release_inner;
    bool release_outer;
    std::string printed;
  } cases[] = {
      {"both land", true, true, "before|run|update|"},
      {"the update fails inside the run", false, true, "before|run|"},
      {"the run fails after the update", true, false, "before|"},
      {"neither lands", false, false, "before|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    printer = MemoryPrinter();
    PrintText(context, "before|");
    const int run =
        context.print.Begin(PrintPolicy::kHeldUntilCommit, platform.printer);
    PrintText(context, "run|");
    {
      HeldPrint update(context);
      EXPECT_EQ(context.print.Policy(), PrintPolicy::kHeldUntilCommit);
      PrintText(context, "update|");
      if (c.release_inner) update.Release();
    }
    EXPECT_EQ(printer.Output(), "before|") << "nothing passes a hold";
    const std::string held = context.print.End(run);
    if (c.release_outer) PrintText(context, held);
    EXPECT_EQ(context.print.Policy(), PrintPolicy::kAtOnce);
    EXPECT_EQ(printer.Output(), c.printed);
  }
}

// Counts the deliveries that reach the printer.
class CountingPrinter : public MemoryPrinter {
 public:
  void Flush() override { ++deliveries; }
  int deliveries = 0;
};

TEST_F(PrintPolicyTest, InPiecesADeliveryWaitsForAFullPiece) {
  CountingPrinter counting;
  platform.printer = &counting;
  const int pieces =
      context.print.Begin(PrintPolicy::kInPieces, platform.printer, 10);
  PrintText(context, "12345");
  PrinterNow(context)->Flush();
  EXPECT_EQ(counting.deliveries, 0);
  PrintText(context, "67890");
  PrinterNow(context)->Flush();
  EXPECT_EQ(counting.deliveries, 1);
  PrintText(context, "rest");
  context.print.DeliverPieces(pieces);
  EXPECT_EQ(counting.deliveries, 2);
  context.print.End(pieces);
  EXPECT_EQ(PrinterNow(context), &counting);
  EXPECT_EQ(counting.Output(), "1234567890rest");
}

}  // namespace
}  // namespace books::testing
