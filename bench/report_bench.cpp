// Report: every page of a one-year plan report (366 day rows) drawn by the
// printout on an off-screen cairo image page, against drawing the very same
// texts, lines and pictures on the same kind of page with no report logic.
// The floor is taken from what the printout drew, recorded in a first pass.
// Usage (under an X server): report_bench [ROUNDS]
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
#include <memory>
#include <string>
#include <vector>

#include "QRNS_PRINT.h"
#include "dates.h"
#include "figures.h"
#include "page_dc.h"
#include "report_compose.h"
#include "sample_plans.h"
#include "sandbox.h"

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
  wxEntryCleanup();
  return 0;
}
