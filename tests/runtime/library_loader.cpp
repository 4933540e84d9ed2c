// Loads the library named by its argument the ordinary way (the program's folder first),
// so that a test can show a planted library would be found by a normal load.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  HMODULE library = LoadLibraryW(argv[1]);
  std::printf("%s\n", library ? "loaded" : "not loaded");
  return library ? 0 : 1;
}
