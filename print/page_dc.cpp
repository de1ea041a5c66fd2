/*
 * Wraps a caller's cairo context in a toolkit graphics context and answers size and resolution
 * queries with the values given at construction.
 */
#include "page_dc.h"

#include <wx/dcgraph.h>
#include <wx/graphics.h>

namespace {

class PageGCDCImpl : public wxGCDCImpl {
 public:
  PageGCDCImpl(wxDC* owner, wxGraphicsContext* context, wxSize size, int ppi)
      : wxGCDCImpl(owner, context), mSize(size), mintPpi(ppi) {}
  void DoGetSize(int* width, int* height) const override {
    // Either pointer may be null, for a caller that wants one dimension.
    if (width) *width = mSize.x;
    if (height) *height = mSize.y;
  }
  wxSize GetPPI() const override { return wxSize(mintPpi, mintPpi); }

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
