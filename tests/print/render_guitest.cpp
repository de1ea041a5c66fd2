// Pages drawn off-screen into SVG, and what was drawn where.
#include <wx/app.h>  // defines wxUSE_SVG, which dcsvg.h tests first
#include <wx/dcsvg.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "QRNS_PRINT.h"
#include "dates.h"
#include "gui_harness.h"
#include "report_compose.h"
#include "sample_plans.h"

namespace {

struct Text {
  int x = 0, y = 0, width = 0;  // y is the baseline
  std::string font;
  std::string text;
};
struct Line {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct Drawn {
  std::vector<Text> texts;
  std::vector<Line> lines;
  int images = 0;
  std::string scale;

  std::vector<Text> find(const std::string& text) const {
    std::vector<Text> found;
    for (const Text& t : texts)
      if (t.text == text) found.push_back(t);
    return found;
  }
  bool hasLine(int x1, int y1, int x2, int y2) const {
    for (const Line& l : lines)
      if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) return true;
    return false;
  }
};

std::string unescape(std::string s) {
  const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"},
                                                          {"&gt;", ">"},
                                                          {"&apos;", "'"},
                                                          {"&quot;", "\""},
                                                          {"&amp;", "&"}};
  for (const auto& [from, to] : entities)
    for (size_t at; (at = s.find(from)) != std::string::npos;)
      s.replace(at, std::strlen(from), to);
  return s;
}

Drawn parse(const std::string& svg) {
  Drawn d;
  static const std::regex text(
      R"re(<text x="(-?[\d.]+)" y="(-?[\d.]+)" textLength="(-?\d+)" style="font-family:([^;]*);[^>]*>([^<]*)</text>)re");
  static const std::regex path(
      R"re(<path d="M(-?\d+) (-?\d+) L(-?\d+) (-?\d+)")re");
  static const std::regex image("<image ");
  static const std::regex scale(R"re(scale\(([\d.]+) [\d.]+\))re");
  for (std::sregex_iterator it(svg.begin(), svg.end(), text), end; it != end;
       ++it)
    d.texts.push_back({static_cast<int>(std::stod((*it)[1])),
                       static_cast<int>(std::stod((*it)[2])),
                       std::stoi((*it)[3]), (*it)[4], unescape((*it)[5])});
  for (std::sregex_iterator it(svg.begin(), svg.end(), path), end; it != end;
       ++it)
    d.lines.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]),
                       std::stoi((*it)[3]), std::stoi((*it)[4])});
  d.images = static_cast<int>(
      std::distance(std::sregex_iterator(svg.begin(), svg.end(), image),
                    std::sregex_iterator()));
  std::smatch m;
  if (std::regex_search(svg, m, scale)) d.scale = m[1];
  return d;
}

// Draws one page as the printer would at the given resolution: a Letter page
// of 8.5 by 11 inches (11 by 8.5 in landscape), the screen at 96 dots per
// inch. The printout measures the page first, as a print run lets it.
Drawn render(QRNS_PRINT& printout, int page, int printerDpi = 96,
             int screenPpi = 96) {
  char pattern[] = "/tmp/velisto-render-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  wxSize size, mm;
  printout.QRNSP_pageSize(printerDpi, &size, &mm);
  const int w = size.x, h = size.y;
  {
    wxSVGFileDC dc((dir / "page.svg").string(), w, h, printerDpi);
    printout.QRNSP_beginOffScreen(&dc, printerDpi, screenPpi);
    EXPECT_TRUE(printout.OnPrintPage(page));
    printout.QRNSP_endOffScreen();
  }
  std::ifstream in(dir / "page.svg");
  std::stringstream all;
  all << in.rdbuf();
  std::filesystem::remove_all(dir);
  return parse(all.str());
}

// The plan report over days days from Monday 1 January 2024, as the commands
// make it; offDays (from 0) are days off.
PlanInput planOf(int days, const std::vector<int>& offDays = {},
                 const wxString& title = "Moby Dick", int lastPage = 1000) {
  PlanInput plan = samplePlan(1, lastPage, makeDate(2024, 1, 1), days, offDays);
  plan.title = title;
  return plan;
}

void compose(QRNS_PRINT& printout, const PlanInput& plan) {
  printout.QRNSP_init(plan.title, nullptr);
  printout.QRNSP_compose(planReportComposer(plan));
  printout.QRNSP_closeLastPage("test");
}

void composeDays(QRNS_PRINT& printout, int days, int offDay = -1) {
  compose(printout, planOf(days, offDay >= 0 ? std::vector<int>{offDay}
                                             : std::vector<int>{}));
}

// Every page of a report, drawn at one resolution. The first page is drawn
// first: measuring the real page may change the page count.
std::vector<Drawn> renderAll(QRNS_PRINT& printout, int printerDpi,
                             int screenPpi = 96) {
  std::vector<Drawn> pages = {render(printout, 1, printerDpi, screenPpi)};
  for (int page = 2; page <= printout.QRNSP_pageCount(); ++page)
    pages.push_back(render(printout, page, printerDpi, screenPpi));
  return pages;
}

// A Letter portrait page as the printout measures it at 96 dots per inch:
// the room under the header and a text line's height.
struct Room {
  int room = 0, line = 0;
};
Room measuredRoom() {
  QRNS_PRINT probe;
  composeDays(probe, 1);
  render(probe, 1);
  return {probe.mintMeasuredRoom, probe.mintMeasuredLineHeight};
}

int at(float v) { return static_cast<int>(v); }

// Header and footer texts, the same on every page but for the page number.
// Over the size limit only as the test macros expand: one check per text.
// NOLINTNEXTLINE(readability-function-size)
void expectHeaderAndFooter(const Drawn& d, const QRNS_PRINT& p,
                           const std::string& title, const std::string& page) {
  const std::vector<Text> q = d.find("Q"), rest = d.find("uorrin");
  ASSERT_EQ(q.size(), 1u);
  ASSERT_EQ(rest.size(), 1u);
  EXPECT_EQ(q[0].font, "BRAGGADOCIO");
  EXPECT_EQ(rest[0].font, "BRADLEY HAND ITC");
  EXPECT_EQ(q[0].x + q[0].width, rest[0].x);  // no gap between segments
  EXPECT_LE(
      std::abs(q[0].x + (q[0].width + rest[0].width) / 2 - at(p.mfltCentreX)),
      1);

  for (const std::string& centred : {std::string("Velisto"), title, page}) {
    const std::vector<Text> t = d.find(centred);
    ASSERT_EQ(t.size(), 1u) << centred;
    EXPECT_LE(std::abs(t[0].x + t[0].width / 2 - at(p.mfltCentreX)), 1)
        << centred;
  }
  EXPECT_EQ(d.find("Velisto")[0].font, "PAPYRUS");

  const std::vector<Text> version =
      d.find("v" VELISTO_VERSION " www.quorrin.net");
  ASSERT_EQ(version.size(), 1u);
  EXPECT_EQ(version[0].x, at(p.mfltLeftX));
  const std::vector<Text> notice =
      d.find("Copyright (c) 2026 Quorrin. All rights reserved.");
  ASSERT_EQ(notice.size(), 1u);
  EXPECT_LE(std::abs(notice[0].x + notice[0].width - at(p.mfltRightX)), 1);
}

TEST_F(AppTest, EveryPageHasHeaderFooterAndTheHeadingRow) {
  // Page 1 gives room to five text lines (blank lines and the sentence) and
  // the heading row, later pages to a blank line and the heading row.
  const Room m = measuredRoom();
  const int first = (m.room - 5 * m.line) / 20 - 1;
  const int later = (m.room - m.line) / 20 - 1;
  const int rowsOnPage[] = {first, later, later, later, 1};
  const int days = first + 3 * later + 1;
  QRNS_PRINT printout;
  composeDays(printout, days);
  const std::vector<Drawn> pages = renderAll(printout, 96);
  ASSERT_EQ(printout.QRNSP_pageCount(), 5);
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE(page);
    const Drawn& d = pages[page - 1];
    expectHeaderAndFooter(
        d, printout, "Moby Dick",
        wxString::Format("page %d  of  5", page).ToStdString());
    for (const char* heading :
         {" Day of the week", "   Date", "I'll read from page ", " To page  ",
          " Done"}) {
      const std::vector<Text> t = d.find(heading);
      ASSERT_EQ(t.size(), 1u) << heading;
      EXPECT_EQ(t[0].font, "ARIAL");
    }
    EXPECT_EQ(d.find(" ").size() - (page == 1 ? 3 : 1),
              static_cast<size_t>(rowsOnPage[page - 1]))
        << "one empty Done box per day, besides the blank text lines";
  }
  // The last day, alone on the last page.
  const wxString lastDate =
      formatDate(addDays(makeDate(2024, 1, 1), days - 1), "  %B %d");
  EXPECT_EQ(pages[4].find(lastDate.ToStdString()).size(), 1u);
  EXPECT_EQ(pages[4].find("1000  ").size(), 1u);
}

TEST_F(AppTest, CellsAreAlignedAndADayOffHasNoDividingLine) {
  QRNS_PRINT printout;
  composeDays(printout, 3, 1);
  const Drawn d = render(printout, 1);

  // Column edges: the indent, then 120, 150, 138, 97 and 50 units.
  const float x0 = printout.mfltLeftX + 55;
  const int edges[] = {at(x0),       at(x0 + 120), at(x0 + 270),
                       at(x0 + 408), at(x0 + 505), at(x0 + 555)};
  const std::vector<Text> monday = d.find("  Monday");
  ASSERT_EQ(monday.size(), 1u);
  EXPECT_EQ(monday[0].x, edges[0] + 3);
  EXPECT_EQ(d.find("  January 01")[0].x, edges[1] + 3);
  struct Right {
    const char* text;
    int edge;
  };
  for (const Right& r :
       {Right{"1  ", 3}, Right{"501  ", 4}, Right{"my day off", 3},
        Right{"502  ", 3}, Right{"1000  ", 4}, Right{"I'll read from page ", 3},
        Right{" To page  ", 4}}) {
    const std::vector<Text> t = d.find(r.text);
    ASSERT_EQ(t.size(), 1u) << r.text;
    EXPECT_EQ(t[0].x + t[0].width, edges[r.edge] - 3) << r.text;
  }

  // Rows are 20 units; the first grid's top is the heading's.
  const int headingTop = [&] {
    for (const Line& l : d.lines)
      if (l.x1 == edges[0] && l.x2 == edges[5] && l.y1 == l.y2) return l.y1;
    return -1;
  }();
  ASSERT_GT(headingTop, 0);
  const int bodyTop = headingTop + 20;
  for (int row = 0; row < 3; ++row) {
    const int y = bodyTop + 20 * row;
    SCOPED_TRACE(row);
    EXPECT_TRUE(d.hasLine(edges[3], y, edges[4], y));  // fourth cell's top
    EXPECT_EQ(d.hasLine(edges[3], y, edges[3], y + 20), row != 1);
    EXPECT_TRUE(d.hasLine(edges[2], y, edges[2], y + 20));
    EXPECT_TRUE(d.hasLine(edges[5], y, edges[5], y + 20));  // right border
  }
  EXPECT_TRUE(d.hasLine(edges[0], bodyTop + 60, edges[5], bodyTop + 60));
}

TEST_F(AppTest, AnEmptyPageHasHeaderAndFooterOnly) {
  QRNS_PRINT printout;
  printout.QRNSP_init("Moby Dick", nullptr);
  for (const char* line : {"a", "<EJECT>", "<EJECT>", "b"})
    printout.QRNSP_addLine(line);
  printout.QRNSP_closeLastPage("test");
  ASSERT_EQ(printout.QRNSP_pageCount(), 3);
  const Drawn d = render(printout, 2);
  expectHeaderAndFooter(d, printout, "Moby Dick", "page 2  of  3");
  EXPECT_EQ(d.texts.size(), 7u);
  ASSERT_EQ(d.lines.size(), 1u);  // the footer's rule
  EXPECT_EQ(d.lines[0].x1, at(printout.mfltLeftX));
  EXPECT_EQ(d.lines[0].x2, at(printout.mfltRightX));
}

TEST_F(AppTest, RuleLinesTakeNoHeightAndEmptyLinesTakeALine) {
  QRNS_PRINT printout;
  printout.QRNSP_init("", nullptr);
  for (const char* line : {"a", "<LINE>", "b", "", "c", "<eject>"})
    printout.QRNSP_addLine(line);
  printout.QRNSP_closeLastPage("test");
  const Drawn d = render(printout, 1);
  const int a = d.find("a")[0].y, b = d.find("b")[0].y, c = d.find("c")[0].y;
  EXPECT_GT(b, a);
  EXPECT_EQ(c - b, 2 * (b - a));
  EXPECT_EQ(d.find("<eject>").size(), 1u);  // drawn as text
  EXPECT_EQ(d.find("<eject>")[0].y - c, b - a);
  ASSERT_EQ(d.lines.size(), 2u);  // the rule and the footer's
  const Line rule = d.lines[1].y1 < d.lines[0].y1 ? d.lines[1] : d.lines[0];
  EXPECT_EQ(rule.x1, at(printout.mfltLeftX));
  EXPECT_EQ(rule.x2, at(printout.mfltRightX));
  EXPECT_LT(rule.y1, b);
  EXPECT_GT(rule.y1, a);
}

TEST_F(AppTest, PagesAreDrawnWithOrWithoutTheirPictures) {
  for (bool pictures : {true, false}) {
    SCOPED_TRACE(pictures);
    const std::filesystem::path work = std::filesystem::current_path();
    char pattern[] = "/tmp/velisto-nodata-XXXXXX";
    std::filesystem::path elsewhere;
    if (!pictures) {
      elsewhere = mkdtemp(pattern);
      std::filesystem::create_directory(elsewhere / "work");
      std::filesystem::current_path(elsewhere / "work");
    }
    QRNS_PRINT printout;
    std::filesystem::current_path(work);
    if (!pictures) std::filesystem::remove_all(elsewhere);
    composeDays(printout, 2);
    const Drawn d = render(printout, 1);
    EXPECT_EQ(d.images, pictures ? 2 : 0);
    expectHeaderAndFooter(d, printout, "Moby Dick", "page 1  of  1");
    EXPECT_EQ(d.find("  Tuesday").size(), 1u);
  }
}

TEST_F(AppTest, PrinterAndScreenResolutionsGiveTheSameLayout) {
  QRNS_PRINT printout;
  composeDays(printout, 3, 1);
  const Drawn screen = render(printout, 1, 96);
  const Drawn printer = render(printout, 1, 600);
  EXPECT_EQ(screen.scale, "1.00");
  EXPECT_EQ(printer.scale, "6.25");
  ASSERT_EQ(screen.texts.size(), printer.texts.size());
  for (size_t i = 0; i < screen.texts.size(); ++i) {
    EXPECT_EQ(screen.texts[i].text, printer.texts[i].text);
    EXPECT_EQ(screen.texts[i].x, printer.texts[i].x) << screen.texts[i].text;
  }
  ASSERT_EQ(screen.lines.size(), printer.lines.size());
  for (size_t i = 0; i < screen.lines.size(); ++i)
    EXPECT_EQ(screen.lines[i].y1, printer.lines[i].y1);
}

TEST_F(AppTest, APageWithoutADrawingContextIsReported) {
  QRNS_PRINT printout;
  composeDays(printout, 2);
  harness::clearShown();
  EXPECT_FALSE(printout.OnPrintPage(1));
  ASSERT_EQ(harness::shown().size(), 1u);
  EXPECT_EQ(harness::shown()[0].kind, "message");
  EXPECT_EQ(harness::shown()[0].message, "There was a problem getting a DC.\n");
  EXPECT_EQ(harness::shown()[0].caption, "Message");
}

// A title too wide for any page: words, and one word wider than a line.
const char* const kLongTitle =
    "The Remarkable and Entirely True Account of a Voyage Round the Southern "
    "Ocean in Search of the Great White Whale, with Notes on Navigation and "
    "Whaling by the Ship's Surgeon "
    "Honorificabilitudinitatibusfloccinaucinihilipilificationisantidis";

struct PaperCase {
  int days;
  int printerDpi;
  bool landscape;
  const char* title = "Moby Dick";
  int lastPage = 1000;
  // Another screen resolution gives another page in logical units than the
  // one the report was composed for: it is composed again when measured.
  int screenPpi = 96;
  wxPaperSize paper = wxPAPER_LETTER;
};

std::ostream& operator<<(std::ostream& out, const PaperCase& c) {
  return out << c.days << " days at " << c.printerDpi << " dpi"
             << (c.landscape ? " landscape" : " portrait")
             << (std::strlen(c.title) > 20 ? " with a long title" : "")
             << " on a " << c.screenPpi << " ppi screen"
             << (c.paper == wxPAPER_A4 ? " on A4" : "");
}

std::vector<PaperCase> paperCases() {
  std::vector<PaperCase> cases;
  for (bool landscape : {false, true})
    for (int dpi : {96, 600})
      for (int days : {1, 34, 44, 45, 92, 93, 200, 366})
        cases.push_back({days, dpi, landscape});
  // Large numbers make the sentence wider than the page.
  cases.push_back({366, 96, false, kLongTitle, 99999});
  cases.push_back({45, 600, true, kLongTitle, 99999});
  cases.push_back({366, 600, false, "Moby Dick", 1000, 100});
  cases.push_back({93, 96, true, "Moby Dick", 1000, 100});
  for (bool landscape : {false, true})
    for (int dpi : {96, 600})
      cases.push_back({366, dpi, landscape, "Moby Dick", 1000, 96, wxPAPER_A4});
  return cases;
}

// Every day's row once, on the sheet, above the footer's rule; the heading
// row and the right page number on every page; pages full but the last; no
// text past the margins or across its cell.
TEST_F(AppTest, EveryDayIsOnThePaperOnceAboveTheFooter) {
  const char* const headings[] = {" Day of the week", "   Date",
                                  "I'll read from page ", " To page  ",
                                  " Done"};
  for (const PaperCase& c : paperCases()) {
    SCOPED_TRACE(::testing::PrintToString(c));
    std::vector<int> offDays;
    for (int day = 3; day < c.days; day += 9) offDays.push_back(day);
    const PlanInput plan = planOf(c.days, offDays, c.title, c.lastPage);
    QRNS_PRINT printout;
    printout.mPrintData.SetOrientation(c.landscape ? wxLANDSCAPE : wxPORTRAIT);
    printout.mPrintData.SetPaperId(c.paper);
    compose(printout, plan);
    harness::resetDebugLog();
    const std::vector<Drawn> pages =
        renderAll(printout, c.printerDpi, c.screenPpi);
    const int pageCount = printout.QRNSP_pageCount();
    ASSERT_EQ(static_cast<int>(pages.size()), pageCount);
    // Composed again exactly once, when the first page was measured.
    if (c.screenPpi != 96) {
      const std::string log = harness::debugLog();
      static const std::regex record(R"(QRNS_PRINT QRNSP_repaginate \d+\n)");
      EXPECT_EQ(
          std::distance(std::sregex_iterator(log.begin(), log.end(), record),
                        std::sregex_iterator()),
          1);
    }

    // One logical unit is one screen pixel whatever the printer's resolution.
    // A4 is 210 by 297 mm, Letter 8.5 by 11 inches.
    const double inchesW = c.paper == wxPAPER_A4 ? 210 / 25.4 : 8.5;
    const double inchesH = c.paper == wxPAPER_A4 ? 297 / 25.4 : 11;
    const int paperW =
        static_cast<int>(c.screenPpi * (c.landscape ? inchesH : inchesW));
    const int paperH =
        static_cast<int>(c.screenPpi * (c.landscape ? inchesW : inchesH));
    const int left = at(printout.mfltLeftX), right = at(printout.mfltRightX);
    const float x0 = printout.mfltLeftX + 55;
    const int edges[] = {at(x0),       at(x0 + 120), at(x0 + 270),
                         at(x0 + 408), at(x0 + 505), at(x0 + 555)};

    std::map<std::string, int> seen;
    for (int page = 1; page <= pageCount; ++page) {
      SCOPED_TRACE(page);
      const Drawn& d = pages[page - 1];
      // The footer's rule: the lowest line across the whole text width.
      int footer = -1;
      for (const Line& l : d.lines)
        if (l.y1 == l.y2 && l.x1 == left && l.x2 == right)
          footer = std::max(footer, l.y1);
      ASSERT_GT(footer, 0);
      ASSERT_LT(footer, paperH);

      int gridTop = paperH, gridBottom = -1;
      for (const Line& l : d.lines) {
        if (l.y1 == footer && l.y2 == footer) continue;
        EXPECT_LE(std::max(l.y1, l.y2), footer);
        EXPECT_GE(std::min(l.x1, l.x2), left);
        EXPECT_LE(std::max(l.x1, l.x2), right);
        if (l.x1 == edges[0] && l.x2 == edges[5] && l.y1 == l.y2) {
          gridTop = std::min(gridTop, l.y1);
          gridBottom = std::max(gridBottom, l.y1);
        }
      }
      ASSERT_GT(gridBottom, gridTop) << "a table on every page";
      if (page < pageCount) {
        EXPECT_LT(footer - gridBottom, 40) << "a full page";
      }

      for (const Text& t : d.texts) {
        // Everything drawn keeps to the margins, on the sheet.
        EXPECT_GE(t.x, left - 1) << t.text;
        EXPECT_LE(t.x + t.width, right + 1) << t.text;
        EXPECT_GT(t.y, 0) << t.text;
        EXPECT_LT(t.y, paperH) << t.text;
        EXPECT_LE(right, paperW);
        // Table texts stay inside their cells and above the footer.
        if (t.y > gridTop && t.y < gridBottom && t.x >= edges[0]) {
          int column = 0;
          while (column < 4 && t.x >= edges[column + 1]) ++column;
          EXPECT_LE(t.x + t.width, edges[column + 1]) << t.text;
        }
        if (t.text.rfind("  ", 0) == 0 && t.y > gridTop) {
          EXPECT_LT(t.y, footer) << t.text;
          ++seen[t.text];
        }
      }
      for (const char* heading : headings)
        EXPECT_EQ(d.find(heading).size(), 1u) << heading;
      EXPECT_EQ(d.find(reportFooterText(page, pageCount).ToStdString()).size(),
                1u);
    }
    // Dates as the table writes them, each exactly once in the report.
    for (int day = 0; day < c.days; ++day) {
      const std::string date =
          formatDate(addDays(plan.start, day), "  %B %d").ToStdString();
      EXPECT_EQ(seen[date], 1) << date;
    }
    if (std::strlen(c.title) > 20) {
      // The title, wrapped into lines, reads as the whole title.
      std::string words;
      for (const Text& t : pages[0].texts)
        if (t.font == "PAPYRUS" && t.text != "Velisto")
          words += (words.empty() ? "" : " ") + t.text;
      std::string title = c.title;
      std::erase(title, ' ');
      std::erase(words, ' ');
      EXPECT_EQ(words, title);
    }
  }
}

}  // namespace
