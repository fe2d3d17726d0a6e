/*
 * Builds the two starting files of the nominal ledger in memory as byte strings, leaving the
 * writing to the caller.
 */
#include "setup/ledger_files.h"

#include "nominal/ledger.h"
#include "nominal/record_codec.h"

namespace books {

std::string AccountFileImage(const AccountChart& chart,
                             const std::vector<double>& opening) {
  std::string image;
  RecordBytes record(kAccountRecordLength);
  for (std::size_t i = 0; i < chart.accounts.size(); ++i) {
    Account account;
    account.name = chart.accounts[i].name;
    // The two vectors may differ in length: a chart of 5 accounts with 3 opening figures gives
    // accounts 4 and 5 zero.
    account.brought_forward = account.balance =
        i < opening.size() ? opening[i] : 0.0;
    account.rate = chart.accounts[i].rate;
    EncodeAccount(account, record);
    image.append(record.begin(), record.end());
  }
  return image;
}

std::string PostingFileImage() {
  RecordBytes record(kPostingRecordLength);
  EncodeControlRecord(ControlRecord{}, record);
  return std::string(record.begin(), record.end());
}

}  // namespace books
