// The help line under the screen: why an answer was refused and what is
// expected, or news of what has just finished. It is shown until the next
// key and every line is logged as "hint TEXT".
#pragma once

#include <string>

#include "library/context.h"

namespace books {

// Shows `text` on the help line (cut to 80 characters) and logs it.
void ShowHint(Context& context, const std::string& text);

// Refuses an answer: the reason on the help line, then the bell.
void RefuseAnswer(Context& context, const std::string& reason);

// "NOMINAL POSTINGS printed to printer.txt, 1 page": news of a finished
// print run for the help line. The destination is shortened to its last
// path part when the whole would not fit on the line.
std::string PrintedNews(const std::string& what, const std::string& destination,
                        int pages);

// Notes that the report `title` is being printed in this print run (once
// however many times it is noted).
void NoteReport(Context& context, const std::string& title);

// The titles noted for this print run as one text: "TRADING ACCOUNT",
// "PROFIT & LOSS ACCOUNT and APPROPRIATION ACCOUNT", or the first and the
// last with their count when more would not fit beside the news.
std::string ReportsPrinted(const Context& context);

// News of a print run that has ended: the reports noted for it went to
// `destination`, `pages` pages. The runs ended since the operator's last
// key to the same destination are named together ("TRADING ACCOUNT, ...
// printed to printer.txt, 5 pages"). The notes of the run are cleared.
void ShowPrintNews(Context& context, const std::string& destination, int pages);

// Takes the help line away (and the news it gathers); the field input does so
// at every key.
void ClearHint(Context& context);

}  // namespace books
