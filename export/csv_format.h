// The postings since the last month end as CSV (RFC 4180): a header row,
// then one row per posting in record order, lines ended by CR LF.
//
//   record,account,account name,date,reference,amount,running balance
//   2,46,BANK CURRENT ACCOUNT,2026-12-03,INV001,120.00,1620.00
//
// Amounts are debit positive, two decimals, no separators. A field that
// holds a comma, a quote, a line end or a blank at either end is quoted,
// its quotes doubled.
#pragma once

#include "export/journal_format.h"
#include "export/ledger_extract.h"

namespace books {

// Not ok when a posting's date is not a date or an amount is beyond money
// (BeyondMoney).
Outcome<ExportText> CsvText(const LedgerExtract& ledger);

// One CSV field, quoted when it must be.
std::string CsvField(const std::string& text);

}  // namespace books
