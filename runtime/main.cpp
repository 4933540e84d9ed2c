// Entry point of the screensaver: GDI+ for the application's images, then the two-step
// start of the application object.
#include <windows.h>
#include <objidl.h>  // gdiplus.h needs it under WIN32_LEAN_AND_MEAN
#include <gdiplus.h>

#include "moire_screensaver.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  Gdiplus::GdiplusStartupInput input;  // version 1, no callbacks
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  INT result;
  {
    CMoireScreensaver saver;
    saver.Create(instance);
    result = saver.Run();
  }
  return result;
}
