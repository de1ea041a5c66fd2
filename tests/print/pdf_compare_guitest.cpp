// The printed plan as PDF from the File menu and from the command line: the
// same pages, each with the report's two header pictures, which the
// document holds once.
#include <wx/filename.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "C01App.h"
#include "DatePanel.h"
#include "QRNS_PRINT.h"
#include "chapters.h"
#include "dates.h"
#include "days_off.h"
#include "gui_harness.h"
#include "pdf_export.h"
#include "plan_file.h"
#include "progress_file.h"
#include "run_program.h"
#include "sample_plans.h"
#include "test_support.h"

namespace {

// Images per page, as pdfimages lists them.
std::vector<int> imagesPerPage(const std::string& pdf, int pages) {
  std::vector<int> counts(pages);
  const std::string list = commandOutput("pdfimages -list '" + pdf + "'");
  static const std::regex row(R"(^\s*(\d+)\s+\d+\s+image\b)");
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, row)) {
      const int page = std::stoi(m[1]);
      if (page >= 1 && page <= pages) ++counts[page - 1];
    }
  }
  return counts;
}

// The image objects the pages draw, as pdfimages lists them: a picture the
// document holds once is one object however many pages show it.
std::set<std::string> pictureObjects(const std::string& pdf) {
  std::set<std::string> objects;
  const std::string list = commandOutput("pdfimages -list '" + pdf + "'");
  static const std::regex row(
      R"(^\s*\d+\s+\d+\s+image\s+\d+\s+\d+\s+\S+\s+\d+\s+\d+\s+\S+\s+\S+\s+(\d+)\s+(\d+)\s)");
  std::istringstream in(list);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, row))
      objects.insert(m[1].str() + " " + m[2].str());
  }
  return objects;
}

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + 1))
    ++n;
  return n;
}

int pageCount(const std::string& pdf) {
  std::smatch m;
  const std::string info = commandOutput("pdfinfo '" + pdf + "'");
  static const std::regex pages(R"(Pages:\s+(\d+))");
  return std::regex_search(info, m, pages) ? std::stoi(m[1]) : 0;
}

// The plan typed into the window: pages 1 to last, no days off yet.
void enterPlan(const wxString& title, int last, const wxDateTime& start,
               const wxDateTime& finish) {
  C01Widgets& ui = harness::ui();
  ui.pTextTitle->SetValue(title);
  harness::typePage(ui.pSpinFirst, 1);
  harness::typePage(ui.pSpinLast, last);
  harness::putDate(ui.pDateStart, start);
  harness::putDate(ui.pDateFinish, finish);
  ui.mvecDaysOff = freshDaysOff();
}

// The window's plan as a plan file in the books folder; its path.
std::string writeWindowPlan(const std::string& name) {
  std::string bytes, error;
  EXPECT_TRUE(
      serialisePlan(fileFromPlan(harness::app().C01_planInput()), bytes, error))
      << error;
  const std::string path = harness::booksDir().utf8_string() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// File > Export as PDF into the books folder; the PDF's path.
std::string exportFromMenu(const std::string& name) {
  wxFileName pdf(harness::booksDir() + "/" + name);
  pdf.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  std::remove(pdf.GetFullPath().utf8_string().c_str());
  harness::answerNext({wxID_OK, pdf.GetFullPath()});
  harness::sendMenu(ID_EXPORT_PDF);
  harness::flushUi();
  return pdf.GetFullPath().utf8_string();
}

// What the program with no window printed exporting plan to pdf, run from
// the window's working folder so that it finds the same pictures.
std::string exportFromCommandLine(const std::string& plan,
                                  const std::string& pdf,
                                  std::vector<std::string> options = {}) {
  std::vector<std::string> args = {VELISTO_BINARY, "--export-pdf", plan, pdf};
  args.insert(args.end(), options.begin(), options.end());
  const Outcome run = runProgram(args, harness::workDir().utf8_string());
  EXPECT_EQ(run.status, 0);
  return run.out + run.err;
}

}  // namespace

TEST_F(AppTest, PdfFromTheMenuAndFromTheCommandLineAreTheSame) {
  // 60 days with two days off: two full-width pages, the second one short.
  const wxDateTime start = makeDate(2025, 3, 3);
  enterPlan("The Brothers Karamazov", 796, start, addDays(start, 59));
  for (int day : {6, 13}) toggleDayOff(ui().mvecDaysOff, addDays(start, day));
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();

  harness::clearShown();
  harness::resetDebugLog();
  const std::string fromMenu = exportFromMenu("menu.pdf");
  ASSERT_EQ(readFile(fromMenu).rfind("%PDF-", 0), 0u);
  // Composed once, for the PDF's own page, and never again for it.
  const std::string trace = harness::debugLog();
  EXPECT_EQ(occurrences(trace, "C01_OnPrint start loop\n"), 1) << trace;
  EXPECT_EQ(occurrences(trace, "QRNSP_repaginate"), 0) << trace;

  // The same plan as a file, exported by the program with no window.
  const std::string plan = writeWindowPlan("karamazov.qrp");
  const std::string fromCommand =
      harness::booksDir().utf8_string() + "/command.pdf";
  EXPECT_EQ(exportFromCommandLine(plan, fromCommand), "");
  ASSERT_EQ(readFile(fromCommand).rfind("%PDF-", 0), 0u);

  const int pages = pageCount(fromMenu);
  ASSERT_EQ(pages, 2);
  EXPECT_EQ(pageCount(fromCommand), pages);
  // The Reading picture and the ruler on every page of both.
  EXPECT_EQ(imagesPerPage(fromMenu, pages), std::vector<int>(pages, 2));
  EXPECT_EQ(imagesPerPage(fromCommand, pages), std::vector<int>(pages, 2));
  // Each picture is in the document once, for all its pages.
  EXPECT_EQ(pictureObjects(fromMenu).size(), 2u);
  EXPECT_EQ(pictureObjects(fromCommand).size(), 2u);
  const std::string menuText =
      commandOutput("pdftotext -layout '" + fromMenu + "' -");
  EXPECT_NE(menuText.find("April 30"), std::string::npos) << menuText;
  EXPECT_EQ(commandOutput("pdftotext -layout '" + fromCommand + "' -"),
            menuText);
}

TEST_F(AppTest, ALoggedPlanHasTheChartOnAPageOfItsOwnAfterTheTable) {
  // The plan above in 30 days: one page of table, then the chart.
  const wxString title = "Logged Karamazov";
  const wxDateTime start = makeDate(2025, 3, 3);
  enterPlan(title, 796, start, addDays(start, 29));
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  const std::string books = harness::booksDir().utf8_string();
  const std::string logPath =
      books + "/" + title.utf8_string() + ".progress.csv";
  // Where Save would write it: the window's plan and this file have one log.
  const std::string plan = writeWindowPlan(title.utf8_string() + ".qrp");

  struct Case {
    const char* name;
    ProgressLog log;
    int pages;
  };
  const Case cases[] = {
      {"nothing logged", {}, 1},
      {"two entries", {{start, 20}, {addDays(start, 1), 61}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(logPath.c_str());
    if (!c.log.empty())
      std::ofstream(logPath, std::ios::binary) << serialiseProgress(c.log);

    const std::string fromMenu = exportFromMenu("logged-menu.pdf");
    const std::string fromCommand = books + "/logged-command.pdf";
    EXPECT_EQ(exportFromCommandLine(plan, fromCommand), "");

    for (const std::string& pdf : {fromMenu, fromCommand}) {
      SCOPED_TRACE(pdf);
      ASSERT_EQ(pageCount(pdf), c.pages);
      // The header and footer on every page, the chart page included.
      EXPECT_EQ(imagesPerPage(pdf, c.pages), std::vector<int>(c.pages, 2));
      EXPECT_EQ(pictureObjects(pdf).size(), 2u);
      const std::string last =
          commandOutput("pdftotext -layout -f " + std::to_string(c.pages) +
                        " -l " + std::to_string(c.pages) + " '" + pdf + "' -");
      const bool chart = !c.log.empty();
      EXPECT_EQ(last.find("Day of the week") == std::string::npos, chart)
          << last;
      EXPECT_EQ(last.find("plan") != std::string::npos &&
                    last.find("read") != std::string::npos &&
                    last.find("Mar 3") != std::string::npos,
                chart)
          << last;
      const std::regex footer("page\\s+" + std::to_string(c.pages) +
                              "\\s+of\\s+" + std::to_string(c.pages));
      EXPECT_TRUE(std::regex_search(last, footer)) << last;
    }
  }
  std::remove(logPath.c_str());
  std::remove(plan.c_str());
}

TEST_F(AppTest, ByChaptersTheMenusPdfIsTheCommandLinesWithTheSameChapters) {
  // 60 days, so that the days and their labels take more than one page.
  const wxDateTime start = makeDate(2025, 3, 3);
  enterPlan("Chaptered Karamazov", 796, start, addDays(start, 59));
  Chapters chapters;
  std::string csv = "name,page\n";
  for (int i = 0; i < 90; ++i) {
    const std::string name = "Book " + std::to_string(i / 10 + 1) +
                             ", the Chapter of the Elder and His Brothers " +
                             std::to_string(i + 1);
    chapters.push_back({wxString::FromUTF8(name), 1 + 8 * i});
    csv += "\"" + name + "\"," + std::to_string(1 + 8 * i) + "\n";
  }
  harness::app().C01_document().setChapters(chapters, true);
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();

  const std::string fromMenu = exportFromMenu("chapters-menu.pdf");
  const std::string books = harness::booksDir().utf8_string();
  const std::string plan = writeWindowPlan("chaptered.qrp");
  std::ofstream(books + "/chapters.csv") << csv;
  const std::string fromCommand = books + "/chapters-command.pdf";
  EXPECT_EQ(exportFromCommandLine(plan, fromCommand,
                                  {"--chapters", books + "/chapters.csv"}),
            "");
  const std::string menuText =
      commandOutput("pdftotext -layout '" + fromMenu + "' -");
  EXPECT_NE(menuText.find("the Chapter of the Elder"), std::string::npos)
      << menuText;
  EXPECT_GT(pageCount(fromMenu), 2);
  EXPECT_EQ(commandOutput("pdftotext -layout '" + fromCommand + "' -"),
            menuText);
}

TEST_F(AppTest, TheCommandLinesPdfIsOnTheChosenPaper) {
  enterPlan("Paper Sizes", 300, makeDate(2025, 3, 3), makeDate(2025, 4, 30));
  const std::string plan = writeWindowPlan("paper.qrp");
  struct Case {
    std::vector<std::string> options;
    const char* size;
  };
  const Case cases[] = {
      {{}, "612 x 792 pts"},
      {{"--paper", "letter"}, "612 x 792 pts"},
      {{"--landscape"}, "792 x 612 pts"},
      {{"--paper", "a4"}, "595 x 842 pts"},
      {{"--landscape", "--paper", "A4"}, "842 x 595 pts"},
      {{"--paper", "legal"}, "612 x 1008 pts"},
  };
  const std::string out = harness::booksDir().utf8_string() + "/paper.pdf";
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    std::remove(out.c_str());
    EXPECT_EQ(exportFromCommandLine(plan, out, c.options), "");
    const std::string info = commandOutput("pdfinfo '" + out + "'");
    EXPECT_TRUE(std::regex_search(
        info, std::regex(std::string("Page size:\\s+") + c.size)))
        << info;
  }
}

TEST_F(AppTest, ALongTitleIsLaidOutOnceAndWrappedAlikeOnEveryPage) {
  PlanInput plan = samplePlan(1, 5000, makeDate(2024, 1, 1), 200, {3, 40});
  plan.title =
      "The Remarkable and Extraordinarily Long Chronicle of a Whaling Voyage "
      "Told in Full by Its Only Survivor, with Notes on the Natural History "
      "of the Sperm Whale and the Habits of Sailors";
  const std::string pdf = harness::booksDir().utf8_string() + "/long.pdf";
  std::string error;
  const int layouts = QRNS_PRINT::QRNSP_headerLayoutCount();
  ASSERT_TRUE(exportPlanPdf(plan, pdf, error)) << error;
  // One layout estimates the page of a new printout, before it knows it is
  // a PDF's; the one for the PDF's page serves its composition and every
  // page drawn.
  EXPECT_EQ(QRNS_PRINT::QRNSP_headerLayoutCount() - layouts, 2);

  const int pages = pageCount(pdf);
  ASSERT_GT(pages, 3);
  EXPECT_EQ(pictureObjects(pdf).size(), 2u);
  // Between the product's name and the body (the plan's sentence on the
  // first page, the table's heading row on the others), each page has the
  // same lines, which read as the whole title.
  std::string firstTitle;
  for (int page = 1; page <= pages; ++page) {
    SCOPED_TRACE(page);
    const std::string text =
        commandOutput("pdftotext -f " + std::to_string(page) + " -l " +
                      std::to_string(page) + " '" + pdf + "' -");
    const size_t from = text.find("Velisto\n");
    const size_t to =
        std::min(text.find("My plan is"), text.find("Day of the week"));
    ASSERT_NE(from, std::string::npos) << text;
    ASSERT_NE(to, std::string::npos) << text;
    const std::string title = text.substr(from + 8, to - from - 8);
    if (page == 1) firstTitle = title;
    EXPECT_EQ(title, firstTitle);
  }
  std::string words = std::regex_replace(firstTitle, std::regex("\\s+"), "");
  EXPECT_EQ(words,
            std::regex_replace(plan.title.utf8_string(), std::regex(" "), ""));
  EXPECT_NE(firstTitle.find('\n'), firstTitle.rfind('\n')) << "wrapped";
  std::remove(pdf.c_str());
}
