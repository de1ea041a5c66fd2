/*
 * Shows what to read today and in the coming week across several plans, and lets the reader log or
 * open one of them. The dialog knows plans just through its Actions: read supplies an Agenda,
 * which fill puts into both lists, and log records a reading, after which the agenda is read anew.
 * mTodayRows ties the rows of the upper list to plans in mAgenda, so the two must change together.
 * The C01App methods at the end choose the plans, keep the main window's button up to date, supply
 * the actions and, after the dialog has closed, open the plan it names.
 */
#include "todays_reading.h"

#include <wx/button.h>
#include <wx/dataview.h>
#include <wx/html/helpctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>

#include "C01App.h"
#include "accessibility.h"
#include "dates.h"
#include "help.h"
#include "log.h"
#include "plan_commands.h"
#include "plan_file.h"
#include "plan_messages.h"

namespace {

constexpr int kGap = 10;
constexpr const char* kSeveralBooksHelpTopic = "QRNSBooks.htm";

// "pages 85-93, 9 pages", "page 6, 1 page", "day off".
wxString todayWords(const AgendaReading& reading) {
  // The day off is tested first, so that it isn't reported as a day that merely has no pages.
  // After both tests there is at least one page, and equal ends mean a single one: 6 to 6 gives
  // "page 6, 1 page".
  if (reading.dayOff) return "day off";
  if (reading.pages() == 0) return "no pages today";
  const wxString pages = wxString(pagesWord(reading.pages()));
  if (reading.fromPage == reading.toPage)
    return wxString::Format("page %d, ", reading.fromPage) + pages;
  return wxString::Format("pages %d-%d, ", reading.fromPage, reading.toPage) +
         pages;
}

wxString standingText(const AgendaPlan& plan) {
  // A log that cannot be read comes before the standing, since "nothing logged yet" would be wrong
  // for a reader whose entries are there but unreadable.
  if (!plan.logProblem.empty()) return "its reading log cannot be read";
  const std::string words = standingWords(plan.standing);
  return words.empty() ? wxString("nothing logged yet") : wxString(words);
}

// The plan's reading on the agenda's day, or null outside its span.
const AgendaReading* readingOn(const AgendaPlan& plan, int day) {
  // Days are counted from the agenda's first date: 0 is today, and the week list asks for 1
  // onwards.
  for (const AgendaReading& reading : plan.readings)
    if (reading.day == day) return &reading;
  return nullptr;
}

// "Sat 19": short enough for seven columns side by side.
wxString columnDate(const wxDateTime& date) {
  return englishWeekDayName(date.GetWeekDay(), true) +
         wxString::Format(" %d", date.GetDay());
}

}  // namespace

TodaysReadingDialog::TodaysReadingDialog(wxWindow* parent, Actions actions)
    : wxDialog(parent, wxID_ANY, "Today's reading", wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      mActions(std::move(actions)) {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  mHeading = new wxStaticText(this, wxID_ANY, "Reading for today");
  sizer->Add(mHeading, 0, wxLEFT | wxRIGHT | wxTOP, kGap);

  mToday =
      new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition,
                             wxSize(760, 160), wxDV_SINGLE | wxDV_ROW_LINES);
  mToday->SetName("today");
  // Each column as wide as its longest text, the list scrolling sideways
  // when they pass its width: a title or a problem is never cut.
  for (const char* heading : {"Book", "Today", "Where you stand"})
    mToday->AppendTextColumn(heading, wxDATAVIEW_CELL_INERT,
                             wxCOL_WIDTH_AUTOSIZE, wxALIGN_LEFT,
                             wxDATAVIEW_COL_RESIZABLE);
  a11y::setName(mToday, "Today's reading, book by book");
  sizer->Add(mToday, 1, wxALL | wxEXPAND, kGap);

  auto* row = new wxBoxSizer(wxHORIZONTAL);
  mTotal = new wxStaticText(this, wxID_ANY, wxEmptyString);
  mTotal->SetName("total");
  row->Add(mTotal, 1, wxALIGN_CENTER_VERTICAL);
  mLog = new wxButton(this, wxID_ANY, "&Log...");
  mLog->SetName("log");
  mLog->SetToolTip("Log my reading of the selected book");
  row->Add(mLog, 0, wxLEFT, kGap);
  mOpenButton = new wxButton(this, wxID_OPEN, "&Open");
  mOpenButton->SetName("open");
  mOpenButton->SetToolTip("Open the selected book's plan in the window");
  row->Add(mOpenButton, 0, wxLEFT, kGap);
  sizer->Add(row, 0, wxLEFT | wxRIGHT | wxEXPAND, kGap);

  mWeek = new wxDataViewListCtrl(this, wxID_ANY, wxDefaultPosition,
                                 wxSize(760, 160), wxDV_ROW_LINES);
  mWeek->SetName("week");
  sizer->Add(
      a11y::newLabelFor(this, "The next seven days, pages a day:", mWeek), 0,
      wxLEFT | wxRIGHT | wxTOP, kGap);
  a11y::setName(mWeek, "The next seven days, pages a day, book by book");
  sizer->Add(mWeek, 1, wxALL | wxEXPAND, kGap);
  mHeaviest = new wxStaticText(this, wxID_ANY, wxEmptyString);
  mHeaviest->SetName("heaviest");
  sizer->Add(mHeaviest, 0, wxLEFT | wxRIGHT, kGap);

  sizer->Add(CreateStdDialogButtonSizer(wxCLOSE | wxHELP), 0, wxALL | wxEXPAND,
             kGap);
  SetEscapeId(wxID_CLOSE);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_HELP); },
      wxID_HELP);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CLOSE); },
      wxID_CLOSE);
  mLog->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onLog(); });
  mOpenButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOpen(); });
  mToday->Bind(wxEVT_DATAVIEW_SELECTION_CHANGED,
               [this](wxDataViewEvent&) { enableButtons(); });
  // Enter or a double click on a book opens it.
  mToday->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED,
               [this](wxDataViewEvent&) { onOpen(); });
  endOnF1(*this);

  // fill writes to the lists, labels and buttons, so all of them must exist by now. Filling before
  // the sizer is fitted lets the dialog's size allow for the texts.
  fill();
  selectFirstReadable();
  SetSizerAndFit(sizer);
  CentreOnParent();
  mToday->SetFocus();
}

// Looks among today's rows only, so a plan without one gives false and the selection is left
// alone. A row whose plan has a problem can still be selected; enableButtons then greys both
// buttons.
bool TodaysReadingDialog::select(const std::string& path) {
  for (size_t row = 0; row < mTodayRows.size(); ++row) {
    if (mAgenda.plans[mTodayRows[row]].path != path) continue;
    mToday->SelectRow(static_cast<unsigned>(row));
    enableButtons();
    return true;
  }
  return false;
}

// When no row can be read nothing gets selected, and enableButtons leaves Log and Open grey.
void TodaysReadingDialog::selectFirstReadable() {
  for (size_t row = 0; row < mTodayRows.size(); ++row) {
    if (!mAgenda.plans[mTodayRows[row]].problem.empty()) continue;
    mToday->SelectRow(static_cast<unsigned>(row));
    break;
  }
  enableButtons();
}

void TodaysReadingDialog::fill() {
  // Replacing mAgenda ends the life of the plans that selected() pointed to, so no such pointer
  // may be used after this call. Emptying the list drops the selection too, and callers choose a
  // row again afterwards.
  mAgenda = mActions.read();
  mHeading->SetLabel("Reading for " + formatDate(mAgenda.first));
  fillToday();
  fillWeek();
  enableButtons();
}

void TodaysReadingDialog::fillToday() {
  mToday->DeleteAllItems();
  mTodayRows.clear();
  // Plans without a reading today get no row, so row and plan numbers drift apart. With three
  // plans of which the second starts on Thursday, mTodayRows is {0, 2}, and row 1 stands for plan
  // 2. AppendItem and push_back must therefore stay paired.
  for (size_t index = 0; index < mAgenda.plans.size(); ++index) {
    const AgendaPlan& plan = mAgenda.plans[index];
    wxVector<wxVariant> cells;
    // A plan that cannot be read still gets a row with the reason, so that it doesn't vanish
    // unnoticed. fillWeek leaves it out, having no days to show for it.
    if (!plan.problem.empty()) {
      cells.push_back(plan.title);
      cells.push_back("cannot be read: " + wxString(plan.problem));
      cells.push_back(wxString());
    } else if (const AgendaReading* reading = readingOn(plan, 0)) {
      cells.push_back(plan.title);
      cells.push_back(todayWords(*reading));
      cells.push_back(standingText(plan));
    } else {
      continue;  // starts later this week
    }
    mToday->AppendItem(cells);
    mTodayRows.push_back(index);
  }
  if (!mAgenda.totals.empty())
    mTotal->SetLabel(agendaTotalSentence("Today", mAgenda.totals[0]));
}

void TodaysReadingDialog::fillWeek() {
  mWeek->DeleteAllItems();
  // The columns go as well as the rows because their headings are dates taken from the agenda just
  // read.
  mWeek->ClearColumns();
  // Day 0 is today and belongs to the upper list, hence the one less. An agenda of 8 days leaves
  // days 1 to 7, and a shorter one gives fewer columns.
  const int days = std::min(kWeekDays, mAgenda.days - 1);
  mWeek->AppendTextColumn("Book", wxDATAVIEW_CELL_INERT, wxCOL_WIDTH_AUTOSIZE,
                          wxALIGN_LEFT, wxDATAVIEW_COL_RESIZABLE);
  // The heaviest day's total in bold: markup in the days' columns only,
  // where no title can bring its own.
  for (int day = 1; day <= days; ++day) {
    auto* renderer = new wxDataViewTextRenderer("string", wxDATAVIEW_CELL_INERT,
                                                wxALIGN_RIGHT);
    renderer->EnableMarkup();
    // Column 0 holds the title, so the day's number is also the number of its cell in each row.
    // The rows below push the title first and then one cell a day, empty ones included, to keep to
    // that.
    mWeek->AppendColumn(
        new wxDataViewColumn(columnDate(addDays(mAgenda.first, day)), renderer,
                             static_cast<unsigned>(day), wxCOL_WIDTH_AUTOSIZE,
                             wxALIGN_RIGHT),
        "string");
  }
  for (const AgendaPlan& plan : mAgenda.plans) {
    if (!plan.problem.empty()) continue;
    wxVector<wxVariant> cells;
    cells.push_back(plan.title);
    bool any = false;
    for (int day = 1; day <= days; ++day) {
      const AgendaReading* reading = readingOn(plan, day);
      // A day off counts as a reading here, so a plan with nothing but days off in the week still
      // has its row. A plan with no reading on any of these days has none.
      any = any || reading != nullptr;
      cells.push_back(!reading ? wxString()
                      : reading->dayOff
                          ? wxString("off")
                          : wxString::Format("%d", reading->pages()));
    }
    if (any) mWeek->AppendItem(cells);
  }
  int heaviest = 0;
  for (int day = 1; day <= days; ++day)
    if (mAgenda.totals[static_cast<size_t>(day)].pages >
        mAgenda.totals[static_cast<size_t>(heaviest)].pages)
      heaviest = day;
  wxVector<wxVariant> totals;
  totals.push_back(wxString("Total"));
  for (int day = 1; day <= days; ++day) {
    const wxString pages =
        wxString::Format("%d", mAgenda.totals[static_cast<size_t>(day)].pages);
    totals.push_back(day == heaviest ? "<b>" + pages + "</b>" : pages);
  }
  mWeek->AppendItem(totals);
  if (heaviest == 0) {
    mHeaviest->SetLabel("Nothing to read in the next seven days.");
  } else {
    const AgendaTotal& total = mAgenda.totals[static_cast<size_t>(heaviest)];
    mHeaviest->SetLabel(
        "The most: " +
        agendaTotalSentence(formatDate(addDays(mAgenda.first, heaviest)),
                            total) +
        ".");
  }
}

// Null when no row is selected. Otherwise it points into mAgenda and holds until the next fill.
const AgendaPlan* TodaysReadingDialog::selected() const {
  const int row = mToday->GetSelectedRow();
  if (row == wxNOT_FOUND || static_cast<size_t>(row) >= mTodayRows.size())
    return nullptr;
  return &mAgenda.plans[mTodayRows[static_cast<size_t>(row)]];
}

void TodaysReadingDialog::enableButtons() {
  const AgendaPlan* plan = selected();
  const bool readable = plan && plan->problem.empty();
  mLog->Enable(readable);
  mOpenButton->Enable(readable);
}

void TodaysReadingDialog::onLog() {
  const AgendaPlan* plan = selected();
  if (!plan || !plan->problem.empty()) return;
  // The path is copied because fill replaces the agenda that plan points into. It is also what
  // finds the book again, as its row number may have changed.
  const std::string path = plan->path;
  mActions.log(*plan);
  fill();
  // A plan read to its end leaves the list; the first one is then chosen.
  if (!select(path)) selectFirstReadable();
}

// A double click or Enter gets here without the Open button, so the check that greys the button is
// made again. The plan isn't opened here: its path is kept and the caller opens it once the dialog
// is gone.
void TodaysReadingDialog::onOpen() {
  const AgendaPlan* plan = selected();
  if (!plan || !plan->problem.empty()) return;
  mOpen = plan->path;
  if (IsModal()) EndModal(wxID_OPEN);
}

namespace {

namespace fs = std::filesystem;

// Both named: a plan not saved yet has no file to be.
bool sameFile(const std::string& a, const std::string& b) {
  return !a.empty() && !b.empty() && oneFile(a, b);
}

}  // namespace

std::vector<std::string> C01App::C01_todaysPlans() const {
  const std::string start(static_cast<const char*>(mstrStartFolder.fn_str()));
  const std::string books =
      (fs::path(start) / plan_messages::kBooksFolder).lexically_normal();
  std::vector<std::string> plans;
  // The overloads that take an error code don't throw. A missing books folder simply adds no
  // plans, and an opened plan that can't be looked up is passed over like a deleted one.
  std::error_code failure;
  std::string error;
  // A books folder that cannot be read lists no plans of its own.
  if (fs::is_directory(books, failure) &&
      !planFilesNamedBy(books, plans, error))
    plans.clear();
  for (const std::string& opened : mvecOpenedPlans) {
    // One since deleted or moved is no longer the reader's.
    if (!fs::exists(opened, failure)) continue;
    // A plan lying directly in the books folder was already gathered from there, so it isn't added
    // again. For the others the paths are compared as text, which works because C01_showOpened
    // stores them made absolute.
    const bool listed =
        sameFile(fs::path(opened).parent_path().string(), books);
    const bool twice = std::any_of(
        plans.begin(), plans.end(),
        [&opened](const std::string& path) { return path == opened; });
    if (!listed && !twice) plans.push_back(opened);
  }
  return plans;
}

void C01App::C01_showTodaysLine() {
  if (!pButtonToday) return;
  int reading = 0;
  {
    // A view across plans, not this plan's arithmetic: their day tables'
    // records would bury the window's own.
    const LogSilence quiet;
    // An agenda of one day holds today's readings alone, so the front one below is today's. A day
    // without pages doesn't count towards the number on the button.
    const Agenda agenda =
        makeAgenda(C01_todaysPlans(), today(), 1, OldLogs::kLeave);
    for (const AgendaPlan& plan : agenda.plans)
      if (!plan.readings.empty() && plan.readings.front().pages() > 0)
        ++reading;
  }
  if (reading == 0) {
    pButtonToday->Hide();
    return;
  }
  const wxString label =
      reading == 1 ? wxString("1 plan has reading today")
                   : wxString::Format("%d plans have reading today", reading);
  // The button is measured only when its text changes. InvalidateBestSize drops the size
  // remembered for the old text, and taking the larger of old and new means that the button grows
  // but doesn't shrink: 200 wide stays 200 when the new text needs 180.
  if (pButtonToday->GetLabel() != label) {
    pButtonToday->SetLabel(label);
    pButtonToday->InvalidateBestSize();
    const wxSize best = pButtonToday->GetBestSize();
    pButtonToday->SetSize(std::max(best.x, pButtonToday->GetSize().x),
                          std::max(best.y, pButtonToday->GetSize().y));
  }
  pButtonToday->Show();
}

void C01App::C01_OnTodaysReading(wxCommandEvent&) {
  logMessage(kAppTag, "C01_OnTodaysReading\n");
  // Taken once and shared by both actions, so a dialog left open past midnight goes on showing and
  // logging the same day.
  const wxDateTime now = today();
  TodaysReadingDialog::Actions actions;
  // Runs at every fill and gathers the plans afresh, so files added or removed while the dialog is
  // open are noticed after the next logging.
  actions.read = [this, now] {
    const LogSilence quiet;
    // Only looking: Log... and Open take an old log over, as the window's
    // own commands do.
    return makeAgenda(C01_todaysPlans(), now,
                      TodaysReadingDialog::kWeekDays + 1, OldLogs::kLeave);
  };
  actions.log = [this, now](const AgendaPlan& plan) {
    logMessage(kAppTag, "C01_OnTodaysReading log %s\n", plan.path.c_str());
    // The window's own plan: its own Log my reading, which shows the page.
    if (sameFile(plan.path, mDoc.path())) {
      // ProcessEvent returns when the command has finished, so the dialog's fill that follows
      // already reads the new entry.
      wxCommandEvent log(wxEVT_MENU, ID_LOG_READING);
      ProcessEvent(log);
      return;
    }
    // Another plan is logged through a document of its own, leaving the one in the window, with
    // any unsaved changes, as it is. The folders are set before load and the logging that follows
    // it.
    PlanDocument document(now);
    document.setFolder(mstrStartFolder.utf8_string());
    document.setOldLogFolders({plan_messages::kBooksFolder});
    std::string error;
    if (!document.load(plan.path, error)) {
      C01_questions().tell(
          plan_messages::cannotOpen(wxString(plan.path), wxString(error)),
          wxString(), UserQuestions::Tone::kWarning);
      return;
    }
    ProgressLog log;
    wxString problem;
    // The result isn't tested because problem carries it on to logReading. The log read here isn't
    // used further.
    readWindowLog(document, log, problem);
    long page = 0;
    if (PlanCommands(document, C01_questions()).logReading(now, problem, page))
      logMessage(kAppTag, "C01_OnTodaysReading log page %ld\n", page);
  };
  TodaysReadingDialog dialog(pFrame, std::move(actions));
  const int answer = dialog.ShowModal();
  // Done whatever the answer, since a reading may have been logged before the dialog was closed.
  C01_showTodaysLine();
  if (answer == wxID_HELP) pHelp->Display(kSeveralBooksHelpTopic);
  const std::string& path = dialog.toOpen();
  if (path.empty()) return;
  logMessage(kAppTag, "C01_OnTodaysReading open %s\n", path.c_str());
  // The window's own plan is only brought to the front, not loaded again. Any other goes through
  // C01_openFile, which also adds it to the opened plans listed here next time.
  if (sameFile(path, mDoc.path()))
    C01_selectPage(PAGE_PLAN);
  else
    C01_openFile(wxString(path));
}
