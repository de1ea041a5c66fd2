// How much room a static text needs to show all of its text. GTK wraps a
// label within the width it is given and cuts off whatever lines do not fit
// its height; these measure the wrapped text in the label's own font.
#pragma once

#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/textwrapper.h>

#include <algorithm>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

namespace text_fit {

/// The size a control needs to show its text and its buttons. The toolkit's
/// best size for a spin control reckons with a fixed text width that a large
/// font outgrows, while GTK sizes the text part of the box by its font; the
/// width GTK asks for is what the box needs.
inline wxSize controlSize(wxWindow* control) {
  wxSize size = control->GetBestSize();
#ifdef __WXGTK3__
  // GTK is loaded with the toolkit; looked up there rather than linked, as
  // nothing else here calls GTK. WXWidget is GTK's widget pointer.
  using PreferredWidth = void (*)(WXWidget, int*, int*);
  static const auto preferredWidth = reinterpret_cast<PreferredWidth>(
      dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
  if (preferredWidth) {
    int minimum = 0, natural = 0;
    preferredWidth(control->GetHandle(), &minimum, &natural);
    size.x = std::max(size.x, natural);
  }
#endif
  return size;
}

/// The label's text as it breaks into lines within width, lines joined by
/// "\n".
inline wxString wrapped(wxWindow* label, const wxString& text, int width) {
  class Collect : public wxTextWrapper {
   public:
    wxString lines;

   protected:
    void OnOutputLine(const wxString& line) override { lines += line; }
    void OnNewLine() override { lines += "\n"; }
  } collect;
  collect.Wrap(label, text, width);
  return collect.lines;
}

/// At least minimum; taller where the label's text, wrapped within
/// minimum's width, needs more lines than minimum's height holds.
inline wxSize wrappedSize(wxStaticText* label, const wxSize& minimum) {
  // Pango measures a little differently from the window's text extent, so
  // the lines are broken a few pixels early rather than one line short.
  constexpr int kSlack = 4;
  wxClientDC dc(label);
  dc.SetFont(label->GetFont());
  wxCoord width = 0, height = 0;
  dc.GetMultiLineTextExtent(
      wrapped(label, label->GetLabelText(), minimum.x - kSlack), &width,
      &height);
  return wxSize(minimum.x, std::max(minimum.y, height));
}

}  // namespace text_fit
