#include "date_checks.h"

#include <wx/log.h>

#include "dates.h"

void reportStartBeforeToday() {
  wxLogMessage(
      "You can not start reading before today.\n\nIf you have already read "
      "some of the book, change your start page on the book tab.");
}

void reportFinishBeforeStart(const wxDateTime& start,
                             const wxDateTime& finish) {
  wxLogMessage("Finish Date %s is before start date %s.", formatDate(finish),
               formatDate(start));
}
