#include <wx/frame.h>
#include <wx/menu.h>

#include <span>

#include "C01App.h"
#include "export_kinds.h"
#include "log.h"

namespace {

struct MenuItem {
  const char* label;  // nullptr: a separator
  const char* help;
  int id;
};

const MenuItem kFileItems[] = {
    {"&New\tAlt-N", "Clear all fields", ID_NEW},
    {"&Open\tAlt-O", "Load a book plan", ID_OPEN},
    {nullptr, nullptr, 0},
    {"&Save\tAlt-S", "Save this book plan", ID_SAVE},
    {"Save &As\tAlt-A", "Save this book planwith a new name", ID_SAVE_AS},
    {nullptr, nullptr, 0},
    {"&Print\tAlt-P", "Print My Plan", ID_PRINT},
    {"P&review\tAlt-R", "Print My Plan", ID_PREVIEW},
    {"Page Set&up...", "Choose the paper and its orientation", ID_PAGE_SETUP},
};
// After the export kinds.
const MenuItem kFileEnd[] = {
    {nullptr, nullptr, 0},
    {"E&xit\tAlt-X", "Quit this program", ID_EXIT},
};
const MenuItem kActionItems[] = {
    {"&Book", "title & page numbers", ID_PAGE_BOOK},
    {"&Start", "start date", ID_PAGE_START},
    {"&Finish", "finish date", ID_PAGE_FINISH},
    {"&Days off", "Days you will not read", ID_PAGE_OFF},
    {"&Plan", "Plan", ID_PAGE_PLAN},
    {nullptr, nullptr, 0},
    {"&Re-plan from today...",
     "Spread the rest of the book again from the page you read today",
     ID_REPLAN},
    {"Days off every &week...", "Take the same weekdays off in every week",
     ID_WEEKLY_OFF},
    {"Finish from a &pace...",
     "Set the finish date from the pages you read a day", ID_PACE},
    {"&Log my reading...", "Note the page you have read up to today",
     ID_LOG_READING},
};
// wx cannot read the shortcut "-F1" and would drop it silently; "F1" shows
// the same key beside the item and makes it work.
const MenuItem kHelpItems[] = {
    {"&Help\tF1", "Help for this program", ID_HELP},
    {nullptr, nullptr, 0},
    {"&About", "About this program", ID_ABOUT},
};
const MenuItem kPrintItems[] = {
    {"&Print\tAlt-P", "Print My Plan", ID_PRINT},
    {"P&review\tAlt-R", "Print My Plan", ID_PREVIEW},
};
const MenuItem kClearItems[] = {
    {"&New\tAlt-N", "Clear all fields", ID_NEW},
};

wxMenu* addItems(wxMenu* menu, std::span<const MenuItem> items) {
  for (const MenuItem& item : items) {
    if (item.label)
      menu->Append(item.id, item.label, item.help, wxITEM_NORMAL);
    else
      menu->AppendSeparator();
  }
  return menu;
}

wxMenu* makeMenu(std::span<const MenuItem> items) {
  return addItems(new wxMenu, items);
}

wxMenu* makeFileMenu() {
  wxMenu* menu = makeMenu(kFileItems);
  for (const ExportKind& kind : kExportKinds)
    menu->Append(kind.menuId, kind.menuLabel, kind.menuHelp, wxITEM_NORMAL);
  return addItems(menu, kFileEnd);
}

}  // namespace

void C01App::C01_buildMenus() {
  pMenuFile = makeFileMenu();
  pMenuAction = makeMenu(kActionItems);
  pMenuHelp = makeMenu(kHelpItems);
  pMenuPrint = makeMenu(kPrintItems);
  pMenuClear = makeMenu(kClearItems);

  pMenuBar = new wxMenuBar(wxMB_DOCKABLE);
  pMenuBar->Append(pMenuFile, "&File");
  pMenuBar->Append(pMenuAction, "&Action");
  pMenuBar->Append(pMenuHelp, "&Help");
  pMenuBar->Append(pMenuPrint, "&Print");
  pMenuBar->Append(pMenuClear, "&Clear");
  pFrame->SetMenuBar(pMenuBar);
  C01_enablePrinting(false);

  // GTK lets the menu titles' mnemonics (Alt+A opens "&Action", Alt+P opens
  // "&Print") win over the items' own Alt+A and Alt+P. The key reaches the
  // frame before the menu bar sees it, so run the items from here; the two
  // menus stay reachable by mouse and F10.
  pFrame->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    int id = 0;
    if (event.GetModifiers() == wxMOD_ALT && event.GetKeyCode() == 'A')
      id = ID_SAVE_AS;
    else if (event.GetModifiers() == wxMOD_ALT && event.GetKeyCode() == 'P')
      id = ID_PRINT;
    if (id == 0) {
      event.Skip();
      return;
    }
    // A disabled item does nothing, as its menu would.
    if (pMenuFile->IsEnabled(id)) pFrame->ProcessCommand(id);
  });
}

void C01App::C01_enablePrinting(bool enable) {
  // wxMenuBar::Enable would reach only the first item with the id.
  for (wxMenu* menu : {pMenuFile, pMenuPrint}) {
    menu->Enable(ID_PRINT, enable);
    menu->Enable(ID_PREVIEW, enable);
  }
  for (const ExportKind& kind : kExportKinds)
    pMenuFile->Enable(kind.menuId, enable);
}
