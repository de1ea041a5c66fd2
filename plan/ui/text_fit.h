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

/// The size a control needs to show its text and its buttons: what GTK asks
/// for it. The toolkit's best size is no measure here: for a spin control it
/// reckons with a fixed text width that a large font outgrows, and for a text
/// field it follows the height the field already has (a field given 36
/// pixels is said to need 40, given 50 it needs 47), while GTK asks 34 for
/// it whatever it has.
inline wxSize controlSize(wxWindow* control) {
#ifdef __WXGTK3__
  // GTK is loaded with the toolkit; looked up there rather than linked, as
  // nothing else here calls GTK. WXWidget is GTK's widget pointer. GTK
  // answers the larger of what it needs and the size it was given, so a
  // control smaller than it needs always shows up as such.
  using Preferred = void (*)(WXWidget, int*, int*);
  static const auto preferredWidth = reinterpret_cast<Preferred>(
      dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_width"));
  static const auto preferredHeight = reinterpret_cast<Preferred>(
      dlsym(RTLD_DEFAULT, "gtk_widget_get_preferred_height"));
  using Mapped = int (*)(WXWidget);
  static const auto mapped =
      reinterpret_cast<Mapped>(dlsym(RTLD_DEFAULT, "gtk_widget_get_mapped"));
  using Emit = void (*)(void*, const char*, ...);
  static const auto emit =
      reinterpret_cast<Emit>(dlsym(RTLD_DEFAULT, "g_signal_emit_by_name"));
  // Before the window is first shown, GTK measures text in the font the
  // control was made with, not the one set since: a spin control measured
  // then is found too narrow once shown, and GTK complains of every control
  // given less than it needs. Restyled now, it measures in its own font.
  if (mapped && emit && !mapped(control->GetHandle()))
    emit(control->GetHandle(), "style-updated");
  if (preferredWidth && preferredHeight) {
    int minimum = 0;
    wxSize natural;
    preferredWidth(control->GetHandle(), &minimum, &natural.x);
    preferredHeight(control->GetHandle(), &minimum, &natural.y);
    return natural;
  }
#endif
  return control->GetBestSize();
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

/// The label's text on the lines it has, unwrapped, in the label's font.
inline wxSize linesSize(wxStaticText* label) {
  // As below: Pango takes a few pixels more than the text extent says.
  constexpr int kSlack = 4;
  wxClientDC dc(label);
  dc.SetFont(label->GetFont());
  wxCoord width = 0, height = 0;
  dc.GetMultiLineTextExtent(label->GetLabelText(), &width, &height);
  return wxSize(width + kSlack, height);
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
