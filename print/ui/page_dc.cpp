/*
 * Lets wxWidgets drawing code draw on a cairo context. PageDC builds the implementation object and
 * passes it to wxDC, which owns it and forwards drawing calls to it. Text, lines and bitmaps are
 * reported to the watcher, if one is set, before being drawn. Colour bitmaps then go through a
 * cache that lives as long as the context.
 */
#include "page_dc.h"

#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <vector>

namespace {

class PageGCDCImpl : public wxGCDCImpl {
 public:
  PageGCDCImpl(wxDC* owner, wxGraphicsContext* context, wxSize size, int ppi)
      : wxGCDCImpl(owner, context), mSize(size), mintPpi(ppi) {}
  void DoGetSize(int* width, int* height) const override {
    if (width) *width = mSize.x;
    if (height) *height = mSize.y;
  }
  wxSize GetPPI() const override { return wxSize(mintPpi, mintPpi); }

  void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override {
    if (pWatcher) pWatcher->Text(text, m_font, wxPoint(x, y));
    wxGCDCImpl::DoDrawText(text, x, y);
  }
  void DoDrawLine(wxCoord x1, wxCoord y1, wxCoord x2, wxCoord y2) override {
    if (pWatcher) pWatcher->Line(wxPoint(x1, y1), wxPoint(x2, y2));
    wxGCDCImpl::DoDrawLine(x1, y1, x2, y2);
  }
  void DoDrawBitmap(const wxBitmap& bitmap, wxCoord x, wxCoord y,
                    bool useMask) override {
    if (pWatcher) pWatcher->Picture(bitmap, wxPoint(x, y));
    // One-bit bitmaps take the text colours current at each draw, which the cached path does not
    // apply, so the base class draws them.
    if (!bitmap.IsOk() || bitmap.GetDepth() == 1) {
      wxGCDCImpl::DoDrawBitmap(bitmap, x, y, useMask);
      return;
    }
    // One cairo surface per picture for the life of the page: a PDF document
    // then holds each picture once, however many pages show it.
    const wxGraphicsBitmap& picture = pictureOf(bitmap);
    // Logical size: a 200-pixel-wide bitmap with scale factor 2 covers 100 units.
    const double width = bitmap.GetLogicalWidth(),
                 height = bitmap.GetLogicalHeight();
    GetGraphicsContext()->DrawBitmap(picture, x, y, width, height);
    // Drawing straight on the graphics context bypasses the base class, so the bounding box is
    // extended here.
    CalcBoundingBox(x, y, x + static_cast<wxCoord>(width),
                    y + static_cast<wxCoord>(height));
  }

  PageDC::Watcher* pWatcher = nullptr;

 private:
  // IsSameAs compares shared data, not pixels, so equal images loaded separately get separate
  // entries. Use the returned reference before the next call: a push_back may move the entries.
  const wxGraphicsBitmap& pictureOf(const wxBitmap& bitmap) {
    for (const Picture& known : mPictures)
      if (known.bitmap.IsSameAs(bitmap)) return known.surface;
    // The bitmap is kept along with its surface, so that what it shares is
    // never taken for another picture's.
    mPictures.push_back(
        {bitmap, GetGraphicsContext()->GetRenderer()->CreateBitmap(bitmap)});
    return mPictures.back().surface;
  }

  struct Picture {
    wxBitmap bitmap;
    wxGraphicsBitmap surface;
  };
  std::vector<Picture> mPictures;
  wxSize mSize;
  int mintPpi;
};

wxGraphicsContext* contextOf(cairo_t* cr) {
  return wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(
      cr);
}

}  // namespace

PageDC::PageDC(cairo_t* cr, wxSize size, int ppi)
    : wxDC(new PageGCDCImpl(this, contextOf(cr), size, ppi)) {}

void PageDC::SetWatcher(Watcher* watcher) {
  // The cast holds because the constructor installs no other implementation.
  static_cast<PageGCDCImpl*>(GetImpl())->pWatcher = watcher;
}
