// Action > Chapters...: the book's chapters as a two-column list (name,
// first page) that takes typed rows, a paste of "name<TAB>page" lines or a
// CSV file, and whether each day ends at a chapter end.
#pragma once

#include <wx/dialog.h>

#include "chapters.h"

class wxCheckBox;
class wxGrid;

class ChaptersDialog : public wxDialog {
 public:
  /// The plan's chapters shown; rows are checked against firstPage and
  /// lastPage. Help ends it with wxID_HELP.
  ChaptersDialog(wxWindow* parent, const Chapters& chapters, bool byEnd,
                 int32_t firstPage, int32_t lastPage);

  /// The chapters the rows give, sorted by page (OK lets the dialog end
  /// only when every row is good).
  Chapters chapters();
  bool byEnd() const;

  /// Adds rows read from text as a paste gives them; false, with the bad
  /// rows said, when some could not be read. For the Paste button and
  /// Ctrl+V.
  bool paste(const wxString& text);
  /// Adds the rows of a CSV file.
  bool openCsv(const wxString& path);

 private:
  /// The grid's rows, blank ones left out.
  std::vector<ChapterRow> typedRows() const;
  /// Shows chapters in the grid, with a blank row to type into.
  void show(const Chapters& chapters);
  /// The grid's chapters with those read added, sorted; the bad rows said;
  /// false when there were some.
  bool add(const ChapterReading& read, const wxString& from);
  void onOk(wxCommandEvent& event);
  void onPasteKey(wxKeyEvent& event);

  int32_t mFirst, mLast;
  wxGrid* mGrid = nullptr;
  wxCheckBox* mByEnd = nullptr;
};
