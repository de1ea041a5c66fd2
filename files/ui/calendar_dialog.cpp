/*
 * Builds the Export Calendar dialog from a CalendarOptions and turns the controls back into one.
 * The constructor makes two groups of radio buttons, one for all day or timed and one for the
 * reminder, with the fields that belong to a choice beside its button. Each change of radio button
 * runs enableFields, and onOk then checks just the fields left enabled, so the two have to agree
 * on what counts. The caller reads choice() once the dialog has ended with OK, for only then have
 * the typed times been checked.
 */
#include "calendar_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "accessibility.h"
#include "help.h"

namespace {

constexpr int kGap = 10;

}  // namespace

CalendarDialog::CalendarDialog(wxWindow* parent, const CalendarOptions& options)
    : wxDialog(parent, wxID_ANY, "Export Calendar"), mOptions(options) {
  const bool timed = options.at != CalendarOptions::kAllDay;
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(new wxStaticText(this, wxID_ANY,
                              "How should each reading day appear in your "
                              "calendar?"),
             0, wxALL, kGap);

  // wxRB_GROUP opens a group, and the radio buttons created after it join until the next one with
  // that style. mTimed thus pairs with mAllDay, and mNoReminder below starts the reminder's three.
  // Creating the buttons in another order would regroup them.
  mAllDay = new wxRadioButton(this, wxID_ANY, "All &day", wxDefaultPosition,
                              wxDefaultSize, wxRB_GROUP);
  mAllDay->SetName("allDay");
  sizer->Add(mAllDay, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);
  auto* timedRow = new wxBoxSizer(wxHORIZONTAL);
  mTimed = new wxRadioButton(this, wxID_ANY, "&At");
  mTimed->SetName("timed");
  // kAllDay is no time of day to show, so an all-day export offers 21 * 60 = 1260 minutes after
  // midnight, 21:00, for a reader who switches to a timed one.
  mAt = new wxTextCtrl(this, wxID_ANY, clockText(timed ? options.at : 21 * 60));
  mAt->SetName("at");
  mAt->SetMaxLength(5);
  a11y::setName(mAt, "Reading starts at, as HH:MM");
  mMinutes = new wxSpinCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                            wxDefaultSize, wxSP_ARROW_KEYS, 1,
                            CalendarOptions::kMostMinutes, options.minutes);
  mMinutes->SetName("minutes");
  timedRow->Add(mTimed, 0, wxALIGN_CENTER_VERTICAL);
  timedRow->Add(mAt, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap / 2);
  timedRow->Add(a11y::newLabelFor(this, "for", mMinutes), 0,
                wxALIGN_CENTER_VERTICAL | wxLEFT, kGap);
  timedRow->Add(mMinutes, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap / 2);
  timedRow->Add(new wxStaticText(this, wxID_ANY, "minutes"), 0,
                wxALIGN_CENTER_VERTICAL | wxLEFT, kGap / 2);
  a11y::setName(mMinutes, "Reading lasts, in minutes");
  sizer->Add(timedRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);
  (timed ? mTimed : mAllDay)->SetValue(true);

  sizer->Add(new wxStaticText(this, wxID_ANY, "Reminder:"), 0,
             wxLEFT | wxRIGHT | wxTOP, kGap);
  mNoReminder = new wxRadioButton(this, wxID_ANY, "&None", wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP);
  mNoReminder->SetName("noReminder");
  sizer->Add(mNoReminder, 0, wxALL, kGap);
  auto* beforeRow = new wxBoxSizer(wxHORIZONTAL);
  mBefore = new wxRadioButton(this, wxID_ANY, "&Before:");
  mBefore->SetName("before");
  // The least here is 0, a reminder at the very start of the reading, whereas the reading's own
  // length starts at 1 minute.
  mBeforeMinutes = new wxSpinCtrl(
      this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
      wxSP_ARROW_KEYS, 0, CalendarOptions::kMostBefore, options.before);
  mBeforeMinutes->SetName("beforeMinutes");
  a11y::setName(mBeforeMinutes, "Reminder, minutes before the reading");
  beforeRow->Add(mBefore, 0, wxALIGN_CENTER_VERTICAL);
  beforeRow->Add(mBeforeMinutes, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap / 2);
  beforeRow->Add(new wxStaticText(this, wxID_ANY, "minutes before"), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT, kGap / 2);
  sizer->Add(beforeRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);
  auto* atRow = new wxBoxSizer(wxHORIZONTAL);
  mAtTime = new wxRadioButton(this, wxID_ANY, "A&t time of day:");
  mAtTime->SetName("remindAtTime");
  mRemindAt = new wxTextCtrl(this, wxID_ANY, clockText(options.remindAt));
  mRemindAt->SetName("remindAt");
  mRemindAt->SetMaxLength(5);
  a11y::setName(mRemindAt, "Reminder on the day at, as HH:MM");
  atRow->Add(mAtTime, 0, wxALIGN_CENTER_VERTICAL);
  atRow->Add(mRemindAt, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, kGap / 2);
  atRow->Add(new wxStaticText(this, wxID_ANY, "on the day"), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT, kGap / 2);
  sizer->Add(atRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);
  switch (options.remind) {
    case CalendarOptions::Remind::kNone:
      mNoReminder->SetValue(true);
      break;
    case CalendarOptions::Remind::kBefore:
      mBefore->SetValue(true);
      break;
    case CalendarOptions::Remind::kAt:
      mAtTime->SetValue(true);
      break;
  }

  mKeep = new wxCheckBox(this, wxID_ANY,
                         "&Keep the chosen file up to date after every "
                         "change\nof the plan, for a calendar program that "
                         "reads it");
  mKeep->SetName("keep");
  mKeep->SetValue(!options.keep.empty());
  sizer->Add(mKeep, 0, wxALL, kGap);

  sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL | wxHELP), 0,
             wxALL | wxEXPAND, kGap);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_HELP); },
      wxID_HELP);
  Bind(wxEVT_BUTTON, &CalendarDialog::onOk, this, wxID_OK);
  // Radio button events travel up from the buttons to the dialog, so this one handler serves both
  // groups. SetValue sends no such event, which is why the constructor also calls enableFields
  // itself once the starting choices are set.
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { enableFields(); });
  endOnF1(*this);
  enableFields();
  SetSizerAndFit(sizer);
  CentreOnParent();
}

void CalendarDialog::enableFields() {
  mAt->Enable(mTimed->GetValue());
  mMinutes->Enable(mTimed->GetValue());
  mBeforeMinutes->Enable(mBefore->GetValue());
  mRemindAt->Enable(mAtTime->GetValue());
}

// A greyed field is passed over, so a half-typed time under a choice not taken can't hold up OK.
// clockMinutes gives a negative number for text that is no time of day; the first such field gets
// the message and the focus, mAt before mRemindAt, and the dialog stays open.
void CalendarDialog::onOk(wxCommandEvent& event) {
  for (wxTextCtrl* field : {mAt, mRemindAt}) {
    if (!field->IsEnabled() ||
        clockMinutes(field->GetValue().utf8_string()) >= 0)
      continue;
    wxMessageBox(wxString::Format("\"%s\" is not a time of day.\n\nType it "
                                  "as HH:MM, for example 21:00.",
                                  field->GetValue()),
                 GetTitle(), wxOK | wxICON_WARNING, this);
    field->SetFocus();
    field->SelectAll();
    return;
  }
  // Skip passes the event on to wxDialog's own OK handling, which closes the dialog. The return
  // above leaves it out, and that is what keeps the dialog open.
  event.Skip();
}

UserQuestions::CalendarChoice CalendarDialog::choice() const {
  UserQuestions::CalendarChoice chosen;
  CalendarOptions& options = chosen.options;
  // Starting from the options given keeps the values of choices not taken: with All day chosen,
  // minutes stays as it was, and without a reminder so do before and remindAt. They are there
  // again when the dialog is next shown with these options.
  options = mOptions;
  options.at = CalendarOptions::kAllDay;
  if (mTimed->GetValue()) {
    options.at = clockMinutes(mAt->GetValue().utf8_string());
    options.minutes = mMinutes->GetValue();
  }
  options.remind = CalendarOptions::Remind::kNone;
  if (mBefore->GetValue()) {
    options.remind = CalendarOptions::Remind::kBefore;
    options.before = mBeforeMinutes->GetValue();
  } else if (mAtTime->GetValue()) {
    options.remind = CalendarOptions::Remind::kAt;
    options.remindAt = clockMinutes(mRemindAt->GetValue().utf8_string());
  }
  chosen.keep = mKeep->GetValue();
  return chosen;
}
