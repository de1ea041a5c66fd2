/*
 * Builds the wording of two date messages and compares no dates itself.
 */
#include "date_checks.h"

#include "dates.h"

wxString startBeforeTodayText() {
  return "You can not start reading before today.\n\nIf you have already read "
         "some of the book, change your start page on the book tab.";
}

wxString finishBeforeStartText(const wxDateTime& start,
                               const wxDateTime& finish) {
  // The sentence names the finish first, so the arguments reverse the parameter order.
  return wxString::Format("Finish Date %s is before start date %s.",
                          formatDate(finish), formatDate(start));
}
