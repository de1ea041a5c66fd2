#include "C01App.h"

#include <sys/stat.h>
#include <wx/bmpbndl.h>
#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_zip.h>
#include <wx/html/helpctrl.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/imaglist.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/spinctrl.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <memory>

#include "DatePanel.h"
#include "config_check.h"
#include "dates.h"
#include "keyboard_navigation.h"
#include "log.h"
#include "plan_commands.h"
#include "plan_file.h"
#include "plan_file_commands.h"
#include "plan_limits.h"
#include "plan_messages.h"
#include "program_icon_svg.h"

namespace {

const char* const kTabPictures[] = {
    "../Data/icons/Book.bmp",   "../Data/icons/Start.bmp",
    "../Data/icons/Finish.bmp", "../Data/icons/Off.bmp",
    "../Data/icons/Plan.bmp",
};

// Shown maximised before it was ever shown at its own size, the frame is
// restored by this toolkit to a sliver at the corner: it takes the window
// manager's decorations for the whole start size. The first restore gets the
// start size back, centred on the screen; later ones are the window
// manager's.
void restoreToStartSize(wxFrame* frame, const wxSize& size) {
  enum class Seen { Nothing, Maximised, Restored };
  auto seen = std::make_shared<Seen>(Seen::Nothing);
  frame->Bind(wxEVT_SIZE, [frame, size, seen](wxSizeEvent& event) {
    event.Skip();
    if (*seen == Seen::Restored || frame->IsIconized()) return;
    if (frame->IsMaximized()) {
      *seen = Seen::Maximised;
    } else if (*seen == Seen::Maximised) {
      *seen = Seen::Restored;
      frame->SetSize(size);
      frame->CentreOnScreen(wxBOTH);
    }
  });
}

// The book of the program's icon, in the sizes window managers and task
// bars ask for.
wxIconBundle programIcons() {
  const wxBitmapBundle drawn =
      wxBitmapBundle::FromSVG(kProgramIconSvg, wxSize(128, 128));
  wxIconBundle icons;
  for (int size : {16, 24, 32, 48, 64, 128}) {
    wxIcon icon;
    icon.CopyFromBitmap(drawn.GetBitmap(wxSize(size, size)));
    icons.AddIcon(icon);
  }
  return icons;
}

// Before the toolkit reads its configuration file: when something in it
// would raise an assertion, stall or show a message, it is written back
// without that, with a trace line for each thing left out.
void checkConfigurationFile(const wxString& name) {
  const std::string path = name.utf8_string();
  std::string bytes, error;
  struct stat info {};
  // A file larger than a plan is no settings file of ours: left to the
  // toolkit's own reading, which copes with size.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<size_t>(info.st_size) > kMaxPlanFileBytes ||
      !readPlanBytes(path, bytes, error))
    return;
  std::vector<std::string> problems;
  const std::string cleaned = cleanConfiguration(bytes, problems);
  if (problems.empty()) return;
  for (const std::string& problem : problems)
    logMessage(kAppTag, "config %s: %s\n", path.c_str(), problem.c_str());
  if (!writeFileAtomically(path, cleaned, error))
    logMessage(kAppTag, "config %s: not rewritten: %s\n", path.c_str(),
               error.c_str());
}

// The toolkit's settings (page setup, the help window) in the desktop's
// settings folder, $XDG_CONFIG_HOME/velisto/. Earlier versions kept them in
// ~/.velisto: that file is moved there once.
void useSettingsFolder() {
  wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
  wxString base;
  // A relative XDG_CONFIG_HOME is to be ignored.
  if (!wxGetEnv("XDG_CONFIG_HOME", &base) || !wxIsAbsolutePath(base))
    base = wxGetHomeDir() + "/.config";
  const wxString folder = base + "/velisto";
  const wxString file = folder + "/velisto.conf";
  const wxString old = wxGetHomeDir() + "/.velisto";
  {
    // Without the folder the settings are not kept; the program goes on.
    wxLogNull quiet;
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    if (!wxFileExists(file) && wxFileExists(old)) wxRenameFile(old, file);
  }
  checkConfigurationFile(file);
  wxConfigBase::Set(new wxFileConfig("velisto", "Quorrin", file, wxEmptyString,
                                     wxCONFIG_USE_LOCAL_FILE));
}

// Under a window manager the toolkit shows the frame at a placeholder size
// of a pixel or two before the manager gives it its own, and would lay the
// notebook out to that: GTK warns of every control with no room. The
// notebook waits for a real size.
void ignorePlaceholderSizes(wxFrame* frame) {
  constexpr int kLeast = 10;
  frame->Bind(wxEVT_SIZE, [frame](wxSizeEvent& event) {
    const wxSize client = frame->GetClientSize();
    event.Skip(client.x >= kLeast && client.y >= kLeast);
  });
}

// In a build with the leak checker: the toolkit, loaded with the window
// library, tears its own lists down before the check that exit runs, which
// would then see what they held as lost; check while they still hold it.
void checkLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
}

}  // namespace

wxBEGIN_EVENT_TABLE(C01App, wxApp)
  EVT_MENU(ID_EXIT, C01App::C01_OnExit)
  EVT_MENU(ID_HELP, C01App::C01_OnHelp)
  EVT_MENU(ID_ABOUT, C01App::C01_OnAbout)
  EVT_MENU(ID_NEW, C01App::C01_OnNew)
  EVT_MENU(ID_OPEN, C01App::C01_OnOpen)
  EVT_MENU(ID_SAVE, C01App::C01_OnSaveBook)
  EVT_MENU(ID_SAVE_AS, C01App::C01_OnSaveAs)
  EVT_MENU(ID_TODAYS_READING, C01App::C01_OnTodaysReading)
  EVT_MENU(ID_PRINT, C01App::C01_OnPrint)
  EVT_MENU(ID_PREVIEW, C01App::C01_OnPrint)
  EVT_MENU(ID_PAGE_BOOK, C01App::C01_OnSelectPage)
  EVT_MENU(ID_PAGE_START, C01App::C01_OnSelectPage)
  EVT_MENU(ID_PAGE_FINISH, C01App::C01_OnSelectPage)
  EVT_MENU(ID_PAGE_OFF, C01App::C01_OnSelectPage)
  EVT_MENU(ID_PAGE_PLAN, C01App::C01_OnSelectPage)
  EVT_NOTEBOOK_PAGE_CHANGING(ID_NOTEBOOK, C01App::C01_OnPageChanging)
  EVT_NOTEBOOK_PAGE_CHANGED(ID_NOTEBOOK, C01App::C01_OnPageChanged)
  EVT_TEXT(ID_TITLE, C01App::C01_OnTitleChanged)
  EVT_BUTTON(ID_PAGE_BOOK, C01App::C01_OnSelectPage)
  EVT_BUTTON(ID_PAGE_START, C01App::C01_OnSelectPage)
  EVT_BUTTON(ID_PAGE_FINISH, C01App::C01_OnSelectPage)
  EVT_BUTTON(ID_PAGE_OFF, C01App::C01_OnSelectPage)
  EVT_BUTTON(ID_PAGE_PLAN, C01App::C01_OnSelectPage)
wxEND_EVENT_TABLE()

C01Widgets::C01Widgets(wxString& title, DaysOff& daysOff)
    : mstrTitle(title), mvecDaysOff(daysOff) {}
C01Widgets::~C01Widgets() = default;

C01App::C01App()
    : C01DocumentHolder(today()),
      C01Widgets(mDoc.planToEdit().title, mDoc.planToEdit().daysOff) {
  // Before the pages: adding them to the notebook gives the first one the
  // keyboard.
  pKeyboard = std::make_unique<KeyboardNavigation>(
      widgets(), [this](int page) { C01_selectPage(page); });
}
C01App::~C01App() = default;

bool C01App::OnInit() {
  SetVendorName("Quorrin");
  logReset();
  // Whether the plan on the pages is one whose commands have their trace cut
  // early; the pages are not there before start-up builds them. Written in
  // here, where the controls can be reached.
  logSetLargePlanTest([] {
    const C01App& app = wxGetApp();
    const PlanInput& plan = app.mDoc.plan();
    return app.pDateStart && app.pDateFinish &&
           largePlanForTrace(plan.start, plan.finish, plan.daysOff);
  });
  const LogCommand startUp;
  logMessage(kAppTag, "--------------------------------------------\n");
  useSettingsFolder();

  mstrStartFolder = wxGetCwd();
  // A file dialog may move the working folder; the reading log is named
  // from here.
  mDoc.setFolder(mstrStartFolder.utf8_string());
  // Logs named after the title were kept in the books folder, wherever the
  // plan was.
  mDoc.setOldLogFolders({plan_messages::kBooksFolder});
  pColAccent = std::make_unique<wxColour>(250, 150, 75);

  wxInitAllImageHandlers();
  wxFileSystem::AddHandler(new wxZipFSHandler);

  pFrame = new wxFrame(nullptr, wxID_ANY, "QRNS01", wxPoint(1, 1),
                       wxSize(800, 600), wxDEFAULT_FRAME_STYLE, "frame");
  pFrame->SetIcons(programIcons());
  pFrame->Maximize(true);
  pFrame->Centre(wxBOTH);
  // Bound first, so that it runs after the restore: the toolkit calls the
  // handlers bound last first.
  ignorePlaceholderSizes(pFrame);
  restoreToStartSize(pFrame, wxSize(800, 600));
  pFrame->Bind(wxEVT_CLOSE_WINDOW, &C01App::C01_OnClose, this);

  logMessage(kAppTag, "menu & status\n");
  pFrame->CreateStatusBar(2, wxSTB_DEFAULT_STYLE, 0, "status_line");
  C01_buildMenus();

  logMessage(kAppTag, "title\n");
  pFrame->SetTitle("Quorrin    Velisto");

  mszClient = pFrame->GetClientSize();
  logMessage(kAppTag, "OnInit %i %i\n", mszClient.GetWidth(),
             mszClient.GetHeight());

  pNotebook = new wxNotebook(pFrame, ID_NOTEBOOK, wxDefaultPosition, mszClient,
                             wxNB_RIGHT, "notebook");
  auto* images = new wxImageList(107, 65, false, 5);
  for (const char* path : kTabPictures) C01_loadTabPicture(path, images);
  pNotebook->AssignImageList(images);

  C01_setUpHelp();

  mszClient = pNotebook->GetClientSize();
  logMessage(kAppTag, "OnInit %i %i\n", mszClient.GetWidth(),
             mszClient.GetHeight());

  C01_buildPages();

  // The controls show the plan there is before the first New, so that it
  // finds nothing to save.
  C01_showDocument();
  wxCommandEvent none;
  C01_OnNew(none);

  pFrame->Show(true);
  logMessage(kAppTag, "OnInit 99\n");
  SetTopWindow(pFrame);
  // "velisto PLAN.qrp", as a file manager starts it: opened as File > Open
  // would, once the window is up to carry a message about a bad file.
  if (argc == 2 && !argv[1].StartsWith("-")) {
    // Started by the installed launcher, a relative name is meant from the
    // folder the user started it in, not the working folder it moved to.
    wxString caller;
    if (!wxGetEnv("VELISTO_CALLER_DIR", &caller) || !caller.StartsWith("/"))
      caller.clear();
    const wxString path = wxFileName(argv[1]).GetAbsolutePath(caller);
    CallAfter([this, path] {
      // Called without a handler of the toolkit's around it.
      const LogCommand open;
      logMessage(kAppTag, "OnInit open\n");
      C01_openFile(path);
    });
  }
  return true;
}

void C01App::C01_loadTabPicture(const wxString& path, wxImageList* images) {
  logMessage(kAppTag, "bmp %s\n", static_cast<const char*>(path.utf8_str()));
  wxImage image;
  {
    // A missing picture is reported once below, in our own words.
    wxLogNull quiet;
    image.LoadFile(path, wxBITMAP_TYPE_ANY);
  }
  if (image.IsOk()) {
    wxBitmap bitmap(image, -1);
    if (bitmap.IsOk() && images->Add(bitmap) != -1) return;
  }
  logMessage(kAppTag, "bmp load error\n");
  wxLogWarning("Couldn't load the image '%s' for the notebook page.", path);
}

int C01App::OnExit() {
  const LogCommand exit;
  logMessage(kAppTag, "OnExit\n");
  pColAccent.reset();
  logMessage(kAppTag, "OnExit 99\n");
  logSetLargePlanTest(nullptr);
  return 0;
}

void C01App::CallEventHandler(wxEvtHandler* handler, wxEventFunctor& functor,
                              wxEvent& event) const {
  const LogCommand command;
  wxApp::CallEventHandler(handler, functor, event);
}

void C01App::C01_OnExit(wxCommandEvent&) {
  if (!C01_askToSave()) return;
  // std::exit skips the toolkit's clean-up, which would write its settings:
  // the help window keeps its place and size when it closes, and the
  // settings reach their file on Flush.
  if (pHelp && pHelp->GetFrame()) pHelp->GetFrame()->Close(true);
  if (wxConfigBase* config = wxConfigBase::Get(false)) config->Flush();
  OnExit();
  // Forced: a close that cannot be refused asks nothing again.
  pFrame->Close(true);
  checkLeaksNow();
  std::exit(0);
}

void C01App::C01_OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && !C01_askToSave()) {
    event.Veto();
    return;
  }
  event.Skip();
}

void C01App::C01_OnSelectPage(wxCommandEvent& event) {
  C01_selectPage(event.GetId() - ID_PAGE_BOOK);
}

void C01App::C01_OnTitleChanged(wxCommandEvent&) {
  // The title alone: the other fields may be on their way to showing the
  // document.
  if (!pTextTitle) return;
  mstrTitle = pTextTitle->GetValue();
  mDoc.setDefaultPath(C01_defaultPath(mstrTitle));
}
