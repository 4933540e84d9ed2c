// The settings dialog 106: picture position, and the doors to the display and sound
// settings and the maker's web page.
#include <windows.h>
#include <commctrl.h>

#include "moire_screensaver.h"
#include "resource_ids.h"
#include "settings_registry.h"
#include "web_page.h"

void CMoireScreensaver::ShowConfigDialog() {
  // A number that names no window (a stale or made-up /c:N) must not keep the dialog from opening.
  HWND owner = parentWindow && IsWindow(parentWindow) ? parentWindow : nullptr;
  // No pointer is passed to the dialog: its procedure finds the saver through instanceOf(). The
  // call is modal and returns once the dialog has ended.
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SETTINGS), owner, ConfigDialogProc, 0);
}

// The cast is unchecked, so the single instance must be a CMoireScreensaver. FALSE leaves the
// message to the dialog manager.
INT_PTR CALLBACK CMoireScreensaver::ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* saver = static_cast<CMoireScreensaver*>(instanceOf());
  return saver ? saver->ConfigDialog(dialog, message, wParam, lParam) : FALSE;
}

// SoundDialogProc is virtual, so the base pointer is enough here and no cast is needed.
INT_PTR CALLBACK CMoireScreensaver::SoundDialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CD3DScreensaver* saver = instanceOf();
  return saver ? saver->SoundDialogProc(dialog, message, wParam, lParam) : FALSE;
}

INT_PTR CMoireScreensaver::ConfigDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowTextW(dialog, windowTitle);
      // Stores the display settings as they stand on opening; Cancel reads them back from the
      // registry to undo later changes.
      if (HKEY key = OpenSettingsKey(registryKey)) {
        WriteDisplaySettings(key);
        RegCloseKey(key);
      }
      HWND list = GetDlgItem(dialog, IDC_PICTURE_POSITION);
      for (const wchar_t* name : {L"Stretch", L"Fit", L"Fill"}) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
      }
      // The list index is itself the stored value: 0 is Stretch, 1 Fit, 2 Fill. Reordering the
      // names or sorting the list would change what stored settings mean.
      SendMessageW(list, CB_SETCURSEL, ReadPicturePosition(), 0);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          const LRESULT selection = SendDlgItemMessageW(dialog, IDC_PICTURE_POSITION, CB_GETCURSEL, 0, 0);
          // CB_GETCURSEL gives -1 when nothing is selected; the stored position is then left
          // alone.
          if (selection >= 0) WritePicturePosition(DWORD(selection));
          if (HKEY key = OpenSettingsKey(registryKey)) {
            WriteDisplaySettings(key);
            RegCloseKey(key);
          }
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          // Drops what the display settings dialog changed.
          if (HKEY key = OpenSettingsKey(registryKey)) {
            ReadDisplaySettings(key);
            RegCloseKey(key);
          }
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case IDC_DISPLAY_SETTINGS:
          ShowDisplaySettingsDialog(dialog);
          return TRUE;
        case IDC_SOUND_SETTINGS:
          DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SOUND_SETTINGS), dialog, SoundDialogThunk, 0);
          return TRUE;
        case IDC_WEBSITE: {
          wchar_t url[512];
          // LoadStringW returns 0 for a missing string, in which case no page is opened.
          if (LoadStringW(instance, IDS_MAKER_WEB_PAGE, url, 512) > 0) OpenWebPage(url);
          return TRUE;
        }
      }
      break;
  }
  return FALSE;
}
