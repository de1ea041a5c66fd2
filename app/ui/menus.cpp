#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/menu.h>

#include <span>
#include <string_view>

#include "C01App.h"
#include "export_kinds.h"
#include "export_menu.h"
#include "keyboard_navigation.h"
#include "print_commands.h"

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
    {"Finish from a pa&ce...",
     "Set the finish date from the pages you read a day", ID_PACE},
    {"&Log my reading...", "Note the page you have read up to today",
     ID_LOG_READING},
    {"C&hapters...", "End each day at the end of a chapter", ID_CHAPTERS},
    {"Start &after another plan...",
     "Start this plan on the reading day after another plan's finish",
     ID_START_AFTER},
    {nullptr, nullptr, 0},
    {"&Today's reading...\tCtrl+T",
     "What every plan has you read today and in the week to come",
     ID_TODAYS_READING},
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

// The keys a desktop program is expected to have, beside the Alt keys the
// labels show.
struct DesktopKey {
  int flags;
  int key;
  int id;
};
const DesktopKey kDesktopKeys[] = {
    {wxACCEL_CTRL, 'N', ID_NEW},
    {wxACCEL_CTRL, 'O', ID_OPEN},
    {wxACCEL_CTRL, 'S', ID_SAVE},
    {wxACCEL_CTRL | wxACCEL_SHIFT, 'S', ID_SAVE_AS},
    {wxACCEL_CTRL, 'P', ID_PRINT},
    {wxACCEL_CTRL, 'Q', ID_EXIT},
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

// The File menu's export items, by the kinds' command-line options.
struct ExportItem {
  const char* flag;
  int id;
};

const ExportItem kExportItems[] = {{"--export-pdf", ID_EXPORT_PDF},
                                   {"--export-ics", ID_EXPORT_ICS},
                                   {"--export-csv", ID_EXPORT_CSV}};

wxMenu* makeFileMenu() {
  wxMenu* menu = makeMenu(kFileItems);
  for (const ExportKind& kind : kExportKinds)
    if (const int id = exportMenuId(kind))
      menu->Append(id, kind.menuLabel, kind.menuHelp, wxITEM_NORMAL);
  return addItems(menu, kFileEnd);
}

}  // namespace

int exportMenuId(const ExportKind& kind) {
  if (kind.menuLabel == nullptr) return 0;
  for (const ExportItem& item : kExportItems)
    if (std::string_view(kind.flag) == item.flag) return item.id;
  return 0;
}

const ExportKind* exportKindOfMenu(int id) {
  for (const ExportItem& item : kExportItems)
    if (item.id == id) return exportKindOfFlag(item.flag);
  return nullptr;
}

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

  // Kept by GTK with the item's own key: they work whatever has the
  // keyboard, and not while the item is disabled.
  for (const DesktopKey& key : kDesktopKeys)
    pMenuFile->FindItem(key.id)->AddExtraAccel(
        wxAcceleratorEntry(key.flags, key.key, key.id));

  // GTK lets the menu titles' mnemonics (Alt+A opens "&Action", Alt+P opens
  // "&Print") win over the items' own Alt+A and Alt+P, and with nothing
  // focused in the window (after a dialog or the preview) no handler of the
  // toolkit's sees the key at all. The window's "event" signal comes before
  // both, whatever has the keyboard; the two menus stay reachable by mouse
  // and F10.
  g_signal_connect(
      pFrame->GetHandle(), "event",
      G_CALLBACK(+[](GtkWidget*, GdkEvent* event, gpointer data) {
        return static_cast<const KeyboardNavigation*>(data)->menuKey(event)
                   ? TRUE
                   : FALSE;
      }),
      pKeyboard.get());

  // Commands of their own classes, bound here rather than in the event
  // table: the exports (files/ui/export_commands.cpp) and Page Setup.
  bindExportMenu(*this, widgets());
  bindTrackMenu(*this, widgets());
  Bind(
      wxEVT_MENU,
      [this](wxCommandEvent&) {
        PrintCommands(pFrame, pPrint).pageSetup(kAppTag);
      },
      ID_PAGE_SETUP);
}

void C01App::C01_enablePrinting(bool enable) {
  // wxMenuBar::Enable would reach only the first item with the id.
  for (wxMenu* menu : {pMenuFile, pMenuPrint}) {
    menu->Enable(ID_PRINT, enable);
    menu->Enable(ID_PREVIEW, enable);
  }
  for (const ExportKind& kind : kExportKinds)
    if (const int id = exportMenuId(kind)) pMenuFile->Enable(id, enable);
}
