/*
 * Words the help line and gathers the news of print runs. NoteReport collects titles in
 * `context.reports_printed` while a run goes on; ShowPrintNews then moves them into
 * `context.print.news`, adds the pages and shows the result through ShowHint. The first list lasts
 * for one run, the second until ClearHint or a change of destination, so that several runs can
 * share one line.
 */
#include "library/help_line.h"

#include <algorithm>

#include "library/screen_ops.h"
#include "screen/screen.h"

namespace books {

void ShowHint(Context& context, const std::string& text) {
  context.platform.screen.SetHelpLine(
      text.substr(0, static_cast<std::size_t>(kScreenColumns)));
  // The log gets the whole text, even where the screen shows only its start.
  context.platform.log.Add("hint " + text);
}

void RefuseAnswer(Context& context, const std::string& reason) {
  ShowHint(context, reason);
  RingBell(context);
}

std::string PrintedNews(const std::string& what, const std::string& destination,
                        int pages) {
  const std::string count =
      ", " + std::to_string(pages) + (pages == 1 ? " page" : " pages");
  std::string news = what + " printed to " + destination + count;
  // A destination without a slash stays whole. The shortened news may still be too long;
  // FittingNews measures it again.
  const std::size_t slash = destination.find_last_of('/');
  if (news.size() > static_cast<std::size_t>(kScreenColumns) &&
      slash != std::string::npos)
    news = what + " printed to " + destination.substr(slash + 1) + count;
  return news;
}

void NoteReport(Context& context, const std::string& title) {
  std::vector<std::string>& titles = context.reports_printed;
  if (std::find(titles.begin(), titles.end(), title) == titles.end())
    titles.push_back(title);
}

std::string TitlesText(const std::vector<std::string>& titles) {
  if (titles.empty()) return "Report";
  std::string all = titles.front();
  // Three titles give "A, B and C".
  for (std::size_t i = 1; i < titles.size(); ++i)
    all += (i + 1 == titles.size() ? " and " : ", ") + titles[i];
  // Room is left for " printed to printer.txt, 12 pages".
  constexpr std::size_t kRoom = 47;
  if (all.size() <= kRoom) return all;
  return std::to_string(titles.size()) + " reports, " + titles.front() +
         " to " + titles.back();
}

namespace {

// The news of a print run in the longest wording that fits the help line:
// the titles as gathered, then fewer words for a run of many reports.
std::string FittingNews(const std::vector<std::string>& titles,
                        const std::string& destination, int pages) {
  std::vector<std::string> wordings = {TitlesText(titles)};
  if (titles.size() > 1) {
    const std::string count = std::to_string(titles.size()) + " reports";
    wordings.push_back(count + " (last: " + titles.back() + ")");
    wordings.push_back(count);
  }
  for (const std::string& wording : wordings) {
    std::string news = PrintedNews(wording, destination, pages);
    if (news.size() <= static_cast<std::size_t>(kScreenColumns)) return news;
  }
  // Even the shortest wording is too long here, so ShowHint cuts it.
  return PrintedNews(wordings.back(), destination, pages);
}

}  // namespace

std::string ReportsPrinted(const Context& context) {
  return TitlesText(context.reports_printed);
}

void ShowPrintNews(Context& context, const std::string& destination,
                   int pages) {
  PrintNews& news = context.print.news;
  // A new destination starts the titles and the page count afresh, so pages sent to different
  // places are not added up.
  if (news.titles.empty() || news.destination != destination) {
    news = PrintNews{{}, destination, 0};
  }
  for (const std::string& title : context.reports_printed)
    if (std::find(news.titles.begin(), news.titles.end(), title) ==
        news.titles.end())
      news.titles.push_back(title);
  // A run without noted titles still needs an entry: with an empty list the test above would start
  // afresh at the next run and lose these pages.
  if (context.reports_printed.empty()) news.titles.push_back("Report");
  // Runs of 2 and then 3 pages to one destination show as 5 pages.
  news.pages += pages;
  context.reports_printed.clear();
  ShowHint(context, FittingNews(news.titles, destination, news.pages));
}

void ClearHint(Context& context) {
  context.platform.screen.SetHelpLine("");
  context.print.news = PrintNews{};
}

}  // namespace books
