#include "C01App.h"

wxIMPLEMENT_APP(C01App);
