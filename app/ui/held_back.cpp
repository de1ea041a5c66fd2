#include "held_back.h"

#include <wx/bookctrl.h>
#include <wx/clntdata.h>
#include <wx/grid.h>
#include <wx/notebook.h>

#include <vector>

#include "DatePanel.h"

namespace {

// Kept by the page itself, so it goes with the page.
class HeldBack : public wxClientData {
 public:
  std::vector<wxWindow*> windows;
};

// The program never shows or hides these itself, so showing them once their
// page is in front gives exactly what they would have shown.
bool heavy(wxWindow* window) {
  return dynamic_cast<DatePanel*>(window) || dynamic_cast<wxGrid*>(window);
}

}  // namespace

void holdBackHiddenPages(wxNotebook* notebook) {
  for (size_t number = 0; number < notebook->GetPageCount(); ++number) {
    if (static_cast<int>(number) == notebook->GetSelection()) continue;
    wxWindow* page = notebook->GetPage(number);
    // Whatever the page already holds back stays held.
    auto* held = dynamic_cast<HeldBack*>(page->GetClientObject());
    if (held == nullptr) held = new HeldBack;
    for (wxWindow* child : page->GetChildren()) {
      if (heavy(child) && child->IsShown()) {
        child->Hide();
        held->windows.push_back(child);
      }
    }
    if (held != page->GetClientObject()) page->SetClientObject(held);
    // A page put in front without the notebook's events (ChangeSelection)
    // shows its controls once it is drawn.
    page->Bind(wxEVT_PAINT, [page](wxPaintEvent& event) {
      event.Skip();
      if (page->GetClientObject())
        page->CallAfter([page] { showHeldBack(page); });
    });
  }
  // Before the page is put in front, so it is drawn whole the first time.
  notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, [notebook](
                                                   wxBookCtrlEvent& event) {
    event.Skip();
    const int chosen = event.GetSelection();
    if (chosen >= 0 && static_cast<size_t>(chosen) < notebook->GetPageCount())
      showHeldBack(notebook->GetPage(chosen));
  });
  notebook->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED,
                 [notebook](wxBookCtrlEvent& event) {
                   event.Skip();
                   if (wxWindow* page = notebook->GetCurrentPage())
                     showHeldBack(page);
                 });
}

void showHeldBack(wxWindow* page) {
  // Pages taken down with the window change the selection as they go.
  if (page == nullptr || page->IsBeingDeleted()) return;
  auto* held = dynamic_cast<HeldBack*>(page->GetClientObject());
  if (held == nullptr) return;
  for (wxWindow* window : held->windows) window->Show();
  page->SetClientObject(nullptr);
}
