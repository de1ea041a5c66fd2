#include "C01App.h"

// PLACEHOLDER: the five notebook pages are built here.
void C01App::C01_buildPages() {}
