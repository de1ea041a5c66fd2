#include <wx/init.h>

#include "C01App.h"
#include "command_line.h"

wxIMPLEMENT_APP_NO_MAIN(C01App);

int main(int argc, char** argv) {
  const int status = runCommandLine(argc, argv);
  if (status >= 0) return status;
  return wxEntry(argc, argv);
}
