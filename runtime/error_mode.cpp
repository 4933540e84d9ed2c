// The error mode: once a failure is stored, the devices go and a framed message drifts
// over a black window (in the preview it fills the window).
#include <windows.h>
#include <mmsystem.h>

#include "bounded_copy.h"
#include "d3d_saver.h"
#include "error_codes.h"
#include "test_hooks.h"

bool CD3DScreensaver::GetErrorText(HRESULT code, wchar_t* buffer, size_t size) {
  return LoadErrorText(instance ? instance : GetModuleHandleW(nullptr), code, buffer, size);
}

namespace {

BoxBounds ToBounds(const RECT& r) { return BoxBounds{int(r.left), int(r.top), int(r.right), int(r.bottom)}; }

RECT BoxRect(const ErrorBox& box) {
  const LONG x = LONG(box.x), y = LONG(box.y);
  return RECT{x, y, x + LONG(box.width), y + LONG(box.height)};
}

RECT MonitorInClient(HWND window, const RECT& screen) {
  POINT corners[2] = {{screen.left, screen.top}, {screen.right, screen.bottom}};
  MapWindowPoints(nullptr, window, corners, 2);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

}  // namespace

void CD3DScreensaver::ErrorModeStep() {
  if (unitCount > 0) Cleanup3DEnvironment();

  const DWORD now = timeGetTime();
  if (!errorStepStarted_) {
    lastErrorStepMs_ = now;
    errorStepStarted_ = true;
  }
  const float t = float(now - lastErrorStepMs_) / 1000.0f;
  lastErrorStepMs_ = now;

  if (errorText[0] == L'\0') GetErrorText(errorCode, errorText, 400);

  const bool preview = saverMode == SaverMode::Preview;
  for (int m = 0; m < monitorCount; ++m) {
    MonitorRecord& record = monitors[m];
    if (!record.window) continue;
    const RECT bounds = saverMode == SaverMode::FullScreen ? MonitorInClient(record.window, record.screenRect)
                                                           : renderRect;
    ErrorBox& box = record.errorBox;
    if (box.width == 0) {
      PlaceErrorBox(box, ToBounds(bounds), preview);
      test_hooks::Note(L"error box", m, box.x, box.y, box.width, box.height, uint32_t(errorCode));
      // Paint the whole window once: what the device drew before must go.
      InvalidateRect(record.window, nullptr, FALSE);
      UpdateWindow(record.window);
      continue;
    }
    if (preview) continue;
    const RECT before = BoxRect(box);
    MoveErrorBox(box, ToBounds(bounds), t);
    const RECT after = BoxRect(box);
    if (before.left != after.left || before.top != after.top) {
      InvalidateRect(record.window, &before, FALSE);
      InvalidateRect(record.window, &after, FALSE);
      UpdateWindow(record.window);
    }
  }
  // The box moves smoothly enough at a step every few milliseconds; spinning faster only
  // burns the processor a saver should leave idle.
  Sleep(10);
}

void CD3DScreensaver::PaintWindow(HWND window, HDC dc) {
  // The record of this window, else the one of the monitor nearest to it.
  MonitorRecord* record = nullptr;
  for (int m = 0; m < monitorCount && !record; ++m) {
    if (monitors[m].window == window) record = &monitors[m];
  }
  const HMONITOR nearest = MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST);
  for (int m = 0; m < monitorCount && !record; ++m) {
    if (monitors[m].monitor == nearest) record = &monitors[m];
  }
  if (!record) return;

  const RECT box = BoxRect(record->errorBox);
  if (box.right > box.left && box.bottom > box.top) {
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT text = box;
    InflateRect(&text, -8, -8);
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT measured = text;
    DrawTextW(dc, errorText, -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
    const LONG textHeight = measured.bottom - measured.top;
    const LONG offset = ((text.bottom - text.top) - textHeight) / 2;
    if (offset > 0) text.top += offset;
    DrawTextW(dc, errorText, -1, &text, DT_CENTER | DT_WORDBREAK);
    SelectObject(dc, oldFont);
    ExcludeClipRect(dc, box.left, box.top, box.right, box.bottom);
  }
  RECT black;
  if (saverMode != SaverMode::FullScreen) {
    GetClientRect(window, &black);
  } else {
    black = MonitorInClient(window, record->screenRect);
  }
  FillRect(dc, &black, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}
