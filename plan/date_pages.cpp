/*
 * The bodies are empty, so calling these C01App members changes nothing.
 */
#include "C01App.h"

// PLACEHOLDER, to be written.
void C01App::C01_getDate(DatePanel*) {}
void C01App::C01_setStartPanel() {}
void C01App::C01_setFinishPanel() {}
void C01App::C01_setDaysOffPanel() {}
void C01App::C01_markCalendar(DatePanel*, int, int) {}
