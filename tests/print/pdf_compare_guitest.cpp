// The printed plan as PDF from the File menu and from the command line: the
// same pages, each with the report's two header pictures.
#include <wx/filename.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "DatePanel.h"
#include "dates.h"
#include "days_off.h"
#include "gui_harness.h"
#include "plan_file.h"
#include "progress_file.h"
#include "run_program.h"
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

int pageCount(const std::string& pdf) {
  std::smatch m;
  const std::string info = commandOutput("pdfinfo '" + pdf + "'");
  static const std::regex pages(R"(Pages:\s+(\d+))");
  return std::regex_search(info, m, pages) ? std::stoi(m[1]) : 0;
}

}  // namespace

TEST_F(AppTest, PdfFromTheMenuAndFromTheCommandLineAreTheSame) {
  // 60 days with two days off: two full-width pages, the second one short.
  const wxString title = "The Brothers Karamazov";
  const wxDateTime start = makeDate(2025, 3, 3), finish = addDays(start, 59);
  app().pTextTitle->SetValue(title);
  app().pSpinFirst->SetValue(1);
  app().pSpinLast->SetValue(796);
  app().pDateStart->SetSerial(serialOf(start));
  app().pDateFinish->SetSerial(serialOf(finish));
  app().mvecDaysOff = freshDaysOff();
  for (int day : {6, 13}) toggleDayOff(app().mvecDaysOff, addDays(start, day));
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();

  wxFileName menuPdf(harness::booksDir() + "/menu.pdf");
  menuPdf.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
  harness::clearShown();
  harness::answerNext({wxID_OK, menuPdf.GetFullPath()});
  harness::sendMenu(ID_EXPORT_PDF);
  harness::flushUi();
  const std::string fromMenu = menuPdf.GetFullPath().utf8_string();
  ASSERT_EQ(readFile(fromMenu).rfind("%PDF-", 0), 0u);

  // The same plan as a file, exported by the program with no window, run
  // from the same working folder so that it finds the same pictures.
  PlanFile file;
  file.title = title;
  file.firstPage = 1;
  file.lastPage = 796;
  file.startSerial = serialOf(start);  // with its half day, as panels give it
  file.finishSerial = serialOf(finish);
  file.daysOff = app().mvecDaysOff;
  std::string bytes, error;
  ASSERT_TRUE(serialisePlan(file, bytes, error)) << error;
  const std::string books = harness::booksDir().utf8_string();
  std::ofstream(books + "/karamazov.qrp", std::ios::binary) << bytes;
  const std::string fromCommand = books + "/command.pdf";
  const std::string run = "cd '" + harness::workDir().utf8_string() +
                          "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                          VELISTO_BINARY + "' --export-pdf '" + books +
                          "/karamazov.qrp' '" + fromCommand + "' 2>&1";
  EXPECT_EQ(commandOutput(run), "");
  ASSERT_EQ(readFile(fromCommand).rfind("%PDF-", 0), 0u);

  const int pages = pageCount(fromMenu);
  ASSERT_EQ(pages, 2);
  EXPECT_EQ(pageCount(fromCommand), pages);
  // The Reading picture and the ruler on every page of both.
  EXPECT_EQ(imagesPerPage(fromMenu, pages), std::vector<int>(pages, 2));
  EXPECT_EQ(imagesPerPage(fromCommand, pages), std::vector<int>(pages, 2));
  const std::string menuText =
      commandOutput("pdftotext -layout '" + fromMenu + "' -");
  EXPECT_NE(menuText.find("April 30"), std::string::npos) << menuText;
  EXPECT_EQ(commandOutput("pdftotext -layout '" + fromCommand + "' -"),
            menuText);
}

TEST_F(AppTest, ALoggedPlanHasTheChartOnAPageOfItsOwnAfterTheTable) {
  // The plan above in 30 days: one page of table, then the chart.
  const wxString title = "Logged Karamazov";
  const wxDateTime start = makeDate(2025, 3, 3), finish = addDays(start, 29);
  app().pTextTitle->SetValue(title);
  app().pSpinFirst->SetValue(1);
  app().pSpinLast->SetValue(796);
  app().pDateStart->SetSerial(serialOf(start));
  app().pDateFinish->SetSerial(serialOf(finish));
  app().mvecDaysOff = freshDaysOff();
  harness::sendMenu(ID_PAGE_PLAN);
  harness::flushUi();
  const std::string books = harness::booksDir().utf8_string();
  const std::string logPath =
      books + "/" + title.utf8_string() + ".progress.csv";

  PlanFile file;
  file.title = title;
  file.firstPage = 1;
  file.lastPage = 796;
  file.startSerial = serialOf(start);
  file.finishSerial = serialOf(finish);
  file.daysOff = app().mvecDaysOff;
  std::string bytes, error;
  ASSERT_TRUE(serialisePlan(file, bytes, error)) << error;
  std::ofstream(books + "/logged.qrp", std::ios::binary) << bytes;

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

    wxFileName menuPdf(harness::booksDir() + "/logged-menu.pdf");
    menuPdf.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    std::remove(menuPdf.GetFullPath().utf8_string().c_str());
    harness::answerNext({wxID_OK, menuPdf.GetFullPath()});
    harness::sendMenu(ID_EXPORT_PDF);
    harness::flushUi();
    const std::string fromMenu = menuPdf.GetFullPath().utf8_string();
    const std::string fromCommand = books + "/logged-command.pdf";
    const std::string run = "cd '" + harness::workDir().utf8_string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                            VELISTO_BINARY + "' --export-pdf '" + books +
                            "/logged.qrp' '" + fromCommand + "' 2>&1";
    EXPECT_EQ(commandOutput(run), "");

    for (const std::string& pdf : {fromMenu, fromCommand}) {
      SCOPED_TRACE(pdf);
      ASSERT_EQ(pageCount(pdf), c.pages);
      // The header and footer on every page, the chart page included.
      EXPECT_EQ(imagesPerPage(pdf, c.pages), std::vector<int>(c.pages, 2));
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
}

TEST_F(AppTest, TheCommandLinesPdfIsOnTheChosenPaper) {
  const std::string books = harness::booksDir().utf8_string();
  PlanFile file;
  file.title = "Paper Sizes";
  file.firstPage = 1;
  file.lastPage = 300;
  file.startSerial = serialOf(makeDate(2025, 3, 3));
  file.finishSerial = serialOf(makeDate(2025, 4, 30));
  file.daysOff = freshDaysOff();
  std::string bytes, error;
  ASSERT_TRUE(serialisePlan(file, bytes, error)) << error;
  std::ofstream(books + "/paper.qrp", std::ios::binary) << bytes;
  struct Case {
    const char* options;
    const char* size;
  };
  const Case cases[] = {
      {"", "612 x 792 pts"},
      {"--paper letter", "612 x 792 pts"},
      {"--landscape", "792 x 612 pts"},
      {"--paper a4", "595 x 842 pts"},
      {"--landscape --paper A4", "842 x 595 pts"},
      {"--paper legal", "612 x 1008 pts"},
  };
  const std::string out = books + "/paper.pdf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::remove(out.c_str());
    const std::string run = "cd '" + harness::workDir().utf8_string() +
                            "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                            VELISTO_BINARY + "' --export-pdf '" + books +
                            "/paper.qrp' '" + out + "' " + c.options + " 2>&1";
    EXPECT_EQ(commandOutput(run), "");
    const std::string info = commandOutput("pdfinfo '" + out + "'");
    EXPECT_TRUE(std::regex_search(
        info, std::regex(std::string("Page size:\\s+") + c.size)))
        << info;
  }
}
