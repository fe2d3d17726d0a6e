// The data files of a new company, byte for byte: STOCK with its control
// records and category title records, the nominal account and posting
// files, SUPPNA, PTRAN and UNITS.
#include <gtest/gtest.h>

#include <string>

#include "setup/chart_of_accounts.h"
#include "setup/ledger_files.h"
#include "setup/purchase_ledger_files.h"
#include "setup/stock_file.h"
#include "setup/unit_names.h"

namespace books::testing {
namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }
std::string Zeros(std::size_t n) { return std::string(n, '\0'); }
// Text must not be longer than width: the subtraction is unsigned, so a longer text would ask for
// an impossibly long string and std::string would throw.
std::string Padded(const std::string& text, std::size_t width) {
  return text + Blanks(width - text.size());
}
// Low byte first: 258 is 0x0102 and gives the bytes 02 01.
std::string Int16(int value) {
  return {static_cast<char>(value & 0xff),
          static_cast<char>(value >> 8 & 0xff)};
}
// Microsoft Binary Format: mantissa bytes low to high, the top one with the
// sign in its high bit, then the exponent (2^(e - 129) for 1.0 <= m < 2).
const std::string kSingleOne("\0\0\0\x81", 4);
// The length is passed because the literal begins with NUL bytes. Exponent 0x86 is 134, so 2^5;
// mantissa byte 0x48 with its implied top bit is 0xC8, and 200 / 128 = 1.5625.
const std::string kSingleFifty("\0\0\x48\x86", 4);  // 1.5625 * 2^5
const std::string kDoubleOne = Zeros(7) + "\x81";
// Mantissa byte 0x80 is the sign bit alone, so m is 1.0; exponent 0x82 is 130, which gives -1.0 *
// 2^1.
const std::string kDoubleMinusTwo = Zeros(6) + "\x80\x82";

// A free stock record: "UNUSED", category blank, every number 0, VAT
// code "1", the texts blank.
std::string FreeStockRecord(const std::string& description,
                            const std::string& category) {
  // The widths add up to 128, with the category letter at offset 35 and the VAT code at 82.
  return Padded(description, 30) + Blanks(5) + Padded(category, 1) + Zeros(16) +
         Zeros(4) + Zeros(8) + Zeros(2) + Zeros(16) + "1" + Blanks(4) +
         Blanks(6) + Zeros(4) + Blanks(6) + Zeros(4) + Zeros(4) + Zeros(4) +
         Blanks(13);
}

TEST(FileImagesTest, StockControlRecordsTitlesAndFreeRecords) {
  InitialStockItem item = FreeInitialStockItem();
  item.description = "HAMMER";
  item.current_stock = 1;
  item.unit = 3;
  item.vat_code = "2";
  item.location = "A01";
  item.grn_reference = "G1";
  item.grn_date = 1;
  item.units = 1;
  // The number in each category counts its title record: 3 is the title, HAMMER and one free
  // record; 2 is a title and one free record.
  const std::string image = StockFileImage({
      {"A", "TOOLS", 3, {item}},
      {"BX", "BOXES", 2, {}},
  });
  ASSERT_EQ(image.size(), 128u * (3 + 3 + 2));
  auto record = [&](int n) {
    return image.substr(128 * static_cast<std::size_t>(n - 1), 128);
  };
  EXPECT_EQ(record(1), Zeros(16) + Int16(2) + Blanks(110));
  EXPECT_EQ(record(2), "A BX" + Blanks(124));
  // One Int16 per category, in 48 slots: 2 + 2 + 92 bytes make 96, and blanks fill the record.
  EXPECT_EQ(record(3), Int16(3) + Int16(2) + Zeros(92) + Blanks(32));
  EXPECT_EQ(record(4), FreeStockRecord("TOOLS", "A"));
  // Same layout as a free record. The test gives the item no category; its A comes from the
  // category that lists it.
  EXPECT_EQ(record(5), Padded("HAMMER", 30) + Blanks(5) + "A" + Zeros(16) +
                           Zeros(4) + kDoubleOne + Int16(3) + Zeros(16) + "2" +
                           "A01 " + "G1    " + kSingleOne + Blanks(6) +
                           Zeros(4) + Zeros(4) + kSingleOne + Blanks(13));
  EXPECT_EQ(record(6), FreeStockRecord("UNUSED", ""));
  // The category field is one character wide, so BX shows here as B, while record 2 keeps both
  // characters.
  EXPECT_EQ(record(7), FreeStockRecord("BOXES", "B"));
  EXPECT_EQ(record(8), FreeStockRecord("UNUSED", ""));
}

TEST(FileImagesTest, StockFileRefusesWhatItCannotHold) {
  EXPECT_THROW(StockFileImage({}), std::invalid_argument);
  EXPECT_THROW(StockFileImage({{"a", "LOWER", 2, {}}}), std::invalid_argument);
  // The title record uses up a size of 1, so the item does not fit.
  EXPECT_THROW(StockFileImage({{"A", "FULL", 1, {FreeInitialStockItem()}}}),
               std::invalid_argument);
  // One category more than the 48 slots of record 3.
  std::vector<InitialStockCategory> many(49, {"A", "MANY", 2, {}});
  EXPECT_THROW(StockFileImage(many), std::invalid_argument);
}

TEST(FileImagesTest, NominalAccountAndPostingFiles) {
  AccountChart chart;
  chart.accounts = {{"BANK", "FD", 0}, {"PARTNER A PROFIT SHARE", "JE", 50}};
  const std::string accounts = AccountFileImage(chart, {1.0, -2.0});
  // An account takes 64 bytes. Its opening balance is stored twice, as two doubles from offset 30;
  // the rate is a single at offset 50.
  EXPECT_EQ(accounts, Padded("BANK", 30) + kDoubleOne + kDoubleOne + Zeros(4) +
                          Zeros(4) + Blanks(10) +
                          Padded("PARTNER A PROFIT SHARE", 30) +
                          kDoubleMinusTwo + kDoubleMinusTwo + Zeros(4) +
                          kSingleFifty + Blanks(10));
  // An account without an opening balance starts at 0.
  EXPECT_EQ(AccountFileImage(chart, {}).substr(30, 16), Zeros(16));
  EXPECT_EQ(PostingFileImage(),
            Int16(0) + Int16(0) + Int16(1) + Int16(0) + Blanks(24));
}

TEST(FileImagesTest, PurchaseLedgerFilesAndUnitTable) {
  InitialSupplier supplier;
  supplier.name = "ACME";
  supplier.address[0] = "1 HIGH ST";
  supplier.postcode = "AB1 2CD";
  supplier.telephone = "0100";
  // Room for 2 with one supplier given: the second record is a free one.
  const std::string suppliers = SupplierFileImage({supplier}, 2);
  EXPECT_EQ(suppliers, Padded("ACME", 30) + Padded("1 HIGH ST", 25) +
                           Blanks(50) + "AB1 2CD" + Padded("0100", 16) +
                           Padded("UNUSED", 128));
  EXPECT_THROW(SupplierFileImage({supplier, supplier}, 1),
               std::invalid_argument);
  EXPECT_EQ(SupplierCountImage(6), Int16(6) + Zeros(6) + Blanks(24));

  const std::string units = StandardUnitTableText();
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < units.size();) {
    const std::size_t end = units.find("\r\n", at);
    // Must stop the test: npos + 2 wraps round to 1, and the loop would start over without end.
    ASSERT_NE(end, std::string::npos) << "every line ends in CR LF";
    lines.push_back(units.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kUnitCount));
  EXPECT_EQ(lines[0], "EACH");
  EXPECT_EQ(lines[15], "HOUR");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_GE(lines[i].size(), 1u);
    EXPECT_LE(lines[i].size(), 10u);
    EXPECT_EQ(lines[i].find_first_of(",\""), std::string::npos);
    if (i >= 16) {
      EXPECT_EQ(lines[i], "UNUSED");
    }
    // Unit numbers count from 1, so HOUR at index 15 is 16. UNUSED is no unit and gives 0,
    // although it fills the later lines.
    EXPECT_EQ(StandardUnit(lines[i]), i < 16 ? static_cast<int>(i) + 1 : 0);
  }
}

}  // namespace
}  // namespace books::testing
