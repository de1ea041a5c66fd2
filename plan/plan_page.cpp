#include "C01App.h"

// PLACEHOLDER, to be written.
int32_t C01App::C01_dayOff(const wxDateTime&) { return 0; }
int32_t C01App::C01_countDaysOff() { return 0; }
void C01App::C01_setPlan() {}
PlanInput C01App::C01_planInput() const { return {}; }
