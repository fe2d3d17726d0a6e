// What a journal declares before its transactions: the commodity with two
// decimals, and every account with its kind as an hledger type tag, which
// ledger reads as a comment.
//
//   commodity 1000.00 GBP
//
//   account 001 SALES - GOODS  ; type: R
//   account 062 BANK CURRENT ACCOUNT  ; type: A
//
// Accounts are declared in number order, every account of the file, so
// that the tools list an account that has no posting as well.
#pragma once

#include <string>

#include "export/journal_format.h"

namespace books {

// The commodity of the books, in whose unit every amount is kept.
inline constexpr char kBooksCommodity[] = "GBP";

// Empty when `declared` holds neither.
std::string JournalDeclarations(const LedgerExtract& ledger,
                                const JournalDeclared& declared);

}  // namespace books
