// The command line's floor: a program that starts wxBase and prints a file,
// which is all `velisto --plan` has to do besides its own arithmetic.
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) return 64;
  wxApp::SetInstance(new wxAppConsole);
  wxInitializer toolkit;
  if (!toolkit.IsOk()) return 70;
  std::FILE* in = std::fopen(argv[1], "rb");
  if (in == nullptr) return 66;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
    std::fwrite(buffer, 1, n, stdout);
  std::fclose(in);
  return 0;
}
