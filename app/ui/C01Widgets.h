// The main window's controls and the state beside them, apart from the
// application object, so that code which reads the controls (the window
// tests, the keyboard's tab stops) does not depend on its commands.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <memory>
#include <string>
#include <vector>

#include "days_off.h"

class wxButton;
class wxColour;
class wxFrame;
class wxGrid;
class wxHtmlHelpController;
class wxMenu;
class wxMenuBar;
class wxNotebook;
class wxPanel;
class wxScrolledWindow;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;
class DatePanel;
class KeyboardNavigation;
class PlanFileCommands;
class ProgressChart;
class QRNS_PRINT;
class UserQuestions;

/// The plan table's usual column widths (Day, From Page, To Page): set when
/// the page is built, the least a refit leaves.
inline constexpr int kPlanColumnWidths[] = {300, 70, 70};

/// The main window's controls and the state beside them. C01App's own code
/// names them bare; window tests and benchmarks reach them through
/// C01App::testWidgets().
/// Window pointers are not owning: the window tree destroys them.
struct C01Widgets {
  C01Widgets(wxString& title, DaysOff& daysOff);
  ~C01Widgets();
  C01Widgets(const C01Widgets&) = delete;
  C01Widgets& operator=(const C01Widgets&) = delete;

  wxString& mstrTitle;       ///< the document's title
  wxString mstrStartFolder;  ///< working folder at start-up
  wxFrame* pFrame = nullptr;
  wxMenuBar* pMenuBar = nullptr;
  wxMenu* pMenuFile = nullptr;
  wxMenu* pMenuAction = nullptr;
  wxMenu* pMenuHelp = nullptr;
  wxMenu* pMenuPrint = nullptr;
  wxMenu* pMenuClear = nullptr;
  std::unique_ptr<wxHtmlHelpController> pHelp;
  std::unique_ptr<UserQuestions> pQuestions;  ///< made on first use
  std::unique_ptr<UserQuestions> pFileQuestions;
  std::unique_ptr<PlanFileCommands> pFiles;
  /// Tab stops, the page keys and the Alt keys of the menus.
  std::unique_ptr<KeyboardNavigation> pKeyboard;
  wxString mstrHelpTopic;
  wxNotebook* pNotebook = nullptr;
  wxPanel* pPanBook = nullptr;
  wxPanel* pPanStart = nullptr;
  wxPanel* pPanFinish = nullptr;
  wxPanel* pPanOff = nullptr;
  wxScrolledWindow* pPanPlan = nullptr;
  wxTextCtrl* pTextTitle = nullptr;
  wxSpinCtrl* pSpinFirst = nullptr;
  wxSpinCtrl* pSpinLast = nullptr;
  wxStaticText* pTextPlan = nullptr;   ///< the plan sentence
  wxStaticText* pTextInstr = nullptr;  ///< print, save or start anew
  /// A button "3 plans have reading today" on the book page, hidden when none
  /// have.
  wxButton* pButtonToday = nullptr;
  /// Plans opened this session, for Today's reading to list beside the
  /// books folder's; whole paths.
  std::vector<std::string> mvecOpenedPlans;
  wxStaticText* pTextStanding = nullptr;  ///< ahead or behind the plan
  wxStaticText* pTextToday = nullptr;  ///< today's pages, its row out of view
  ProgressChart* pChart = nullptr;     ///< beside the table
  wxGrid* pGridPlan = nullptr;
  DatePanel* pDateStart = nullptr;
  DatePanel* pDateFinish = nullptr;
  DatePanel* pDateOff[4] = {nullptr, nullptr, nullptr, nullptr};
  DaysOff& mvecDaysOff;          ///< the document's days-off list
  QRNS_PRINT* pPrint = nullptr;  ///< the latest report; see C01_OnPrint
  std::unique_ptr<wxColour> pColAccent;
  wxSize mszClient;
};
