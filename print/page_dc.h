// A drawing context over a cairo context, for pages drawn without a window
// or a printer: the PDF export and the printout's own measuring page.
#pragma once

#include <cairo.h>
#include <wx/dc.h>
#include <wx/gdicmn.h>

class PageDC : public wxDC {
 public:
  /// Draws on cr as a page of size device pixels at ppi dots per inch; a
  /// context over cairo reports no size or resolution of its own. IsOk() is
  /// false when the toolkit could not wrap cr.
  PageDC(cairo_t* cr, wxSize size, int ppi);
};
