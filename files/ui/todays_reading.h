// Today's reading: every plan's pages for today with where its reader
// stands, a Log... and an Open for each, the day's total, and the week to
// come book by book with each day's total, so a heavy day shows ahead.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>

#include "agenda.h"

class wxButton;
class wxDataViewEvent;
class wxDataViewListCtrl;
class wxStaticText;

class TodaysReadingDialog : public wxDialog {
 public:
  /// The days after today the week's table shows.
  static constexpr int kWeekDays = 7;

  struct Actions {
    /// The agenda from today on, kWeekDays + 1 dates.
    std::function<Agenda()> read;
    /// Log my reading for the plan; the dialog reads the agenda again after.
    std::function<void(const AgendaPlan&)> log;
  };
  /// Help ends it with wxID_HELP, Open with wxID_OPEN (toOpen() says which
  /// plan), Close and Escape with wxID_CLOSE.
  TodaysReadingDialog(wxWindow* parent, Actions actions);

  /// The plan file Open was asked for; empty when it was not.
  const std::string& toOpen() const { return mOpen; }

  /// Selects the plan listed for today with this file, as a click on its
  /// row would; false when it is not listed.
  bool select(const std::string& path);

 private:
  /// Reads the agenda and shows it, the plan selected before kept selected.
  void fill();
  void fillToday();
  void fillWeek();
  /// Log... and Open act on the plan selected; a plan that cannot be read
  /// has neither.
  void enableButtons();
  /// Selects the first plan that can be read, if any.
  void selectFirstReadable();
  /// The plan of the selected row of today's list, or null.
  const AgendaPlan* selected() const;
  void onLog();
  void onOpen();

  Actions mActions;
  Agenda mAgenda;
  /// Today's rows, by their index in mAgenda.plans.
  std::vector<size_t> mTodayRows;
  std::string mOpen;
  wxStaticText* mHeading = nullptr;
  wxDataViewListCtrl* mToday = nullptr;
  wxStaticText* mTotal = nullptr;
  wxButton* mLog = nullptr;
  wxButton* mOpenButton = nullptr;
  wxDataViewListCtrl* mWeek = nullptr;
  wxStaticText* mHeaviest = nullptr;
};
