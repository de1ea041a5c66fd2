/*
 * Empty bodies for C01App's plan methods; plan_page.cpp defines several of the same ones, so a
 * program can link only one of the two.
 */
#include "C01App.h"

// PLACEHOLDER: replaced by the plan folder's real sources.
int32_t C01App::C01_dayOff(const wxDateTime&) { return 0; }
int32_t C01App::C01_countDaysOff() { return 0; }
void C01App::C01_getDate(DatePanel*) {}
void C01App::C01_setStartPanel() {}
void C01App::C01_setFinishPanel() {}
void C01App::C01_setDaysOffPanel() {}
void C01App::C01_markCalendar(DatePanel*, int, int) {}
void C01App::C01_setPlan() {}
PlanInput C01App::C01_planInput() const { return {}; }
