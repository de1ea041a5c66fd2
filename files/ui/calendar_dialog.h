// Export Calendar's dialog: each reading day all day or at a time of day,
// a reminder, and whether the file is kept up to date after every change.
#pragma once

#include <wx/dialog.h>

#include "plan_commands.h"

class wxCheckBox;
class wxRadioButton;
class wxSpinCtrl;
class wxTextCtrl;

class CalendarDialog : public wxDialog {
 public:
  /// Shows options; Help ends it with wxID_HELP.
  CalendarDialog(wxWindow* parent, const CalendarOptions& options);

  /// The options as chosen, the kept file left as it was given.
  UserQuestions::CalendarChoice choice() const;

 private:
  /// The fields of the choices not taken are greyed.
  void enableFields();
  /// OK: the times typed must be times of day.
  void onOk(wxCommandEvent& event);

  CalendarOptions mOptions;
  wxRadioButton* mAllDay = nullptr;
  wxRadioButton* mTimed = nullptr;
  wxTextCtrl* mAt = nullptr;
  wxSpinCtrl* mMinutes = nullptr;
  wxRadioButton* mNoReminder = nullptr;
  wxRadioButton* mBefore = nullptr;
  wxSpinCtrl* mBeforeMinutes = nullptr;
  wxRadioButton* mAtTime = nullptr;
  wxTextCtrl* mRemindAt = nullptr;
  wxCheckBox* mKeep = nullptr;
};
