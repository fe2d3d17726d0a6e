// Random key sequences on the demonstration company: whatever the operator
// types, a program refuses or accepts it and goes on; no key sequence makes
// the system fault, crash or read outside its records. A run ends normally
// or when the keys run out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "tests/setup/setup_fixture.h"

namespace books::testing {
namespace {

// Keys weighted towards what the screens ask for: Enter, digits, the answer
// letters, and now and then anything else.
std::string RandomKeys(std::mt19937& random, int count) {
  static const std::string kAnswers = "ECYNAPRDQ12";
  static const std::string kOther = " abcxyzKLMW.-,\"";
  std::string keys;
  std::uniform_int_distribution<int> kind(0, 99);
  for (int i = 0; i < count; ++i) {
    const int k = kind(random);
    if (k < 25) {
      keys += '\r';
    } else if (k < 55) {
      keys += static_cast<char>('0' + random() % 10);
    } else if (k < 80) {
      keys += kAnswers[random() % kAnswers.size()];
    } else if (k < 90) {
      keys += kOther[random() % kOther.size()];
    } else {
      // Besides the editing keys: F1, cursor up and down, Page Up and Down.
      static const char kControl[] = {'\b',   '\x1b', '\0',   '\x7f',
                                      '\x9c', '\t',   '\x11', '\x12',
                                      '\x13', '\x14', '\x15'};
      keys += kControl[random() % sizeof kControl];
    }
  }
  return keys;
}

struct FuzzCase {
  const char* name;
  const char* program;
  int seeds;
  // Valid keys typed first, so that the random ones reach deeper screens.
  const char* opening = "";
};

class KeyFuzzTest : public ::testing::TestWithParam<FuzzCase> {};

// BOOKS_FUZZ_ROUNDS=n runs n times as many seeds, for a longer hunt by hand.
int Rounds() {
  const char* rounds = std::getenv("BOOKS_FUZZ_ROUNDS");
  return rounds != nullptr && std::atoi(rounds) > 0 ? std::atoi(rounds) : 1;
}

TEST_P(KeyFuzzTest, NoKeySequenceFaults) {
  const FuzzCase& c = GetParam();
  for (int seed = 1; seed <= c.seeds * Rounds(); ++seed) {
    SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
    CompanyFixture company(Options(BusinessKind::kCompany, false, true));
    ASSERT_EQ(company.Outcome().status, 0) << company.Outcome().message;
    std::unique_ptr<Harness> h = company.MakeHarness();
    std::mt19937 random(static_cast<unsigned>(seed) * 7919u +
                        static_cast<unsigned>(std::string(c.name).size()));
    const SessionResult result =
        h->Run(c.program, c.opening + RandomKeys(random, 600));
    EXPECT_TRUE(result.status == kExitOk || result.status == kExitKeysExhausted)
        << "status " << result.status << ": " << result.message;
    // Row 25 belongs to the help line: no screen draws there.
    EXPECT_FALSE(h->platform().screen.LastRowUsed());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, KeyFuzzTest,
    ::testing::Values(FuzzCase{"TopMenu", "TOPMENU", 4},
                      FuzzCase{"StockMenu", "INMAIN", 4},
                      FuzzCase{"StockItems", "INITEM", 4},
                      FuzzCase{"StockItemAmend", "INITEM", 6, "A\rB3\r"},
                      FuzzCase{"StockPrint", "INITEM", 4, "P\r"},
                      FuzzCase{"UnitTable", "INUNITS", 4, "A\r"},
                      FuzzCase{"PostingRun", "LGPOST", 6,
                               "Y\r16\rINV1\r12.50\r58\rREF1\r12.50\r"},
                      FuzzCase{"MonthEnd", "LGMONTH", 3},
                      FuzzCase{"DraftAccounts", "LGACCPRD", 10, "YD\r010125\r"},
                      FuzzCase{"FinalAccounts", "LGACCPRD", 8, "YF\r010125\r"}),
    [](const ::testing::TestParamInfo<FuzzCase>& info) {
      return std::string(info.param.name);
    });

}  // namespace
}  // namespace books::testing
