// What a screen reader hears of the window's controls: names, the labels
// tied to fields, and changes it announces. GTK's accessibility objects
// (ATK), reached through the controls' own widgets, carry them.
#pragma once

#include <wx/string.h>

#include <initializer_list>

class wxNotebook;
class wxStaticText;
class wxWindow;

namespace a11y {

/// Names window as a screen reader says it. Setting a new name on the
/// control that has the keyboard is announced.
void setName(wxWindow* window, const wxString& name);
/// Its accessible name, for tests.
wxString name(wxWindow* window);
/// A longer text read after the name: what the control holds beyond it.
void setDescription(wxWindow* window, const wxString& text);

/// Ties label to control: a screen reader names the control by the label.
/// A null control unties the label from whatever control the toolkit tied
/// it to (the one made right after it).
void setLabelFor(wxStaticText* label, wxWindow* control);

/// Names the notebook's tabs, in order: their words are inside pictures.
void nameTabs(wxNotebook* notebook, std::initializer_list<const char*> names);

/// Marks window as a calendar for assistive technology.
void setCalendarRole(wxWindow* window);

}  // namespace a11y
