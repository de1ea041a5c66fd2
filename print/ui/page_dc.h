// A drawing context over a cairo context, for pages drawn without a window
// or a printer: the PDF export and the printout's own measuring page.
#pragma once

#include <cairo.h>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/gdicmn.h>

#include <string>

class PageDC : public wxDC {
 public:
  /// Told of each text, line and picture before it is drawn: the report
  /// benchmark replays the calls to time drawing without the report's logic.
  class Watcher {
   public:
    virtual ~Watcher() = default;
    virtual void Text(const wxString& text, const wxFont& font, wxPoint at) = 0;
    virtual void Line(wxPoint from, wxPoint to) = 0;
    virtual void Picture(const wxBitmap& picture, wxPoint at) = 0;
  };

  /// Draws on cr as a page of size device pixels at ppi dots per inch; a
  /// context over cairo reports no size or resolution of its own. IsOk() is
  /// false when the toolkit could not wrap cr. A picture drawn again is
  /// drawn from the cairo surface made for it the first time, so a document
  /// of many pages holds each picture once.
  PageDC(cairo_t* cr, wxSize size, int ppi);

  /// Tells watcher (not owned; nullptr for none) of what is drawn from now on.
  void SetWatcher(Watcher* watcher);
};

/// A cairo write function that appends to the std::string its closure points
/// at: documents and pictures are made in memory, then written safely.
inline cairo_status_t appendToString(void* closure, const unsigned char* data,
                                     unsigned int length) {
  static_cast<std::string*>(closure)->append(
      reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}
