// The record of the final closes beside the ledger: a final run adds its
// period and date in its own update, a final run reaching back into a
// closed year is refused naming that close, a draft over one says so, and
// a record that cannot be read stops accounts production and is reported
// by acct check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/check_command.h"
#include "storage/text_file.h"
#include "tests/chain/chain_books.h"
#include "tests/chain/chain_keys.h"
#include "yearend/close_record.h"

namespace books::testing {
namespace {

using namespace company;

// The session date of the harness is 15.03.87.
const std::string kFirstClose = "860401 870315 870315\nEND\n";

class ClosedYears : public ::testing::Test {
 protected:
  ClosedYears() : books(SmallCompany(h)) {
    books.Post(kBank, 100, "CHQ 1").Post(kSales, -100, "INV 1");
    books.Write();
  }
  std::string Record() const {
    return ReadTextFile(books.Path("FYECLOSE")).value_or("(none)");
  }
  SessionResult Final(const std::string& start) {
    ProductionKeys keys;
    keys.mode = "F";
    keys.start = start;
    keys.closing = kStockAndAccrual;
    return h.Run("LGACCPRD", Keys(keys));
  }
  // Starts a run in `mode` from `start`; "E" at the date then backs out.
  SessionResult TryStart(const std::string& mode, const std::string& start) {
    return h.Run("LGACCPRD", "Y" + mode + "\r" + start + "\rE\rE\rE\r");
  }

  Harness h;
  ChainBooks books;
};

TEST_F(ClosedYears, AFinalRunRecordsItsPeriodAndDate) {
  EXPECT_EQ(Record(), "(none)");
  ASSERT_EQ(Final("010486").status, 0);
  EXPECT_EQ(Record(), kFirstClose);
  // A draft closes nothing.
  ProductionKeys draft;
  draft.start = "010486";
  ASSERT_EQ(h.Run("LGACCPRD", Keys(draft)).status, 0);
  EXPECT_EQ(Record(), kFirstClose);
}

// A final run whose period starts before the end of the last close.
struct ReachBack {
  std::string name;
  std::string start;
  bool refused = false;
};

class FinalCloseAgain : public ClosedYears,
                        public ::testing::WithParamInterface<ReachBack> {};

TEST_P(FinalCloseAgain, IsRefusedNamingTheCloseUnlessItStartsFromItsEnd) {
  WriteTextFile(books.Path("FYECLOSE"), "860401 870301 870301\nEND\n");
  const std::vector<std::uint8_t> accounts = books.AccountBytes();
  const std::vector<std::uint8_t> postings = books.PostingBytes();
  if (GetParam().refused) {
    ASSERT_EQ(TryStart("F", GetParam().start).status, 0);
    const std::vector<std::string> hints = h.LogEvents("hint");
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(hints.back(),
              "hint Closed already: 01.04.86 to 01.03.87, closed on "
              "01.03.87; start from 01.03.87");
    EXPECT_EQ(h.Bells(), 1);
    EXPECT_EQ(books.AccountBytes(), accounts);
    EXPECT_EQ(books.PostingBytes(), postings);
    EXPECT_EQ(Record(), "860401 870301 870301\nEND\n");
    return;
  }
  ASSERT_EQ(Final(GetParam().start).status, 0);
  EXPECT_EQ(Record(), "860401 870301 870301\n" +
                          std::string(GetParam().start.substr(4, 2) +
                                      GetParam().start.substr(2, 2) +
                                      GetParam().start.substr(0, 2)) +
                          " 870315 870315\nEND\n");
}

INSTANTIATE_TEST_SUITE_P(
    Starts, FinalCloseAgain,
    ::testing::Values(ReachBack{"SameStart", "010486", true},
                      ReachBack{"ADayBeforeTheEnd", "280287", true},
                      ReachBack{"AtTheEnd", "010387", false},
                      ReachBack{"AfterTheEnd", "020387", false}),
    [](const auto& info) { return info.param.name; });

// A year from 1999 into 2000 is a year like any other: its period runs
// forward, has the days of the same year a century before (so the same
// depreciation), and its close is recorded and guards it the same way.
TEST_F(ClosedYears, AYearFrom1999Into2000ClosesAsAnyOther) {
  Harness earlier;
  ChainBooks same = SmallCompany(earlier);
  same.Post(kBank, 100, "CHQ 1").Post(kSales, -100, "INV 1");
  same.Write();
  ProductionKeys keys;
  keys.mode = "F";
  keys.start = "010486";
  keys.closing = kStockAndAccrual;
  ASSERT_EQ(earlier.Run("LGACCPRD", Keys(keys)).status, 0);

  h.session.session_date = "15.03.00";
  h.session.session_date_number = 315;
  ASSERT_EQ(Final("010499").status, 0);
  EXPECT_EQ(h.Bells(), 0);
  EXPECT_EQ(Record(), "990401 000315 000315\nEND\n");
  EXPECT_EQ(books.AccountBytes(), same.AccountBytes());
  ASSERT_EQ(TryStart("F", "010499").status, 0);
  ASSERT_FALSE(h.LogEvents("hint").empty());
  EXPECT_EQ(h.LogEvents("hint").back(),
            "hint Closed already: 01.04.99 to 15.03.00, closed on 15.03.00; "
            "start from 15.03.00");
}

TEST_F(ClosedYears, ADraftOverAClosedPeriodSaysSoAndGoesOn) {
  WriteTextFile(books.Path("FYECLOSE"), kFirstClose);
  ProductionKeys keys;
  keys.start = "010486";
  ASSERT_EQ(h.Run("LGACCPRD", Keys(keys)).status, 0);
  EXPECT_EQ(h.LogEvents("hint").front(),
            "hint A draft over a closed period: 01.04.86 to 15.03.87, "
            "closed on 15.03.87");
  EXPECT_EQ(h.Bells(), 0);
  EXPECT_NE(h.Printed().find("SCHEDULE OF ASSETS"), std::string::npos);
  EXPECT_EQ(Record(), kFirstClose);
}

TEST_F(ClosedYears, ARecordThatCannotBeReadStopsTheStartAndIsReported) {
  WriteTextFile(books.Path("FYECLOSE"), "860401 870315 870315\n");
  const std::vector<std::uint8_t> accounts = books.AccountBytes();
  ASSERT_EQ(h.Run("LGACCPRD", " E\rE\r").status, 0);
  const std::vector<std::string> refused = h.LogEvents("refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_NE(refused[0].find(books.Path("FYECLOSE")), std::string::npos);
  EXPECT_NE(refused[0].find("cut short"), std::string::npos) << refused[0];
  EXPECT_EQ(books.AccountBytes(), accounts);
  // The test company has no stock files: only the record's finding counts.
  std::vector<Finding> findings;
  for (const Finding& finding : CheckBooks(h.session).findings)
    if (finding.file == books.Path("FYECLOSE")) findings.push_back(finding);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].severity, Severity::kDamage);
  EXPECT_EQ(findings[0].problem, "it ends before its last line (cut short)");
}

// What a record reads as, or why it cannot be read.
struct RecordText {
  std::string name;
  std::string text;
  std::vector<FinalClose> closes;
  std::string problem;
};

class CloseRecordText : public ::testing::TestWithParam<RecordText> {};

TEST_P(CloseRecordText, ReadsBackOrSaysWhyNot) {
  const Outcome<std::vector<FinalClose>> read =
      DecodeCloseRecord(GetParam().text);
  if (!GetParam().problem.empty()) {
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.reason(), GetParam().problem);
    return;
  }
  ASSERT_TRUE(read.ok()) << read.reason();
  EXPECT_EQ(read.value(), GetParam().closes);
  EXPECT_EQ(EncodeCloseRecord(read.value()), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CloseRecordText,
    ::testing::Values(
        RecordText{"NoCloses", "END\n", {}, ""},
        RecordText{"TwoCloses",
                   "850401 860331 860402\n860331 870315 870315\nEND\n",
                   {{850401, 860331, 860402}, {860331, 870315, 870315}},
                   ""},
        RecordText{"IntoTheNextCentury",
                   "990401 000315 000315\nEND\n",
                   {{990401, 315, 315}},
                   ""},
        RecordText{"CutShort",
                   "860401 870315 870315\n",
                   {},
                   "it ends before its last line (cut short)"},
        RecordText{"AfterTheEnd",
                   "END\n860401 870315 870315\n",
                   {},
                   "line 2 follows the end line"},
        RecordText{"EndBeforeStart",
                   "870315 860401 870315\nEND\n",
                   {},
                   "line 1 is not a period start, end and date of a close"},
        RecordText{"NoSuchMonth",
                   "861301 870315 870315\nEND\n",
                   {},
                   "line 1 is not a period start, end and date of a close"},
        RecordText{"ShortDate",
                   "86041 870315 870315\nEND\n",
                   {},
                   "line 1 is not a period start, end and date of a close"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace books::testing
