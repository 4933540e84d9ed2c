// CD3DScreensaver: the screensaver framework. It owns the saver modes, the monitors and
// their windows, the Direct3D devices (one render unit per display in use), the frame
// loop, device loss, the error mode and the framework's registry values. An application
// derives from it and fills in the hooks (Render, RestoreDeviceObjects, ...).
#pragma once

#include <windows.h>
#include <d3d9.h>
#include <wrl/client.h>

#include <memory>

#include "mouse_moves.h"
#include "saver_clock.h"
#include "saver_mode.h"
#include "saver_records.h"

class CD3DScreensaver {
 public:
  CD3DScreensaver();
  virtual ~CD3DScreensaver();
  CD3DScreensaver(const CD3DScreensaver&) = delete;
  CD3DScreensaver& operator=(const CD3DScreensaver&) = delete;

  // Always succeeds; a failure on the way is stored and reported by Run.
  virtual HRESULT Create(HINSTANCE instance);
  virtual INT Run();

  virtual void ShowConfigDialog() {}
  virtual void ReadSettings() {}
  virtual void PaintWindow(HWND window, HDC dc);
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual INT_PTR SoundDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) { return 0; }
  virtual void UpdateDeviceStats();
  virtual void UpdateFrameStats();
  // True only when the code has a message of its own (not the unspecified-problem text).
  virtual bool GetErrorText(HRESULT code, wchar_t* buffer, size_t size);
  virtual void SelectRenderUnit(UINT unit) {}
  virtual HRESULT RegisterSoftwareDevice() { return S_OK; }
  virtual HRESULT CheckDeviceCaps(const D3DCAPS9& caps, DWORD behaviour, D3DFORMAT format) { return S_OK; }
  virtual HRESULT CheckDevice(IDirect3DDevice9* device) { return S_OK; }
  virtual HRESULT InitScene() { return S_OK; }
  virtual HRESULT CreateDeviceObjects() { return S_OK; }
  virtual HRESULT RestoreDeviceObjects() { return S_OK; }
  virtual HRESULT Advance() { return S_OK; }
  virtual HRESULT Render() { return S_OK; }
  virtual HRESULT InvalidateDeviceObjects() { return S_OK; }
  virtual HRESULT DestroyDeviceObjects() { return S_OK; }
  virtual HRESULT Cleanup() { return S_OK; }
  virtual void OnGraphEvent(long code) {}
  // The music playlist's filter graph: built at the end of Create in the full-screen and
  // test modes with `notifyWindow` receiving its events as message 0x8000, whose next
  // event code ReadGraphEvent gives (false when there is none).
  virtual void CreatePlaylistGraph(HWND notifyWindow) {}
  virtual bool ReadGraphEvent(long* code) { return false; }

  // The single instance, for the window and dialog procedures.
  static CD3DScreensaver* instanceOf() { return s_instance; }

 protected:
  // Command line, modes and the end of a run (saver_main.cpp).
  HRESULT RunSaver();
  void ChangePassword();
  void Shutdown();
  void Cleanup3DEnvironment();
  void StoreError(HRESULT code);

  // Monitors, windows and render units (saver_monitors.cpp, saver_windows.cpp).
  void EnumerateMonitors();
  HRESULT CreateSaverWindows();
  bool FindBestAdapter(int* adapterIndex) const;
  void Initialize3DEnvironment();
  void SelectUnit(int unit);

  // Framework registry values (display_settings.cpp).
  void ReadDisplaySettings(HKEY key);
  void WriteDisplaySettings(HKEY key);

  // Adapter, device and mode lists and device creation (device_list.cpp, device_creation.cpp).
  HRESULT BuildDeviceList();
  bool FindDepthFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT format, D3DFORMAT* depth) const;
  bool FindBehaviour(UINT adapter, const D3DCAPS9& caps, D3DDEVTYPE type, D3DFORMAT format, DWORD* behaviour,
                     D3DFORMAT* depth);
  HRESULT CreateFullScreenDevice(RenderUnit& unit);
  HRESULT CreateWindowedDevice(RenderUnit& unit);
  void StoreWorkingMode(const AdapterRecord& adapter);

  // The loop and the window messages (saver_loop.cpp, saver_messages.cpp, error_mode.cpp).
  void SaverLoop();
  void Render3DEnvironment();
  void ErrorModeStep();
  void InterruptSaver();
  static LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  // The display settings dialog (display_dialog.cpp).
  static INT_PTR CALLBACK DisplaySettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void FillDisplaySettingsPage(HWND dialog);
  void ShowDisplaySettingsHelp(HWND dialog);
  INT_PTR DisplaySettingsDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void ShowDisplaySettingsDialog(HWND owner);

  IDirect3DDevice9* device() const { return device_; }

  SaverMode saverMode = SaverMode::Configure;
  DWORD allScreensSame = 0;
  HWND mainWindow = nullptr;
  HWND parentWindow = nullptr;
  HINSTANCE instance = nullptr;
  bool waitingForPreview = false;
  MouseMoveCounter mouseMoves;
  bool isWin9x = false;
  HMODULE passwordLibrary = nullptr;
  using VerifyPasswordProc = BOOL(WINAPI*)(HWND);
  VerifyPasswordProc verifyPassword = nullptr;
  bool checkingPassword = false;
  bool windowed = false;
  bool errorFlag = false;
  HRESULT errorCode = S_OK;
  wchar_t errorText[400] = {};

  MonitorRecord monitors[kMaxMonitors] = {};
  int monitorCount = 0;
  RenderUnit units[kMaxRenderUnits] = {};
  int unitCount = 0;
  std::unique_ptr<AdapterRecord> adapters[kMaxAdapters];
  int adapterCount = 0;
  Microsoft::WRL::ComPtr<IDirect3D9> d3d;
  IDirect3DDevice9* device_ = nullptr;  // the current unit's device, owned by the unit

  RECT renderRect = {};
  RECT unitRect = {};
  D3DSURFACE_DESC backBufferDesc = {};
  wchar_t windowTitle[200] = L"Screen Saver";

  // Options set at construction and never changed later.
  bool allowReferenceDevice = false;
  bool useDepthBuffer = false;
  bool multithreadedDevice = false;
  bool oneScreenOnly = true;
  wchar_t registryKey[200] = {};
  UINT minDepthBits = 16;
  UINT minStencilBits = 0;
  D3DSWAPEFFECT fullScreenSwapEffect = D3DSWAPEFFECT_DISCARD;
  D3DSWAPEFFECT windowedSwapEffect = D3DSWAPEFFECT_COPY;

  float time = 0;     // seconds since the run's clock started
  float elapsed = 0;  // seconds since the previous frame
  float framesPerSecond = 0;
  wchar_t deviceStatsText[90] = {};
  wchar_t frameStatsText[40] = {};
  int currentUnit = -1;

 private:
  static CD3DScreensaver* s_instance;
  SaverClock clock_;
  DWORD lastErrorStepMs_ = 0;
  bool errorStepStarted_ = false;
  // Frame statistics.
  double statsTime_ = 0;
  unsigned statsFrames_ = 0;
  // Dialog 200's copies for Cancel.
  std::unique_ptr<AdapterRecord> savedAdapters_[kMaxAdapters];
  DWORD savedAllScreensSame_ = 0;
};
