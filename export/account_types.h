// The kind of every nominal account as the plain-text accounting tools
// group them (assets, liabilities, equity, revenue, expenses), from the
// account's category code in the chart, so that their balance sheet and
// income statement reports place each account.
#pragma once

#include <string>
#include <vector>

#include "base/outcome.h"
#include "library/session_context.h"
#include "storage/file_system.h"

namespace books {

enum class AccountType { kAsset, kLiability, kEquity, kRevenue, kExpense };

// The kind of an account of category `code` (its own, most specific code).
// Codes the standard chart does not have are judged by their first letter.
AccountType AccountTypeOf(const std::string& code);

// hledger's one-letter type tag: A, L, E, R or X.
char AccountTypeLetter(AccountType type);

// Beancount's root account: Assets, Liabilities, Equity, Income, Expenses.
const char* BeancountRoot(AccountType type);

// The kind of accounts 1 to account_count (account n at [n - 1]), read from
// the company's chart file; refused when the chart cannot be read.
Outcome<std::vector<AccountType>> ReadAccountTypes(
    FileSystem& disk, const SessionContext& session);

}  // namespace books
