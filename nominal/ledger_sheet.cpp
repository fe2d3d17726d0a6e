#include "nominal/ledger_sheet.h"

#include <string>

#include "library/entry_checks.h"
#include "library/help_line.h"
#include "library/money_format.h"
#include "library/numeric_text.h"
#include "library/report.h"
#include "library/screen_ops.h"

namespace books {
namespace {

constexpr int kPostingsPerPage = 50;

// A blank in place of the sign, the digits, one trailing blank.
struct SheetState {
  int n = 0;
  int line_counter = 0;
  int page = 1;
  std::string balance_text;
  // The posting lines are built one after another in the same room: the
  // blank line copied over the last one keeps the room it had.
  const PrintLineBuffer blank_line{0};
  PrintLineBuffer line{0};
};

void PrintSheetHeading(Context& context, const Account& account,
                       const SheetState& sheet) {
  PrintNewPage(context);
  PrintLine(context, EnlargedTitle(context, context.session.company_name));
  PrintLine(context, PrintLineBuffer(0)
                         .Put(1, context.session.session_date)
                         .Put(71, "PAGE" + NumericPrintForm(sheet.page))
                         .Text());
  const std::string title =
      account.name + "[ACCOUNT NUMBER " + std::to_string(sheet.n) + "]";
  PrintLine(context, PrintLineBuffer(0)
                         .Put(std::max(1, CentreColumn(title, 80, 1)), title)
                         .Text());
  PrintLine(context, sheet.page == 1
                         ? ""
                         : PrintLineBuffer(0).Put(35, "(CONTINUED)").Text());
  PrintLine(context, std::string(79, '-'));
  PrintLine(context,
            "  DATE    REFERENCE           DEBIT        CREDIT             "
            "BALANCE");
  PrintLine(context, std::string(79, '-'));
  PrintLine(context, PrintLineBuffer(0)
                         .Put(1, "          PREVIOUS BALANCE")
                         .Put(60, sheet.balance_text)
                         .Text());
}

void PrintSheetLine(Context& context, const Posting& posting,
                    SheetState& sheet) {
  sheet.balance_text = FormatMoneySigned(context, posting.running_balance);
  PrintLineBuffer& line = sheet.line = sheet.blank_line;
  line.Put(1, DateToText(posting.date)).Put(12, posting.reference);
  line.Put(posting.amount >= 0 ? 26 : 40, FormatMoney(context, posting.amount));
  line.Put(60, sheet.balance_text);
  PrintLine(context, line.Text());
}

void PrintSheetEnd(Context& context, const SheetState& sheet) {
  PrintLine(context, std::string(79, '-'));
  PrintLine(context, PrintLineBuffer(0)
                         .Put(1, "          BALANCE FORWARD")
                         .Put(60, sheet.balance_text)
                         .Text());
  PrintLine(context, std::string(79, '='));
  // The sheet is with the printer before the account's postings are given
  // up.
  PrinterNow(context)->Flush();
}

// One sheet from its heading to its end, the postings given one at a time.
class SheetPrinter {
 public:
  SheetPrinter(Context& context, int n, const Account& account)
      : context_(context), account_(account) {
    NoteReport(context, "LEDGER SHEETS");
    WriteAt(context, 15, 23,
            "Printing ledger sheet for account" + NumericPrintForm(n));
    AT(context, 7, 58);
    sheet_.n = n;
    sheet_.balance_text = FormatMoneySigned(context, account.brought_forward);
    PrintSheetHeading(context, account, sheet_);
  }

  // `more`: another posting follows this one.
  void Add(const Posting& posting, bool more) {
    PrintSheetLine(context_, posting, sheet_);
    if (more && ++sheet_.line_counter % kPostingsPerPage == 0) {
      ++sheet_.page;
      PrintSheetHeading(context_, account_, sheet_);
    }
  }

  void End() { PrintSheetEnd(context_, sheet_); }

 private:
  Context& context_;
  const Account& account_;
  SheetState sheet_;
};

}  // namespace

void PrintLedgerSheet(Context& context, NominalLedger& ledger, int n,
                      const Account& account) {
  SheetPrinter sheet(context, n, account);
  // A chain can hold no more postings than the file has records in use; a
  // longer walk means the links go round in a circle.
  long steps = 0;
  int r = account.first_posting;
  while (r != 0) {
    if (r < 2 || r > ledger.LastRecord() || ++steps > ledger.LastRecord())
      throw FileFault{"the posting chain of nominal account " +
                      std::to_string(n) + " is damaged (record " +
                      std::to_string(r) + ")"};
    const Posting posting = ledger.ReadPosting(r);
    r = posting.next_posting;
    sheet.Add(posting, r != 0);
  }
  sheet.End();
}

void PrintLedgerSheet(Context& context, int n, const Account& account,
                      const std::vector<Posting>& postings) {
  SheetPrinter sheet(context, n, account);
  for (std::size_t i = 0; i < postings.size(); ++i)
    sheet.Add(postings[i], i + 1 < postings.size());
  sheet.End();
}

}  // namespace books
