// Drives the screensaver's dialogs from outside, as a user would, for the end-to-end
// tests. Each argument is one step:
//   find:<title>         wait (up to 30 s) for a dialog with that caption; it becomes current
//   text:<id>            print the text of control <id>
//   combo:<id>           print the selection and the lines of a combo box
//   select:<id>:<n>      select line n of a combo box, as a user's choice
//   track:<id>           print a track bar's position
//   settrack:<id>:<n>    move a track bar
//   check:<id>           print a check box's state
//   setcheck:<id>:<0|1>  set a check box, as a click would
//   enabled:<id>         print whether a control is enabled
//   press:<id>           press a button (posted: a nested dialog may open)
//   gone                 wait until the current dialog has closed
//   saverrunning         print the system's screensaver-running flag
//   post:<msg>:<wparam>  post a message to the saver's (first) window, as the system would
// Prints "ok" at the end; a step that fails prints its reason and exits 1.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

HWND g_dialog = nullptr;

[[noreturn]] void Fail(const std::wstring& why) {
  wprintf(L"failed: %ls\n", why.c_str());
  fflush(stdout);
  ExitProcess(1);
}

struct FindData {
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM data) {
  auto* find = reinterpret_cast<FindData*>(data);
  wchar_t cls[32] = {}, title[256] = {};
  GetClassNameW(window, cls, 32);
  GetWindowTextW(window, title, 256);
  if (wcscmp(cls, L"#32770") == 0 && wcscmp(title, find->title) == 0 && IsWindowVisible(window)) {
    find->found = window;
    return FALSE;
  }
  return TRUE;
}

HWND Control(const std::wstring& id) {
  if (!g_dialog) Fail(L"no dialog");
  HWND control = GetDlgItem(g_dialog, _wtoi(id.c_str()));
  if (!control) Fail(L"no control " + id);
  return control;
}

std::wstring Text(HWND window) {
  wchar_t text[1024] = {};
  // WM_GETTEXT works across processes (GetWindowText does not read other processes' controls).
  SendMessageW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  for (int i = 1; i < argc; ++i) {
    std::wstring step = argv[i];
    std::vector<std::wstring> part;
    size_t start = 0;
    for (int n = 0; n < 2; ++n) {
      const size_t colon = step.find(L':', start);
      if (colon == std::wstring::npos) break;
      part.push_back(step.substr(start, colon - start));
      start = colon + 1;
    }
    part.push_back(step.substr(start));
    const std::wstring& verb = part[0];
    if (verb == L"find") {
      FindData find{part.at(1).c_str(), nullptr};
      for (int t = 0; t < 300 && !find.found; ++t) {
        EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&find));
        if (!find.found) Sleep(100);
      }
      if (!find.found) Fail(L"no dialog " + part[1]);
      g_dialog = find.found;
      Sleep(200);  // let it finish WM_INITDIALOG
      wprintf(L"found %ls\n", part[1].c_str());
    } else if (verb == L"text") {
      wprintf(L"text %ls %ls\n", part.at(1).c_str(), Text(Control(part[1])).c_str());
    } else if (verb == L"combo") {
      HWND combo = Control(part.at(1));
      const LRESULT count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
      const LRESULT sel = SendMessageW(combo, CB_GETCURSEL, 0, 0);
      std::wstring lines;
      for (LRESULT n = 0; n < count; ++n) {
        wchar_t text[256] = {};
        if (SendMessageW(combo, CB_GETLBTEXTLEN, n, 0) < 255) SendMessageW(combo, CB_GETLBTEXT, n, reinterpret_cast<LPARAM>(text));
        lines += (n ? L"|" : L"") + std::wstring(text);
      }
      wprintf(L"combo %ls sel=%ld lines=%ls\n", part[1].c_str(), long(sel), lines.c_str());
    } else if (verb == L"select") {
      HWND combo = Control(part.at(1));
      SendMessageW(combo, CB_SETCURSEL, _wtoi(part.at(2).c_str()), 0);
      SendMessageW(g_dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    } else if (verb == L"track") {
      wprintf(L"track %ls %ld\n", part.at(1).c_str(), long(SendMessageW(Control(part[1]), TBM_GETPOS, 0, 0)));
    } else if (verb == L"settrack") {
      SendMessageW(Control(part.at(1)), TBM_SETPOS, TRUE, _wtoi(part.at(2).c_str()));
    } else if (verb == L"check") {
      wprintf(L"check %ls %ld\n", part.at(1).c_str(), long(SendMessageW(Control(part[1]), BM_GETCHECK, 0, 0)));
    } else if (verb == L"setcheck") {
      HWND box = Control(part.at(1));
      SendMessageW(box, BM_SETCHECK, _wtoi(part.at(2).c_str()) ? BST_CHECKED : BST_UNCHECKED, 0);
      SendMessageW(g_dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), BN_CLICKED), reinterpret_cast<LPARAM>(box));
    } else if (verb == L"enabled") {
      wprintf(L"enabled %ls %d\n", part.at(1).c_str(), IsWindowEnabled(Control(part[1])) ? 1 : 0);
    } else if (verb == L"press") {
      HWND button = Control(part.at(1));
      PostMessageW(g_dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
    } else if (verb == L"gone") {
      for (int t = 0; t < 300 && IsWindow(g_dialog) && IsWindowVisible(g_dialog); ++t) Sleep(100);
      if (IsWindow(g_dialog) && IsWindowVisible(g_dialog)) Fail(L"the dialog stayed open");
      g_dialog = nullptr;
    } else if (verb == L"post") {
      HWND saver = nullptr;
      for (int t = 0; t < 300 && !saver; ++t) {
        saver = FindWindowW(L"D3DSaverWndClass", nullptr);
        if (!saver) Sleep(100);
      }
      if (!saver) Fail(L"no saver window");
      PostMessageW(saver, UINT(wcstoul(part.at(1).c_str(), nullptr, 0)), WPARAM(wcstoul(part.at(2).c_str(), nullptr, 0)), 0);
      wprintf(L"posted\n");
    } else if (verb == L"saverrunning") {
      BOOL running = FALSE;
      SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &running, 0);
      wprintf(L"saverrunning %d\n", running ? 1 : 0);
    } else {
      Fail(L"unknown step " + step);
    }
    fflush(stdout);
  }
  wprintf(L"ok\n");
  fflush(stdout);
  return 0;
}
