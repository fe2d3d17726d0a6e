#include "setup/ledger_files.h"

#include <cstdint>

#include "library/record_view.h"
#include "nominal/ledger.h"

namespace books {

std::string AccountFileImage(const AccountChart& chart,
                             const std::vector<double>& opening) {
  std::string image;
  for (std::size_t i = 0; i < chart.accounts.size(); ++i) {
    const ChartAccount& account = chart.accounts[i];
    const double balance = i < opening.size() ? opening[i] : 0.0;
    std::vector<std::uint8_t> record(kAccountRecordLength, ' ');
    RecordView view(record);
    view.PutText(0, 30, account.name);
    view.PutDouble(30, balance);
    view.PutDouble(38, balance);
    view.PutInt16(46, 0);
    view.PutInt16(48, 0);
    view.PutSingle(50, account.rate);
    image.append(record.begin(), record.end());
  }
  return image;
}

std::string PostingFileImage() {
  std::vector<std::uint8_t> record(kPostingRecordLength, ' ');
  RecordView view(record);
  view.PutInt16(0, 0);
  view.PutInt16(2, 0);
  view.PutInt16(4, 1);
  view.PutInt16(6, 0);
  return std::string(record.begin(), record.end());
}

}  // namespace books
