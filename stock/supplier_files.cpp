/*
 * Converts between the raw bytes of the purchase ledger's records and the values the program works
 * with. The two decoders check that the buffer reaches to the end of their field before they read
 * it, and throw std::out_of_range if it does not. The two encoders write through a RecordView over
 * the caller's buffer.
 */
#include "stock/supplier_files.h"

#include <stdexcept>

#include "library/number_encoding.h"
#include "library/record_view.h"

namespace books {

namespace {

// SUPPNA.
constexpr int kName = 0;
// The fields follow one another without gaps: address lines at 30, 55 and 80, the postcode at 105,
// the telephone at 112, which ends at byte 128, the record length.
constexpr int kAddress = 30;
constexpr int kAddressWidth = 25;
constexpr int kPostcode = 105;
constexpr int kPostcodeWidth = 7;
constexpr int kTelephone = 112;
constexpr int kTelephoneWidth = 16;
// Record 1 of PTRAN: the count, then three integers of the purchase
// ledger's own.
constexpr int kSupplierCount = 0;
constexpr int kLedgerIntegers[] = {2, 4, 6};

void CheckHolds(const std::vector<std::uint8_t>& record, int length) {
  if (record.size() < static_cast<std::size_t>(length))
    throw std::out_of_range("field outside the record buffer");
}

}  // namespace

std::string DecodeSupplierName(const std::vector<std::uint8_t>& record) {
  CheckHolds(record, kName + kSupplierNameWidth);
  return std::string(record.begin() + kName,
                     record.begin() + kName + kSupplierNameWidth);
}

// The buffer keeps the length it came with; EncodeSupplierCount sets its own.
void EncodeSupplier(const SupplierRecord& supplier,
                    std::vector<std::uint8_t>& record) {
  RecordView view(record);
  view.PutText(kName, kSupplierNameWidth, supplier.name);
  for (int line = 0; line < 3; ++line)
    view.PutText(kAddress + kAddressWidth * line, kAddressWidth,
                 supplier.address[line]);
  view.PutText(kPostcode, kPostcodeWidth, supplier.postcode);
  view.PutText(kTelephone, kTelephoneWidth, supplier.telephone);
}

int DecodeSupplierCount(const std::vector<std::uint8_t>& record) {
  CheckHolds(record, kSupplierCount + 2);
  return DecodeInt16(record.data() + kSupplierCount);
}

void EncodeSupplierCount(int supplier_count,
                         std::vector<std::uint8_t>& record) {
  // Drops whatever the buffer held. The four integers then take bytes 0 to 7 and bytes 8 to 31
  // stay blank.
  record.assign(kSupplierCountRecordLength, ' ');
  RecordView view(record);
  view.PutInt16(kSupplierCount, static_cast<std::int16_t>(supplier_count));
  for (int offset : kLedgerIntegers) view.PutInt16(offset, 0);
}

}  // namespace books
