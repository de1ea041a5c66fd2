// Report: every page of a one-year plan report (366 day rows) drawn by the
// printout on an off-screen cairo image page, against drawing the very same
// texts, lines and pictures on the same kind of page with no report logic.
// The floor is taken from what the printout drew, recorded in a first pass.
// Usage (under an X server): report_bench [ROUNDS]
#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "QRNS_PRINT.h"
#include "dates.h"
#include "report_compose.h"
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
  int x = 0, y = 0, x2 = 0, y2 = 0;
};

struct Page {
  double scale = 1;
  std::vector<Drawn> calls;
};

// A page context that reports the page's size and resolution, and can
// write down what is drawn on it.
class PageImpl : public wxGCDCImpl {
 public:
  PageImpl(wxDC* owner, wxGraphicsContext* context)
      : wxGCDCImpl(owner, context) {}
  void DoGetSize(int* width, int* height) const override {
    if (width) *width = kPageWidth;
    if (height) *height = kPageHeight;
  }
  wxSize GetPPI() const override { return wxSize(kPpi, kPpi); }

  void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override {
    if (pRecord) {
      Drawn d;
      d.text = text;
      d.font = m_font;
      d.x = x;
      d.y = y;
      pRecord->push_back(d);
    }
    wxGCDCImpl::DoDrawText(text, x, y);
  }
  void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override {
    if (pRecord) {
      Drawn d;
      d.kind = Drawn::kLine;
      d.x = x1;
      d.y = y1;
      d.x2 = x2;
      d.y2 = y2;
      pRecord->push_back(d);
    }
    wxGCDCImpl::DoDrawLine(x1, y1, x2, y2);
  }
  void DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y,
                    bool useMask) override {
    if (pRecord) {
      Drawn d;
      d.kind = Drawn::kPicture;
      d.picture = bitmap;
      d.x = x;
      d.y = y;
      pRecord->push_back(d);
    }
    wxGCDCImpl::DoDrawBitmap(bitmap, x, y, useMask);
  }

  std::vector<Drawn>* pRecord = nullptr;
};

class PageDC : public wxDC {
 public:
  explicit PageDC(wxGraphicsContext* context)
      : wxDC(new PageImpl(this, context)) {}
  PageImpl* impl() { return static_cast<PageImpl*>(GetImpl()); }
};

// An off-screen page: a white cairo image surface with a DC over it.
class Surface {
 public:
  Surface() {
    mSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kPageWidth,
                                          kPageHeight);
    mCairo = cairo_create(mSurface);
    pContext =
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(
            mCairo);
    pDC = new PageDC(pContext);  // owns the graphics context
  }
  ~Surface() {
    delete pDC;
    cairo_destroy(mCairo);
    cairo_surface_destroy(mSurface);
  }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  void blank() {
    cairo_save(mCairo);
    cairo_set_source_rgb(mCairo, 1, 1, 1);
    cairo_paint(mCairo);
    cairo_restore(mCairo);
  }
  void finish() { pContext->Flush(); }

  wxGraphicsContext* pContext = nullptr;
  PageDC* pDC = nullptr;

 private:
  cairo_surface_t* mSurface = nullptr;
  cairo_t* mCairo = nullptr;
};

void compose(QRNS_PRINT& printout) {
  PlanInput plan;
  plan.title = "Moby Dick";
  plan.firstPage = 1;
  plan.lastPage = 1000;
  plan.start = makeDate(2024, 1, 1);
  plan.finish = makeDate(2024, 12, 31);
  plan.daysOff = freshDaysOff();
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
  wxDC& dc = *surface.pDC;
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
          dc.DrawText(d.text, d.x, d.y);
          break;
        case Drawn::kLine:
          dc.DrawLine(d.x, d.y, d.x2, d.y2);
          break;
        case Drawn::kPicture:
          dc.DrawBitmap(d.picture, d.x, d.y, true);
          break;
      }
    }
    surface.finish();
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 15;
  gOut = fdopen(dup(1), "w");
  const int null = open("/dev/null", O_WRONLY);
  dup2(null, 1);

  const bench::Sandbox box = bench::makeSandbox();
  if (chdir(box.work.c_str()) != 0) return 1;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  wxInitAllImageHandlers();

  {
    QRNS_PRINT printout;
    compose(printout);
    const int pageCount = printout.QRNSP_pageCount();
    Surface surface;
    prepare(printout, surface.pDC);

    // First pass: what the printout draws, page by page.
    std::vector<Page> pages(pageCount);
    size_t texts = 0, lines = 0, pictures = 0;
    for (int page = 1; page <= pageCount; ++page) {
      Page& recorded = pages[page - 1];
      surface.pDC->impl()->pRecord = &recorded.calls;
      surface.blank();
      printout.OnPrintPage(page);
      surface.finish();
      surface.pDC->GetUserScale(&recorded.scale, nullptr);
      for (const Drawn& d : recorded.calls) {
        texts += d.kind == Drawn::kText;
        lines += d.kind == Drawn::kLine;
        pictures += d.kind == Drawn::kPicture;
      }
    }
    surface.pDC->impl()->pRecord = nullptr;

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

    const double report = median(reportTimes), floor = median(floorTimes);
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
  bench::removeSandbox(box);
  return 0;
}
