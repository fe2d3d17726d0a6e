/*
 * Drives the help window, the help line and the print news through real input calls, with a key
 * source that takes a snapshot just before it hands out each key. A test sets the script with
 * Watch, calls the input function, then compares snapshots by index. Snapshot i therefore shows
 * the effect of keys 0 to i - 1, and the last key's effect has to be read from the platform
 * itself.
 */
#include "library/field_help.h"

#include <gtest/gtest.h>

#include "library/field_input.h"
#include "library/help_line.h"
#include "library/screen_ops.h"
#include "screen/key_source.h"
#include "tests/library/library_fixture.h"

namespace books::testing {
namespace {

// One-character strings, so that special keys can be joined to typed text in a script.
const std::string kF1(1, static_cast<char>(kKeyHelp));
const std::string kUp(1, static_cast<char>(kKeyUp));
const std::string kDown(1, static_cast<char>(kKeyDown));
const std::string kPageUp(1, static_cast<char>(kKeyPageUp));
const std::string kPageDown(1, static_cast<char>(kKeyPageDown));

// Keys from a script; before handing out each key it notes what the
// operator sees: the screen, the cursor and the help line.
class WatchedKeys : public KeySource {
 public:
  // The screen is held by reference and must outlive this object; the script is its own.
  WatchedKeys(std::string keys, const Screen& screen)
      : script_(std::move(keys)), screen_(screen) {}
  int NextKey() override {
    // Cursor place and visibility are part of the snapshot, so two equal snapshots also mean that
    // the cursor was put back.
    seen.push_back(screen_.Dump() + "@" + std::to_string(screen_.CursorRow()) +
                   "," + std::to_string(screen_.CursorColumn()) +
                   (screen_.CursorVisible() ? "+" : "-"));
    // Kept apart because Dump leaves the help line out.
    help_lines.push_back(screen_.HelpLine());
    return script_.NextKey();
  }
  std::vector<std::string> seen;
  std::vector<std::string> help_lines;

 private:
  ScriptKeySource script_;
  const Screen& screen_;
};

class FieldHelpTest : public LibraryTest {
 protected:
  // Call before the input function. A second call discards the earlier snapshots and indexes start
  // again from 0.
  void Watch(const std::string& keys) {
    watched = std::make_unique<WatchedKeys>(keys, platform.screen);
    platform.keys = watched.get();
  }
  // Whether any row of the screen holds `text`.
  bool Shows(const std::string& text) const {
    for (int row = 1; row <= kScreenRows; ++row)
      if (Row(row).find(text) != std::string::npos) return true;
    return false;
  }
  // The text of each hint in the order logged, with the five characters of "hint " cut off.
  std::vector<std::string> Hints() const {
    std::vector<std::string> hints;
    for (const std::string& event : platform.log.Events())
      if (event.rfind("hint ", 0) == 0) hints.push_back(event.substr(5));
    return hints;
  }
  std::unique_ptr<WatchedKeys> watched;
};

FieldHelp AccountHelp(int count) {
  FieldHelp help;
  help.title = "Account number";
  help.takes = {"An account number of the ledger."};
  help.keys = {{"C", "cancels the line"}};
  help.choices_heading = "Accounts accepted";
  // The count is captured by value because the list is built when the help is shown, after this
  // function has returned.
  help.choices = [count] {
    std::vector<std::string> lines;
    for (int n = 1; n <= count; ++n)
      lines.push_back(std::to_string(n) + "  ACCOUNT " + std::to_string(n));
    return lines;
  };
  return help;
}

TEST_F(FieldHelpTest, ClosingTheWindowLeavesTheScreenExactlyAsItWas) {
  ShowScreenHeader(context, "SOME SCREEN");
  WriteAt(context, 12, 10, "Question ? ");
  // Typed "ab", F1, Esc; typed "c", F1, F1; Enter.
  Watch("ab" + kF1 + "\x1b" + "c" + kF1 + kF1 + "\r");
  SetFieldHelp(context, AccountHelp(3));
  // The Esc that closes the window does not reach the field, where it would start the answer
  // again: "ab" survives and "c" joins it.
  EXPECT_EQ(InputField(context, 5), "abc");
  const std::vector<std::string>& seen = watched->seen;
  ASSERT_EQ(seen.size(), 8u);
  // seen[2] is the screen as F1 came; seen[3] shows the window; seen[4] is
  // after Esc, the field untouched and the cursor in place.
  EXPECT_NE(seen[3], seen[2]);
  EXPECT_EQ(seen[4], seen[2]);
  // The second F1 closes the window as Esc does: seen[5] is after "c", seen[6] has the window,
  // seen[7] is after it closed.
  EXPECT_EQ(seen[7], seen[5]);
  // The prompt's 11 characters fill columns 10 to 20, so the answer starts at 21.
  EXPECT_EQ(Cols(12, 21, 26), "abc   ");
  EXPECT_EQ(Bells(), 0);
}

TEST_F(FieldHelpTest, WindowNamesWhatTheFieldTakesItsKeysAndChoices) {
  Watch(kF1 + "\x1b\r");
  SetFieldHelp(context, AccountHelp(3));
  InputField(context, 4);
  // Key 0 is F1, so snapshot 1 is the first with the window open.
  const std::string shown = watched->seen[1];
  for (const char* text :
       {"HELP", "Account number", "An account number of the ledger.",
        "Enter     ends the answer", "C         cancels the line",
        "Backspace takes back", "Esc       starts the field again",
        "Accounts accepted:", "1  ACCOUNT 1", "3  ACCOUNT 3",
        "Esc or F1 closes"}) {
    SCOPED_TRACE(text);
    EXPECT_NE(shown.find(text), std::string::npos);
  }
  // Three accounts fit: no scrolling offered.
  EXPECT_EQ(shown.find("scroll"), std::string::npos);
}

TEST_F(FieldHelpTest, LongListsScrollByLineAndByPage) {
  // Keys in the window: Up at the top, Down, PgDn three times (to the
  // end), Down at the end, PgUp, then Esc.
  Watch(kF1 + kUp + kDown + kPageDown + kPageDown + kPageDown + kDown +
        kPageUp + "\x1b\r");
  SetFieldHelp(context, AccountHelp(40));
  InputField(context, 4);
  const auto& seen = watched->seen;
  const auto line_range = [&](std::size_t i) {
    const std::size_t at = seen[i].find("lines ");
    return at == std::string::npos
               ? std::string()
               : seen[i].substr(at, seen[i].find(' ', at + 6) - at);
  };
  // Counted from the help itself, as titles and key lines scroll along with the 40 accounts.
  const std::size_t total = HelpLines(AccountHelp(40), true).size();
  const std::string of = " of " + std::to_string(total);
  // The window shows 17 lines at a time.
  EXPECT_NE(seen[1].find("lines 1-17" + of), std::string::npos);
  EXPECT_EQ(line_range(2), "lines 1-17");  // Up at the top stays
  EXPECT_EQ(line_range(3), "lines 2-18");
  EXPECT_EQ(line_range(4), "lines 19-35");
  EXPECT_EQ(line_range(5), "lines 36-52");
  // The third Page Down stops at the last full window.
  ASSERT_GT(total, 52u);
  // With 69 lines or more the third Page Down would find a full window at 53-69, and the stop at
  // the end would go untested.
  ASSERT_LT(total, 69u);
  const std::string last =
      "lines " + std::to_string(total - 16) + "-" + std::to_string(total);
  EXPECT_EQ(line_range(6), last);
  EXPECT_EQ(line_range(7), last);  // Down at the end stays
  EXPECT_NE(seen[6].find("40  ACCOUNT 40"), std::string::npos);
  // Page Up goes back 17 lines from the last window: with 60 lines, from 44-60 to 27-43.
  EXPECT_EQ(line_range(8), "lines " + std::to_string(total - 33) + "-" +
                               std::to_string(total - 17));
  EXPECT_EQ(seen[9], seen[0]);
}

TEST_F(FieldHelpTest, HelpHoldsForOneAnswerOnly) {
  Watch("x\r" + kF1 + "\x1b\r");
  SetFieldHelp(context, AccountHelp(2));
  InputField(context, 3);
  InputField(context, 3);
  // Keys 0 and 1 answer the first field and key 2 is F1 in the second, so snapshot 3 shows the
  // second field's window. With no help set, it describes the field from its length.
  const std::string second = watched->seen[3];
  EXPECT_EQ(second.find("Account number"), std::string::npos);
  EXPECT_NE(second.find("Up to 3 characters"), std::string::npos);
  EXPECT_EQ(context.input.help, nullptr);
}

TEST_F(FieldHelpTest, OneKeyPromptsHaveHelpWithoutTypingKeys) {
  Watch(kF1 + "\x1b" + "Y");
  FieldHelp help;
  help.title = "Continue posting run ? (Y/N)";
  help.enter = "counts as Y";
  help.keys = {{"Y", "starts a run"}, {"N or E", "returns to the menu"}};
  SetFieldHelp(context, help);
  // F1 and Esc are used up by the window; the caller gets only the key that answers the prompt.
  EXPECT_EQ(WaitForKey(context), 'Y');
  const std::string shown = watched->seen[1];
  EXPECT_NE(shown.find("Enter     counts as Y"), std::string::npos);
  EXPECT_NE(shown.find("N or E    returns to the menu"), std::string::npos);
  // A prompt answered by one key has nothing to take back, so the typing keys are not listed.
  EXPECT_EQ(shown.find("Backspace"), std::string::npos);
  EXPECT_EQ(watched->seen[2], watched->seen[0]);
}

TEST_F(FieldHelpTest, OtherKeysInTheWindowRingTheBellAndChangeNothing) {
  Watch(kF1 + "xy\x1b\r");
  InputField(context, 3);
  // One bell each for "x" and "y".
  EXPECT_EQ(Bells(), 2);
  EXPECT_EQ(watched->seen[2], watched->seen[1]);
  EXPECT_EQ(watched->seen[4], watched->seen[0]);
}

TEST_F(FieldHelpTest, DateFieldsExplainTheDateForm) {
  Watch(kF1 + "\x1b" + "310487\r" + "150387\r");
  // April has 30 days, so 310487 is refused with one hint and the date is asked for again; 150387
  // then passes. No help is set here: the window's text comes with the date field.
  const DateEntry date = EnterDate(context, 10, 20);
  EXPECT_EQ(date.text, "15.03.87");
  EXPECT_NE(watched->seen[1].find("DDMMYY"), std::string::npos);
  EXPECT_NE(watched->seen[1].find("R         takes today's date"),
            std::string::npos);
  ASSERT_EQ(Hints().size(), 1u);
  EXPECT_NE(Hints()[0].find("DDMMYY"), std::string::npos);
}

TEST_F(FieldHelpTest, RefusalsSayWhyUntilTheNextKey) {
  // A full field, a key above 122, Backspace on an empty field.
  Watch(
      "ab"
      "c"
      "d"
      "\b\b\b\b"
      "{"
      "\r");
  EXPECT_EQ(InputField(context, 2), "");
  const std::vector<std::string> hints = Hints();
  // "c" and "d" find the field full, two Backspaces empty it, the next two find nothing, and "{"
  // is code 123: five refusals, each with a hint and a bell.
  ASSERT_EQ(hints.size(), 5u);
  EXPECT_EQ(hints[0], "The field is full: at most 2 characters");
  EXPECT_EQ(hints[2], "Nothing typed to take back");
  EXPECT_EQ(hints[4], "That key is not taken here; F1 shows the keys that are");
  // help_lines[i] is what the operator saw before key i.
  const auto& lines = watched->help_lines;
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], hints[0]);
  EXPECT_EQ(lines[5], "");  // the Backspace after it cleared it
  EXPECT_EQ(lines[7], hints[2]);
  EXPECT_EQ(lines[9], hints[4]);
  EXPECT_EQ(platform.screen.HelpLine(), "");  // Enter cleared it
  EXPECT_EQ(Bells(), 5);
}

TEST_F(FieldHelpTest, HelpLineIsNotPartOfTheScreenModel) {
  const std::string before = platform.screen.Dump();
  ShowHint(context, std::string(100, 'x'));
  EXPECT_EQ(platform.screen.Dump(), before);
  // The screen cuts the hint to its 80 columns, while the log keeps all 100 characters.
  EXPECT_EQ(platform.screen.HelpLine(), std::string(80, 'x'));
  EXPECT_EQ(platform.log.Events().back(), "hint " + std::string(100, 'x'));
}

TEST(PrintedNewsTest, SaysWhatWentWhereAndCountsPages) {
  EXPECT_EQ(PrintedNews("NOMINAL POSTINGS", "printer.txt", 1),
            "NOMINAL POSTINGS printed to printer.txt, 1 page");
  EXPECT_EQ(PrintedNews("UNIT TABLE", "/home/a/books/printer.txt", 2),
            "UNIT TABLE printed to /home/a/books/printer.txt, 2 pages");
  // With this folder the line would be 112 characters, too long for 80, so only the file name is
  // kept.
  const std::string folder = "/home/" + std::string(60, 'x');
  EXPECT_EQ(PrintedNews("TRIAL BALANCE", folder + "/printer.txt", 3),
            "TRIAL BALANCE printed to printer.txt, 3 pages");
}

TEST_F(FieldHelpTest, ReportsOfARunAreNamedOnceEachAndShortenedToFit) {
  // With no report noted, a general word stands in, so the news still has a subject.
  EXPECT_EQ(ReportsPrinted(context), "Report");
  NoteReport(context, "PROFIT & LOSS ACCOUNT");
  NoteReport(context, "PROFIT & LOSS ACCOUNT");
  EXPECT_EQ(ReportsPrinted(context), "PROFIT & LOSS ACCOUNT");
  NoteReport(context, "APPROPRIATION ACCOUNT");
  EXPECT_EQ(ReportsPrinted(context),
            "PROFIT & LOSS ACCOUNT and APPROPRIATION ACCOUNT");
  // From three reports on, the count with the first and last names replaces the full list.
  NoteReport(context, "LEDGER SHEETS");
  EXPECT_EQ(ReportsPrinted(context),
            "3 reports, PROFIT & LOSS ACCOUNT to LEDGER SHEETS");
}

TEST_F(FieldHelpTest, NewsOfPrintRunsGathersUntilTheNextKey) {
  NoteReport(context, "TRADING ACCOUNT");
  ShowPrintNews(context, "printer.txt", 1);
  EXPECT_EQ(platform.screen.HelpLine(),
            "TRADING ACCOUNT printed to printer.txt, 1 page");
  // Showing the news empties the list, so the same context does not name a report twice in later
  // news.
  EXPECT_TRUE(context.reports_printed.empty());
  // The next program of a chain prints before any key.
  Context next{session, platform, "NEXT"};
  // This context has its own empty list, yet the news below joins both reports and adds 1 and 2
  // pages: what is gathered outlives a program's context.
  NoteReport(next, "PROFIT & LOSS ACCOUNT");
  ShowPrintNews(next, "printer.txt", 2);
  EXPECT_EQ(platform.screen.HelpLine(),
            "TRADING ACCOUNT and PROFIT & LOSS ACCOUNT printed to printer.txt, "
            "3 pages");
  // A key ends the news; a run elsewhere starts afresh.
  Watch("x");
  // Taking a key is what ends the gathering, so the balance sheet below stands alone with its own
  // page count.
  WaitForKey(next);
  NoteReport(next, "BALANCE SHEET");
  ShowPrintNews(next, "printer.txt", 1);
  EXPECT_EQ(platform.screen.HelpLine(),
            "BALANCE SHEET printed to printer.txt, 1 page");
  NoteReport(next, "SCHEDULE OF ASSETS");
  // No key comes between, but the destination differs, and one line can name only one.
  ShowPrintNews(next, "lp", 1);
  EXPECT_EQ(platform.screen.HelpLine(),
            "SCHEDULE OF ASSETS printed to lp, 1 page");
  EXPECT_EQ(Hints().back(), platform.screen.HelpLine());
}

TEST_F(FieldHelpTest, NewsOfAWholeChainFitsTheHelpLine) {
  // The wording gets shorter until it fits 80 columns. Naming the first and last of the five
  // reports would take 96 characters with printer.txt, so only the last is named, in 68. With the
  // 37-character command even that takes 94, so the bare count is left, in 67.
  struct Case {
    std::string destination;
    std::string news;
  } cases[] = {
      {"printer.txt",
       "5 reports (last: SCHEDULE OF ASSETS) printed to printer.txt, 5 "
       "pages"},
      {"|lp -d " + std::string(30, 'q'),
       "5 reports printed to |lp -d " + std::string(30, 'q') + ", 5 pages"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    ClearHint(context);
    for (const char* title :
         {"ACCOUNTS PRODUCTION ADJUSTMENTS", "TRADING ACCOUNT",
          "PROFIT & LOSS ACCOUNT", "BALANCE SHEET", "SCHEDULE OF ASSETS"}) {
      NoteReport(context, title);
      // Five calls of one page each, with no key between them, add up to the 5 pages expected.
      ShowPrintNews(context, c.destination, 1);
    }
    EXPECT_EQ(platform.screen.HelpLine(), c.news);
    // The log must hold the same shortened text as the screen, so the fitting is done before the
    // hint is shown.
    EXPECT_EQ(Hints().back(), c.news);
  }
}

}  // namespace
}  // namespace books::testing
