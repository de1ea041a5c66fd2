// What a screen reader hears of the window's controls: names, the labels
// tied to fields, and changes it announces. GTK's accessibility objects
// (ATK), reached through the controls' own widgets, carry them.
#pragma once

#include <wx/string.h>

#include <functional>
#include <initializer_list>

class wxGrid;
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

/// A label of text on parent, tied to control as setLabelFor ties it.
wxStaticText* newLabelFor(wxWindow* parent, const wxString& text,
                          wxWindow* control);

/// Names the notebook's tabs, in order: their words are inside pictures.
void nameTabs(wxNotebook* notebook, std::initializer_list<const char*> names);

/// Marks window as a calendar for assistive technology.
void setCalendarRole(wxWindow* window);

/// Makes the grid's cell area a table for assistive technology, named name:
/// its rows, its columns with their headings, a cell for each text, and the
/// cell the keys are on, announced as they move.
void exposeTable(wxGrid* grid, const wxString& name);
/// Makes window, which draws its text itself (the toolkit's HTML window),
/// a read-only text for assistive technology, named name; read gives the
/// text as it is when asked.
void exposeText(wxWindow* window, const wxString& name,
                std::function<wxString()> read);

/// After the grid was filled: its first rows rows hold the table (rows past
/// them are blank room); the cells are read again.
void setTableRows(wxGrid* grid, int rows);

}  // namespace a11y
