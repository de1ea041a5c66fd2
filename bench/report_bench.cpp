// Report: every page of a one-year plan report (366 day rows) drawn by the
// printout on an off-screen cairo image page, against drawing the very same
// texts, lines and pictures on the same kind of page with no report logic.
// The floor is taken from what the printout drew, recorded in a first pass.
// Then Export PDF of a typical plan and of one at the limits, against the
// same calls drawn into a PDF document of their own.
// Usage (under an X server): report_bench [ROUNDS]
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/graphics.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "C01App.h"
#include "QRNS_PRINT.h"
#include "dates.h"
#include "figures.h"
#include "page_dc.h"
#include "pdf_export.h"
#include "report_compose.h"
#include "sample_plans.h"
#include "sandbox.h"

// The window code links as one shared library, whose commands reach the
// application; this benchmark makes none.
C01App& wxGetApp() { return *static_cast<C01App*>(wxApp::GetInstance()); }

namespace {

using Clock = std::chrono::steady_clock;

// Letter at the screen's 96 dots per inch, drawn unscaled.
constexpr int kPpi = 96;
constexpr int kPageWidth = kPpi * 17 / 2;
constexpr int kPageHeight = kPpi * 11;

std::FILE* gOut = stdout;

// One drawing call as the printout made it.
struct Drawn {
  enum Kind { kText, kLine, kPicture } kind = kText;
  wxString text;
  wxFont font;
  wxBitmap picture;
  wxPoint at, to;
};

struct Page {
  double scale = 1;
  std::vector<Drawn> calls;
};

// Writes down what the printout draws on a page.
class Recorder : public PageDC::Watcher {
 public:
  explicit Recorder(std::vector<Drawn>& calls) : mCalls(calls) {}
  void Text(const wxString& text, const wxFont& font, wxPoint at) override {
    mCalls.push_back({Drawn::kText, text, font, wxBitmap(), at, at});
  }
  void Line(wxPoint from, wxPoint to) override {
    mCalls.push_back(
        {Drawn::kLine, wxString(), wxFont(), wxBitmap(), from, to});
  }
  void Picture(const wxBitmap& picture, wxPoint at) override {
    mCalls.push_back({Drawn::kPicture, wxString(), wxFont(), picture, at, at});
  }

 private:
  std::vector<Drawn>& mCalls;
};

// An off-screen page: a white cairo image surface with the PDF export's
// page context over it.
class Surface {
 public:
  Surface()
      : mSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPageWidth,
                                            kPageHeight)),
        mCairo(cairo_create(mSurface.get())),
        dc(mCairo.get(), wxSize(kPageWidth, kPageHeight), kPpi) {}

  void blank() {
    cairo_save(mCairo.get());
    cairo_set_source_rgb(mCairo.get(), 1, 1, 1);
    cairo_paint(mCairo.get());
    cairo_restore(mCairo.get());
  }
  void finish() { dc.GetGraphicsContext()->Flush(); }

 private:
  struct Release {
    void operator()(cairo_surface_t* surface) const {
      cairo_surface_destroy(surface);
    }
    void operator()(cairo_t* cairo) const { cairo_destroy(cairo); }
  };
  std::unique_ptr<cairo_surface_t, Release> mSurface;
  std::unique_ptr<cairo_t, Release> mCairo;

 public:
  PageDC dc;  // goes before the cairo context it draws on
};

void compose(QRNS_PRINT& printout) {
  const PlanInput plan = samplePlan(1, 1000, makeDate(2024, 1, 1), 366);
  printout.QRNSP_init(plan.title, nullptr);
  printout.QRNSP_compose(planReportComposer(plan));
  printout.QRNSP_closeLastPage("report_bench");
}

void prepare(QRNS_PRINT& printout, wxDC* dc) {
  printout.QRNSP_beginOffScreen(dc, kPpi, kPpi);
}

void drawReport(QRNS_PRINT& printout, Surface& surface) {
  for (int page = 1; page <= printout.QRNSP_pageCount(); ++page) {
    surface.blank();
    printout.OnPrintPage(page);
    surface.finish();
  }
}

void drawFloor(const std::vector<Page>& pages, Surface& surface) {
  wxDC& dc = surface.dc;
  for (const Page& page : pages) {
    surface.blank();
    dc.SetUserScale(page.scale, page.scale);
    dc.SetPen(*wxBLACK_PEN);
    const wxFont* current = nullptr;
    for (const Drawn& d : page.calls) {
      switch (d.kind) {
        case Drawn::kText:
          if (current == nullptr || !(*current == d.font)) {
            dc.SetFont(d.font);
            current = &d.font;
          }
          dc.DrawText(d.text, d.at);
          break;
        case Drawn::kLine:
          dc.DrawLine(d.at, d.to);
          break;
        case Drawn::kPicture:
          dc.DrawBitmap(d.picture, d.at, true);
          break;
      }
    }
    surface.finish();
  }
}

// A plan from Monday 1 January 2024 with offCount days off spread over it.
PlanInput spreadPlan(int days, int offCount, int lastPage) {
  std::vector<int> offDays;
  for (int i = 0; i < offCount; ++i)
    offDays.push_back(3 + i * (days / offCount));
  return samplePlan(1, lastPage, makeDate(2024, 1, 1), days, offDays);
}

// What the export draws on each page of plan's PDF, recorded on a PDF page
// of its own as exportPlanPdf makes it (Letter portrait).
std::vector<Page> recordPdfPages(const PlanInput& plan, wxSize pagePt) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      appendToString, &bytes, pagePt.x, pagePt.y);
  cairo_t* cr = cairo_create(surface);
  std::vector<Page> pages;
  {
    QRNS_PRINT printout;
    printout.QRNSP_init(plan.title, nullptr);
    PageDC dc(cr, pagePt, 72);
    printout.QRNSP_setOffScreenPage(&dc, 72, kPpi);
    printout.QRNSP_compose(planReportComposer(plan));
    printout.QRNSP_closeLastPage("report_bench");
    printout.QRNSP_beginOffScreen(&dc, 72, kPpi);
    pages.resize(printout.QRNSP_pageCount());
    for (size_t page = 0; page < pages.size(); ++page) {
      Recorder recorder(pages[page].calls);
      dc.SetWatcher(&recorder);
      printout.OnPrintPage(static_cast<int>(page) + 1);
      dc.SetWatcher(nullptr);
      dc.GetUserScale(&pages[page].scale, nullptr);
      dc.GetGraphicsContext()->Flush();
      cairo_show_page(cr);
    }
    printout.QRNSP_endOffScreen();
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return pages;
}

// The recorded calls as a PDF document in memory: the floor of an export.
size_t drawPdfFloor(const std::vector<Page>& pages, wxSize pagePt) {
  std::string bytes;
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      appendToString, &bytes, pagePt.x, pagePt.y);
  cairo_t* cr = cairo_create(surface);
  {
    PageDC dc(cr, pagePt, 72);
    for (const Page& page : pages) {
      dc.SetUserScale(page.scale, page.scale);
      dc.SetPen(*wxBLACK_PEN);
      for (const Drawn& d : page.calls) {
        switch (d.kind) {
          case Drawn::kText:
            dc.SetFont(d.font);
            dc.DrawText(d.text, d.at);
            break;
          case Drawn::kLine:
            dc.DrawLine(d.at, d.to);
            break;
          case Drawn::kPicture:
            dc.DrawBitmap(d.picture, d.at, true);
            break;
        }
      }
      dc.GetGraphicsContext()->Flush();
      cairo_show_page(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
  return bytes.size();
}

void exportFigures(int rounds, const std::string& folder) {
  const struct {
    const char* name;
    PlanInput plan;
  } plans[] = {{"typical", spreadPlan(90, 12, 635)},
               {"limits", spreadPlan(732, 120, 5000)}};
  const wxSize letterPt(612, 792);
  for (const auto& [name, plan] : plans) {
    const std::string path = folder + "/" + name + ".pdf";
    const std::vector<Page> pages = recordPdfPages(plan, letterPt);
    std::vector<double> exportTimes, floorTimes;
    size_t floorBytes = 0;
    int layouts = 0;
    for (int round = 0; round < rounds; ++round) {
      std::string error;
      const int before = QRNS_PRINT::QRNSP_headerLayoutCount();
      Clock::time_point start = Clock::now();
      if (!exportPlanPdf(plan, path, error)) {
        std::fprintf(gOut, "export failed: %s\n", error.c_str());
        return;
      }
      exportTimes.push_back(bench::secondsSince(start));
      layouts = QRNS_PRINT::QRNSP_headerLayoutCount() - before;
      start = Clock::now();
      floorBytes = drawPdfFloor(pages, letterPt);
      floorTimes.push_back(bench::secondsSince(start));
    }
    const double exported = bench::median(exportTimes),
                 floor = bench::median(floorTimes);
    std::fprintf(gOut,
                 "export PDF, %s plan (%zu pages, %ju bytes, header laid out "
                 "%d times), median of %d rounds:\n",
                 name, pages.size(),
                 static_cast<uintmax_t>(std::filesystem::file_size(path)),
                 layouts, rounds);
    std::fprintf(gOut, "  exportPlanPdf         %8.3f ms\n", exported * 1000);
    std::fprintf(gOut, "  same calls into a PDF %8.3f ms (%zu bytes)\n",
                 floor * 1000, floorBytes);
    std::fprintf(gOut, "ratio report-pdf-%s %.3f target 2.00\n", name,
                 exported / floor);
    std::fflush(gOut);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = bench::roundsArgument(argc, argv, 5, 15);
  gOut = bench::figuresOutput();

  const Sandbox box("bench");
  if (chdir(box.work().c_str()) != 0) return 1;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  wxInitAllImageHandlers();

  {
    QRNS_PRINT printout;
    compose(printout);
    const int pageCount = printout.QRNSP_pageCount();
    Surface surface;
    prepare(printout, &surface.dc);

    // First pass: what the printout draws, page by page.
    std::vector<Page> pages(pageCount);
    size_t texts = 0, lines = 0, pictures = 0;
    for (int page = 1; page <= pageCount; ++page) {
      Page& recorded = pages[page - 1];
      Recorder recorder(recorded.calls);
      surface.dc.SetWatcher(&recorder);
      surface.blank();
      printout.OnPrintPage(page);
      surface.finish();
      surface.dc.SetWatcher(nullptr);
      surface.dc.GetUserScale(&recorded.scale, nullptr);
      for (const Drawn& d : recorded.calls) {
        texts += d.kind == Drawn::kText;
        lines += d.kind == Drawn::kLine;
        pictures += d.kind == Drawn::kPicture;
      }
    }

    std::vector<double> reportTimes, floorTimes;
    for (int round = 0; round < rounds; ++round) {
      Clock::time_point start = Clock::now();
      drawReport(printout, surface);
      reportTimes.push_back(bench::secondsSince(start));
      start = Clock::now();
      drawFloor(pages, surface);
      floorTimes.push_back(bench::secondsSince(start));
    }
    printout.SetDC(nullptr);

    const double report = bench::median(reportTimes),
                 floor = bench::median(floorTimes);
    std::fprintf(gOut,
                 "report, 366 day rows on %d pages (%zu texts, %zu lines, %zu "
                 "pictures), median of %d rounds:\n",
                 pageCount, texts, lines, pictures, rounds);
    std::fprintf(gOut, "  printout pages        %8.3f ms\n", report * 1000);
    std::fprintf(gOut, "  same calls, no logic  %8.3f ms\n", floor * 1000);
    std::fprintf(gOut, "ratio report %.3f target 2.00\n", report / floor);
    std::fflush(gOut);
  }
  exportFigures(rounds, box.work());
  wxEntryCleanup();
  return 0;
}
