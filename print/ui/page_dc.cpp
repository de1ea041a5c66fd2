#include "page_dc.h"

#include <wx/dcgraph.h>
#include <wx/graphics.h>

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
    wxGCDCImpl::DoDrawBitmap(bitmap, x, y, useMask);
  }

  PageDC::Watcher* pWatcher = nullptr;

 private:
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
  static_cast<PageGCDCImpl*>(GetImpl())->pWatcher = watcher;
}
