// The application object: owns the main window, its notebook and the plan
// document its controls show, and handles the window's commands: the
// exports, Page Setup and the keys that move through the pages by classes
// of their own (ExportCommands, PrintCommands, KeyboardNavigation). Its
// methods live with the subsystem they belong to (app/, plan/, files/,
// print/); this header is the one place they are declared.
#pragma once

#include <wx/app.h>
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "C01Widgets.h"
#include "command_ids.h"
#include "plan_document.h"

class wxBookCtrlEvent;
class wxCloseEvent;
class wxCommandEvent;
class wxImageList;
class DatePanel;
class PlanFileCommands;
class UserQuestions;

/// Module tag of the application object's trace records.
inline constexpr const char* kAppTag = "QRNS0101";
/// The plan's reading log as the window's pages and commands use it: read
/// afresh from the document each time, a log kept by the old rules taken
/// over first (trace records say so); false, with problem naming the file,
/// when it cannot be read. Defined in plan/ui/progress_commands.cpp.
bool readWindowLog(PlanDocument& document, ProgressLog& log, wxString& problem);

class C01App;
/// Re-plan from today, Days off every week, Finish from a pace and Log my
/// reading: the Action menu's items on app run PlanCommands over its
/// document, then show the plan. Defined in plan/ui/on_track_commands.cpp.
void bindTrackMenu(C01App& app, C01Widgets& ui);

/// Holds the plan document ahead of C01Widgets, whose title and days-off
/// list refer into it: a base is made before the members of its class.
struct C01DocumentHolder {
  explicit C01DocumentHolder(const wxDateTime& today) : mDoc(today) {}
  /// The plan: title, pages, dates, days off, its file and whether it has
  /// changes to save. The only copy; the controls show it.
  PlanDocument mDoc;
};

class C01App : public wxApp, private C01DocumentHolder, private C01Widgets {
 public:
  C01App();
  ~C01App() override;

  // Start-up, exit, page commands, the title copy: app/ui/C01App.cpp.
  bool OnInit() override;
  int OnExit() override;
  /// Every handler the toolkit calls runs as one command of the trace, the
  /// handlers it sets off nested within it.
  void CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                        wxEvent& event) const override;
  void C01_OnExit(wxCommandEvent& event);
  /// The close box: asks about unsaved changes first, and stays open on
  /// Cancel when the close may be refused.
  void C01_OnClose(wxCloseEvent& event);
  void C01_OnSelectPage(wxCommandEvent& event);
  void C01_OnTitleChanged(wxCommandEvent& event);
  void C01_loadTabPicture(const wxString& path, wxImageList* images);

  // Help and About: app/ui/help.cpp.
  void C01_OnHelp(wxCommandEvent& event);
  void C01_OnAbout(wxCommandEvent& event);
  void C01_setUpHelp();

  // Page changes and their checks: app/ui/navigation.cpp.
  void C01_OnPageChanging(wxBookCtrlEvent& event);
  void C01_OnPageChanged(wxBookCtrlEvent& event);
  /// Asks the notebook for a page as a tab click would: the page being left
  /// may refuse, and the page arrived at is brought up to date.
  void C01_selectPage(int page);

  // Menus: app/ui/menus.cpp. Pages and their controls: app/ui/pages.cpp.
  void C01_buildMenus();
  /// Print, Preview and the exports, in every menu that carries them.
  void C01_enablePrinting(bool enable);
  void C01_buildPages();
  /// Puts a title read from a file in the title field whole: typing stops
  /// at what Save can name, a file's title may be longer.
  void C01_setTitle(const wxString& title);
  /// Shows the plan document in the title, page and date controls; the
  /// days-off calendars and the plan page are drawn from it on arrival.
  void C01_showDocument();
  /// The plan document: the controls have sent it every edit as it was
  /// made, and it knows where Save would write a plan with no file yet.
  PlanDocument& C01_document();

  // Date panels, their checks and the days-off toggle: plan/ui/date_pages.cpp.
  void C01_getDate(DatePanel* panel);
  void C01_setStartPanel();
  void C01_setFinishPanel();
  void C01_setDaysOffPanel();
  void C01_markCalendar(DatePanel* panel, int from, int to);

  // The days-off test and count, and the plan page: plan/ui/plan_page.cpp.
  int32_t C01_dayOff(const wxDateTime& date);
  int32_t C01_countDaysOff();
  void C01_setPlan();
  /// The plan as the document holds it.
  PlanInput C01_planInput();
  /// The ahead-or-behind line at top of the page and the chart's plan and
  /// log; the height it takes, 0 when nothing is logged.
  int C01_placeStanding(const PlanInput& plan, int top);
  /// The chart in the room right of the table, hidden when too small.
  void C01_placeChart();

  // The page shown after a command, the command classes' questions and the
  // file commands: plan/ui/on_track_commands.cpp. The Action menu's
  // re-plan, weekly days off, pace and Log my reading are bound there too
  // (bindTrackMenu).
  /// After a command changed the plan: the page shown follows it.
  void C01_refreshPage();
  /// The questions the plan's commands ask, as the window's dialogs.
  UserQuestions& C01_questions();
  /// New, Open, Save and Save As over the document, asking with the
  /// window's dialogs; made on first use, after the start folder is known.
  PlanFileCommands& C01_files();

  // New, Open, Save, Save As: files/ui/file_commands.cpp.
  void C01_OnNew(wxCommandEvent& event);
  void C01_OnOpen(wxCommandEvent& event);
  /// Open's reading of a chosen file: checked whole, then shown on the
  /// book page, or refused with a message and the plan left as it was.
  void C01_openFile(const wxString& path);
  /// After Open: the plan opened shown on the book page.
  void C01_showOpened();
  void C01_OnSaveBook(wxCommandEvent& event);
  void C01_OnSaveAs(wxCommandEvent& event);
  /// The file Save would write for title, for a plan not opened or saved
  /// yet; empty when title cannot name one.
  std::string C01_defaultPath(const wxString& title) const;
  /// Writes the plan to path and says how it went; true when written.
  bool C01_OnSave(const wxString& path);
  /// Save's work: true when the plan was written to its title's file.
  bool C01_saveBook();
  /// Before New, Open, Exit or the close box discard the plan: when it
  /// differs from what was last opened, saved or made new, asks "Save
  /// changes to <title>?". False when the user cancels, or asks to save and
  /// the plan is not written; the plan is then to be kept.
  bool C01_askToSave();

  // Today's reading across every plan: files/ui/todays_reading.cpp.
  void C01_OnTodaysReading(wxCommandEvent& event);
  /// The plans Today's reading lists: the books folder's, then those opened
  /// this session from elsewhere; whole paths.
  std::vector<std::string> C01_todaysPlans() const;
  /// The book page's line saying how many plans have reading today.
  void C01_showTodaysLine();

  // Print and Preview: print/ui/print_command.cpp, over PrintCommands.
  void C01_OnPrint(wxCommandEvent& event);

  /// The window's controls and state, for window tests and benchmarks to
  /// drive and read the window; the program itself never asks for them.
  C01Widgets& testWidgets() { return *this; }

 private:
  /// The controls, for helpers of the window's own code that need them.
  C01Widgets& widgets() { return *this; }

  wxDECLARE_EVENT_TABLE();
};

wxDECLARE_APP(C01App);
