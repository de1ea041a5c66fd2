/*
 * Edits a list of chapters in a two-column grid, which is the only place the rows are held while
 * the dialog is open. Typed rows stay in the grid as text until typedRows() collects them and
 * checkChapterRows() turns them into chapters and problems. Pasted text and CSV files are parsed
 * first, then both go through add(), which merges them with the grid's good rows and has show()
 * rebuild the grid. OK is held back while a row has a problem, so the caller reads chapters() and
 * byEnd() after the dialog has ended with wxID_OK.
 */
#include "chapters_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/grid.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <string>

#include "accessibility.h"
#include "help.h"
#include "plan_file.h"

namespace {

constexpr int kGap = 10;
constexpr int kNameColumn = 0;
constexpr int kPageColumn = 1;
// Room to type into below the chapters.
constexpr int kBlankRows = 3;
// More problems than this are counted, not listed.
constexpr size_t kProblemsListed = 12;

// One line per problem, capped so that the message box stays small: 12 problems are all listed, 15
// give the first 12 and "... and 3 more".
wxString problemsText(const std::vector<wxString>& problems) {
  wxString text;
  for (size_t i = 0; i < problems.size() && i < kProblemsListed; ++i)
    text += problems[i] + "\n";
  if (problems.size() > kProblemsListed)
    text += wxString::Format("... and %zu more\n",
                             problems.size() - kProblemsListed);
  return text;
}

}  // namespace

ChaptersDialog::ChaptersDialog(wxWindow* parent, const Chapters& chapters,
                               bool byEnd, int32_t firstPage, int32_t lastPage)
    : wxDialog(parent, wxID_ANY, "Chapters", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      mFirst(firstPage),
      mLast(lastPage) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(
      new wxStaticText(
          this, wxID_ANY,
          wxString::Format("Type each chapter's name and first page (%d to "
                           "%d), paste two columns from a spreadsheet,\nor "
                           "open a CSV file of name,page lines.",
                           firstPage, lastPage)),
      0, wxALL, kGap);

  mGrid = new wxGrid(this, wxID_ANY);
  mGrid->SetName("chapters");
  // Made without rows; show(), called near the end of the constructor, adds them.
  mGrid->CreateGrid(0, 2);
  mGrid->SetRowLabelSize(48);  // four digits
  mGrid->SetColLabelValue(kNameColumn, "Name");
  mGrid->SetColLabelValue(kPageColumn, "First page");
  mGrid->SetColSize(kNameColumn, 320);
  mGrid->SetColSize(kPageColumn, 100);
  // Room for the two columns and a scroll bar, ten rows high.
  mGrid->SetMinSize(wxSize(mGrid->GetRowLabelSize() + 440,
                           mGrid->GetColLabelSize() + 10 * 25));
  // Tab after a page number goes on to the name in the next row, so a list can be typed without
  // the mouse.
  mGrid->SetTabBehaviour(wxGrid::Tab_Wrap);
  mGrid->Bind(wxEVT_CHAR_HOOK, &ChaptersDialog::onPasteKey, this);
  // The names take the width the dialog gives the list.
  mGrid->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
    // Without Skip the grid's own size handling would not run.
    event.Skip();
    // With a client width of 600 the names get 600 - 48 - 100 = 452. At 120 or less the column
    // keeps the width it had.
    const int width = mGrid->GetClientSize().x - mGrid->GetRowLabelSize() -
                      mGrid->GetColSize(kPageColumn);
    if (width > 120) mGrid->SetColSize(kNameColumn, width);
  });
  a11y::exposeTable(mGrid, "Chapters");
  sizer->Add(mGrid, 1, wxLEFT | wxRIGHT | wxEXPAND, kGap);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* addRow = new wxButton(this, wxID_ANY, "&Add row");
  addRow->SetName("addRow");
  auto* pasteButton = new wxButton(this, wxID_PASTE, "&Paste");
  pasteButton->SetName("paste");
  auto* csvButton = new wxButton(this, wxID_OPEN, "&Open CSV...");
  csvButton->SetName("openCsv");
  auto* clearButton = new wxButton(this, wxID_CLEAR, "C&lear");
  clearButton->SetName("clear");
  for (wxButton* button : {addRow, pasteButton, csvButton, clearButton})
    buttons->Add(button, 0, wxRIGHT, kGap / 2);
  sizer->Add(buttons, 0, wxALL, kGap);

  mByEnd = new wxCheckBox(this, wxID_ANY, "&End each day at a chapter end");
  mByEnd->SetName("byEnd");
  // A plan without chapters gets the box ticked as a proposal; otherwise the caller's value
  // stands.
  mByEnd->SetValue(byEnd || chapters.empty());
  sizer->Add(mByEnd, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);
  sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP), 0,
             wxALL | wxEXPAND, kGap);

  addRow->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    mGrid->AppendRows(1);
    mGrid->GoToCell(mGrid->GetNumberRows() - 1, kNameColumn);
    mGrid->SetFocus();
  });
  pasteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    wxString text;
    // When the clipboard can't be opened or holds no text, the text stays empty and paste() tells
    // the user so. Close belongs only to a successful Open.
    if (wxTheClipboard->Open()) {
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = data.GetText();
      wxTheClipboard->Close();
    }
    paste(text);
  });
  csvButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    const wxString path = wxFileSelector(
        "Open a CSV file of chapters", wxString(), wxString(), "csv",
        "CSV files (*.csv)|*.csv|All files|*", wxFD_OPEN, this);
    if (!path.empty()) openCsv(path);
  });
  clearButton->Bind(wxEVT_BUTTON,
                    [this](wxCommandEvent&) { show(Chapters()); });
  // Help ends the dialog instead of opening anything over it; the caller sees wxID_HELP and can
  // show the help once the modal loop is over.
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_HELP); },
      wxID_HELP);
  Bind(wxEVT_BUTTON, &ChaptersDialog::onOk, this, wxID_OK);
  endOnF1(*this);
  show(chapters);
  SetSizerAndFit(sizer);
  CentreOnParent();
}

bool ChaptersDialog::byEnd() const { return mByEnd->GetValue(); }

// Problems are dropped here without a word, so the result is complete only after onOk() has let
// the dialog end.
Chapters ChaptersDialog::chapters() {
  // The cell being typed in keeps its text.
  mGrid->SaveEditControlValue();
  return checkChapterRows(typedRows(), mFirst, mLast).chapters;
}

std::vector<ChapterRow> ChaptersDialog::typedRows() const {
  std::vector<ChapterRow> rows;
  for (int row = 0; row < mGrid->GetNumberRows(); ++row) {
    const wxString name = mGrid->GetCellValue(row, kNameColumn);
    const wxString page = mGrid->GetCellValue(row, kPageColumn);
    // A row with just a name or just a page is kept, so that the check gets to see it.
    if (name.Strip(wxString::both).empty() &&
        page.Strip(wxString::both).empty())
      continue;
    // Rows are numbered from 1 as in the grid, blank ones counted: with row 2 blank, the rows
    // passed on are 1 and 3.
    rows.push_back({row + 1, name, page});
  }
  return rows;
}

// Replaces everything in the grid, unsaved rows included. Four chapters give seven rows, the last
// three blank; an empty list leaves just those three, which is how Clear works.
void ChaptersDialog::show(const Chapters& chapters) {
  mGrid->ClearGrid();
  if (mGrid->GetNumberRows() > 0) mGrid->DeleteRows(0, mGrid->GetNumberRows());
  mGrid->AppendRows(static_cast<int>(chapters.size()) + kBlankRows);
  for (size_t i = 0; i < chapters.size(); ++i) {
    const int row = static_cast<int>(i);
    mGrid->SetCellValue(row, kNameColumn, chapters[i].name);
    mGrid->SetCellValue(row, kPageColumn,
                        wxString::Format("%d", chapters[i].firstPage));
  }
  a11y::setTableRows(mGrid, mGrid->GetNumberRows());
}

// The good rows are added even when the result is false. Typed rows that fail the check are lost
// from the grid, since it is rebuilt from the merged list, so their problems are reported along
// with those of the text read.
bool ChaptersDialog::add(const ChapterReading& read, const wxString& from) {
  // What the grid holds now, good rows only, then those read: a page
  // given twice keeps the row typed first.
  const ChapterReading typed = checkChapterRows(typedRows(), mFirst, mLast);
  std::vector<ChapterRow> rows;
  int line = 0;
  for (const Chapters* list : {&typed.chapters, &read.chapters})
    for (const Chapter& chapter : *list)
      rows.push_back(
          {++line, chapter.name, wxString::Format("%d", chapter.firstPage)});
  // This second check finds pages used twice across both lists. Typed pages 1 and 20 with read
  // pages 20 and 40 make four rows but three chapters, so one is reported as left out.
  const ChapterReading merged = checkChapterRows(rows, mFirst, mLast);
  std::vector<wxString> problems = read.problems;
  problems.insert(problems.end(), typed.problems.begin(), typed.problems.end());
  if (merged.chapters.size() < rows.size())
    problems.push_back(wxString::Format(
        "%zu chapters begin on a page another chapter begins on already",
        rows.size() - merged.chapters.size()));
  show(merged.chapters);
  if (problems.empty()) return true;
  wxMessageBox(wxString::Format("Some rows of %s could not be read and were "
                                "left out:\n\n%s",
                                from, problemsText(problems)),
               GetTitle(), wxOK | wxICON_WARNING, this);
  return false;
}

bool ChaptersDialog::paste(const wxString& text) {
  if (text.Strip(wxString::both).empty()) {
    wxMessageBox(
        "There is no text to paste. Copy two columns, the names "
        "and the first pages, from a spreadsheet first.",
        GetTitle(), wxOK | wxICON_INFORMATION, this);
    return false;
  }
  return add(readChapterPaste(text, mFirst, mLast), "the pasted text");
}

bool ChaptersDialog::openCsv(const wxString& path) {
  std::string bytes, error;
  // A file that can't be read leaves the grid as it was.
  if (!readPlanBytes(std::string(path.fn_str()), bytes, error)) {
    wxMessageBox(wxString::Format("can not read %s\n\n%s", path,
                                  wxString::FromUTF8(error)),
                 GetTitle(), wxOK | wxICON_ERROR, this);
    return false;
  }
  return add(readChapterCsv(chapterFileText(bytes), mFirst, mLast), path);
}

// Returning without Skip keeps the dialog open with the rows as typed; Skip passes the click on to
// wxDialog, which ends it with wxID_OK. The open cell is saved first, or its text would escape the
// check.
void ChaptersDialog::onOk(wxCommandEvent& event) {
  mGrid->SaveEditControlValue();
  const ChapterReading read = checkChapterRows(typedRows(), mFirst, mLast);
  if (!read.problems.empty()) {
    wxMessageBox(
        "Please correct these rows first (nothing has been "
        "changed):\n\n" +
            problemsText(read.problems),
        GetTitle(), wxOK | wxICON_WARNING, this);
    mGrid->SetFocus();
    return;
  }
  event.Skip();
}

void ChaptersDialog::onPasteKey(wxKeyEvent& event) {
  // While a cell is being edited, Ctrl+V is left to the editor and pastes into that cell alone.
  if (event.GetKeyCode() == 'V' && event.ControlDown() &&
      !mGrid->IsCellEditControlShown()) {
    // Sent through the Paste button, so the key and the button share one clipboard handler.
    wxCommandEvent paste(wxEVT_BUTTON, wxID_PASTE);
    FindWindow(wxID_PASTE)->ProcessWindowEvent(paste);
    return;
  }
  event.Skip();
}
