// The display settings dialog 200: the rendering adapter (the best one's monitor), its
// rendering note, hardware switch and display mode. Changes stay in the adapter records
// until the settings dialog's OK writes them; Cancel puts the kept copies back.
#include <windows.h>

#include <cstdio>
#include <initializer_list>
#include <new>
#include <string>
#include <string_view>

#include "d3d_saver.h"
#include "resource_ids.h"

namespace {

// Leaves the control's text as it is when the string is missing or empty.
void SetNote(HINSTANCE instance, HWND dialog, int control, UINT id) {
  wchar_t text[400];
  if (LoadStringW(instance, id, text, 400) > 0) SetDlgItemTextW(dialog, control, text);
}

// Puts the numbers, in order, where the template's "%d" stand; the template is only text,
// never a format, so a changed resource cannot make it read what is not there.
std::wstring FillTemplate(std::wstring_view pattern, std::initializer_list<int> numbers) {
  // Each %d takes the next number: "%d by %d, %d bit color" with 800, 600 and 32 gives "800 by
  // 600, 32 bit color". Once the numbers run out, further %d marks are copied as text; numbers
  // left over are dropped.
  std::wstring out;
  auto next = numbers.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] == L'd' && next != numbers.end()) {
      out += std::to_wstring(*next++);
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

bool HardwareUsableAndEnabled(const AdapterRecord& a) { return a.usableHardware && !a.disableHardware; }

}  // namespace

void CD3DScreensaver::ShowDisplaySettingsDialog(HWND owner) {
  DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_DISPLAY_SETTINGS), owner, DisplaySettingsDialogProc, 0);
}

// Windows calls a plain function, so the messages reach the object through s_instance; FALSE
// leaves them to the default handling.
INT_PTR CALLBACK CD3DScreensaver::DisplaySettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  CD3DScreensaver* saver = s_instance;
  return saver ? saver->DisplaySettingsDialog(dialog, message, wParam, lParam) : FALSE;
}

// Fills the controls from the best adapter's record; with no adapter the note says so, the switch
// is off and greyed, and the list holds only the automatic line.
void CD3DScreensaver::FillDisplaySettingsPage(HWND dialog) {
  int best = -1;
  FindBestAdapter(&best);
  AdapterRecord* adapter = best >= 0 ? adapters[best].get() : nullptr;

  wchar_t name[128] = {};
  if (adapter && adapter->monitorIndex >= 0) {
    SetDlgItemTextW(dialog, IDC_ADAPTER_NAME, monitors[adapter->monitorIndex].adapterDescription);
  } else if (monitorCount > 0) {
    SetDlgItemTextW(dialog, IDC_ADAPTER_NAME, monitors[0].adapterDescription);
  } else {
    SetDlgItemTextW(dialog, IDC_ADAPTER_NAME, name);
  }
  UINT note = IDS_CANNOT_DISPLAY;
  // Hardware that is usable but switched off counts as absent here, so the software note can take
  // over.
  if (adapter && HardwareUsableAndEnabled(*adapter)) {
    note = IDS_CAN_USE_HARDWARE;
  } else if (adapter && adapter->usableSoftware) {
    note = IDS_CAN_USE_SOFTWARE;
  }
  SetNote(instance, dialog, IDC_RENDERING_NOTE, note);

  // The switch depends on usable hardware alone, not on its own state, so that hardware once
  // disabled can be enabled again.
  EnableWindow(GetDlgItem(dialog, IDC_DISABLE_HARDWARE), adapter && adapter->usableHardware);
  CheckDlgButton(dialog, IDC_DISABLE_HARDWARE, adapter && adapter->disableHardware ? BST_CHECKED : BST_UNCHECKED);

  HWND list = GetDlgItem(dialog, IDC_DISPLAY_MODE_LIST);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  wchar_t automatic[100] = L"Automatic";
  GetDlgItemTextW(dialog, IDC_AUTOMATIC_TEMPLATE, automatic, 100);
  LRESULT line = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(automatic));
  // The item data -1 marks the automatic line, as mode lines carry an index from 0.
  SendMessageW(list, CB_SETITEMDATA, line, LPARAM(-1));
  int selection = 0;
  if (adapter && adapter->deviceCount > 0) {
    wchar_t pattern[100] = L"%d by %d, %d bit color";
    GetDlgItemTextW(dialog, IDC_MODE_TEMPLATE, pattern, 100);
    const DeviceRecord& device = adapter->devices[adapter->chosenDevice];
    for (int i = 0; i < device.modeCount; ++i) {
      const ModeRecord& mode = device.modes[i];
      const bool deep = mode.format == D3DFMT_R8G8B8 || Is32BitFormat(mode.format);
      const std::wstring text = FillTemplate(pattern, {int(mode.width), int(mode.height), deep ? 32 : 16});
      line = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      // Keeps the mode's index with the line, since line numbers do not match mode indexes: the
      // automatic line comes before them.
      SendMessageW(list, CB_SETITEMDATA, line, LPARAM(i));
      // Only the first match is selected. A stored size of 0 by 0 matches no listed mode, as these
      // start at 640 by 400, so the automatic line stays selected.
      if (selection == 0 && mode.width == adapter->userWidth && mode.height == adapter->userHeight &&
          mode.format == adapter->userFormat) {
        selection = int(line);
      }
    }
  }
  SendMessageW(list, CB_SETCURSEL, WPARAM(selection), 0);
}

// Explains the state in a message box. The has flags tell that a device type exists and the usable
// flags that it also meets the application's needs; hardware that exists but is unusable beside
// usable software gives IDS_NOTE_HW_NEEDS_SW. With no adapter or monitor, the first note stands
// and the caption is empty.
void CD3DScreensaver::ShowDisplaySettingsHelp(HWND dialog) {
  int best = -1;
  FindBestAdapter(&best);
  const AdapterRecord* adapter = best >= 0 ? adapters[best].get() : nullptr;
  UINT note = IDS_NOTE_NO_HW_NO_SW;
  wchar_t caption[128] = {};
  if (adapter && adapter->monitorIndex >= 0 && monitors[adapter->monitorIndex].monitor) {
    const bool softwareExists = adapter->hasSoftware, softwareUsable = adapter->usableSoftware;
    if (adapter->hasHardware && adapter->disableHardware) {
      note = !softwareExists ? IDS_NOTE_DISABLED_NO_SW : !softwareUsable ? IDS_NOTE_DISABLED_SW_LACKS : IDS_NOTE_DISABLED_SW;
    } else if (adapter->hasHardware) {
      note = adapter->usableHardware ? IDS_NOTE_HARDWARE_OK
             : !softwareExists       ? IDS_NOTE_HW_LACKS_NO_SW
             : !softwareUsable       ? IDS_NOTE_HW_SW_LACK
                                     : IDS_NOTE_HW_NEEDS_SW;
    } else {
      note = !softwareExists ? IDS_NOTE_NO_HW_NO_SW : !softwareUsable ? IDS_NOTE_NO_HW_SW_LACKS : IDS_NOTE_NO_HW_SW;
    }
    GetDlgItemTextW(dialog, IDC_ADAPTER_NAME, caption, 128);
  }
  wchar_t text[400] = {};
  LoadStringW(instance, note, text, 400);
  MessageBoxW(dialog, text, caption, MB_OK | MB_ICONINFORMATION);
}

// The adapter is looked up again for each message, so no pointer to a record is held between
// messages.
INT_PTR CD3DScreensaver::DisplaySettingsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  int best = -1;
  FindBestAdapter(&best);
  AdapterRecord* adapter = best >= 0 ? adapters[best].get() : nullptr;
  switch (message) {
    case WM_INITDIALOG:
      // The copies must be taken before any control can change a record, because Cancel restores
      // from them.
      for (int a = 0; a < kMaxAdapters; ++a) {
        savedAdapters_[a].reset();
        if (adapters[a]) savedAdapters_[a].reset(new (std::nothrow) AdapterRecord(*adapters[a]));
      }
      savedAllScreensSame_ = allScreensSame;
      FillDisplaySettingsPage(dialog);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDC_DISABLE_HARDWARE:
          if (adapter) adapter->disableHardware = IsDlgButtonChecked(dialog, IDC_DISABLE_HARDWARE) == BST_CHECKED;
          return TRUE;
        case IDC_DISPLAY_MODE_LIST:
          if (HIWORD(wParam) == CBN_SELCHANGE && adapter && adapter->deviceCount > 0) {
            const LRESULT line = SendDlgItemMessageW(dialog, IDC_DISPLAY_MODE_LIST, CB_GETCURSEL, 0, 0);
            const LRESULT data = SendDlgItemMessageW(dialog, IDC_DISPLAY_MODE_LIST, CB_GETITEMDATA, WPARAM(line), 0);
            const DeviceRecord& device = adapter->devices[adapter->chosenDevice];
            // Covers the automatic line at 0, CB_ERR (-1) for no selection and an index outside
            // the device's list; each clears the user's mode, which ChooseFullScreenMode then
            // cannot match, so its own rules choose.
            if (line <= 0 || data < 0 || data >= device.modeCount) {
              adapter->userWidth = adapter->userHeight = 0;
              adapter->userFormat = D3DFMT_UNKNOWN;
            } else {
              const ModeRecord& mode = device.modes[data];
              adapter->userWidth = mode.width;
              adapter->userHeight = mode.height;
              adapter->userFormat = mode.format;
            }
          }
          return TRUE;
        case IDC_RENDERING_HELP:
          ShowDisplaySettingsHelp(dialog);
          return TRUE;
        case IDOK:
          // The records already hold the changes, so OK only drops the copies.
          for (auto& saved : savedAdapters_) saved.reset();
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          for (int a = 0; a < kMaxAdapters; ++a) {
            // Assigns into the existing record instead of swapping pointers, so the adapter
            // objects keep their addresses.
            if (savedAdapters_[a] && adapters[a]) *adapters[a] = *savedAdapters_[a];
            savedAdapters_[a].reset();
          }
          allScreensSame = savedAllScreensSame_;
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  return FALSE;
}
