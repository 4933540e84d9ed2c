// The sound settings dialog 2214: volume (the top of the vertical bar is full volume) and mute.
#include <windows.h>
#include <commctrl.h>

#include "moire_screensaver.h"
#include "resource_ids.h"
#include "settings_registry.h"

// Fills the controls from the stored settings when the dialog opens and writes both settings back
// only on OK; Cancel leaves them untouched. A vertical trackbar has its minimum at the top, so
// position and volume are each 100 minus the other.
INT_PTR CMoireScreensaver::SoundDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      DWORD volume = ReadSetting(kSoundVolumeValue, 100);
      // The volume is unsigned: without this limit, 100 - volume below would wrap for 120 instead
      // of giving -20.
      if (volume > 100) volume = 100;
      const DWORD mute = ReadSetting(kMuteSoundValue, 0);
      HWND bar = GetDlgItem(dialog, IDC_VOLUME);
      SendMessageW(bar, TBM_SETTICFREQ, 10, 0);
      SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
      // Volume 70 puts the thumb at 30, and OK turns 30 back into 70.
      SendMessageW(bar, TBM_SETPOS, TRUE, LPARAM(100 - volume));
      CheckDlgButton(dialog, IDC_MUTE, mute ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          LRESULT position = SendDlgItemMessageW(dialog, IDC_VOLUME, TBM_GETPOS, 0, 0);
          if (position < 0) position = 0;
          if (position > 100) position = 100;
          WriteSetting(kSoundVolumeValue, DWORD(100 - position));
          WriteSetting(kMuteSoundValue, IsDlgButtonChecked(dialog, IDC_MUTE) == BST_CHECKED ? 1 : 0);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}
