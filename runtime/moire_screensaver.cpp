// The application's frame: splash, document load and drawing per render unit, and its
// part in a device reset.
#include "moire_screensaver.h"

#include <commctrl.h>

#include "bounded_copy.h"
#include "error_codes.h"
#include "resource_ids.h"
#include "render/engine_context.h"
#include "render/show/splash_frame.h"
#include "runtime/show/document_load.h"
#include "runtime/show_core/master_volume.h"
#include "settings_registry.h"
#include "sound/playlist_graph.h"
#include "sound/sound_device.h"
#include "test_hooks.h"

CMoireScreensaver::CMoireScreensaver() {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CopyBounded(registryKey, kSettingsKeyPath);
  wchar_t title[200];
  if (LoadStringW(GetModuleHandleW(nullptr), IDS_WINDOW_TITLE, title, 200) > 0) CopyBounded(windowTitle, title);
  useDepthBuffer = true;
}

CMoireScreensaver::~CMoireScreensaver() { ReleasePlaylist(); }

void CMoireScreensaver::ReadSettings() {
  HKEY key = OpenSettingsKey(registryKey);
  if (!key) return;
  ReadDisplaySettings(key);
  RegCloseKey(key);
}

void CMoireScreensaver::SelectRenderUnit(UINT unit) {
  currentRecord_ = &records_[unit < UINT(kRecordCount) ? unit : 0];
  // The unit's resource manager is null until its document is loaded.
  zv::KL_DocResManager* manager = currentRecord_->resourceManager.get();
  zv::SetEngineContext({&currentRecord_->pictureView, manager, manager}, device());
}

// The show's effects need bump-environment mapping and V8U8 textures.
HRESULT CMoireScreensaver::CheckDeviceCaps(const D3DCAPS9& caps, DWORD, D3DFORMAT format) {
  if (!(caps.TextureOpCaps & D3DTEXOPCAPS_BUMPENVMAP)) return E_FAIL;
  if (!d3d || FAILED(d3d->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType, format, 0, D3DRTYPE_TEXTURE,
                                            D3DFMT_V8U8))) {
    return E_FAIL;
  }
  return S_OK;
}

HRESULT CMoireScreensaver::RestoreDeviceObjects() {
  try {
    test_hooks::BeforeRestore();
    // Only the first call makes the device; without one the show plays silently.
    zv::InitDirectSound(mainWindow);
  } catch (...) {
    // Nothing of the show can be trusted after that: the saver shows why instead (the
    // stored error switches it to the error box; the result stays a success so that the
    // framework does not replace this code with its own).
    StoreError(saver_error::kMediaNotFound);
  }
  return S_OK;
}

HRESULT CMoireScreensaver::InvalidateDeviceObjects() {
  zv::StopPrimaryBuffer();
  zv::ReleasePlaylistGraph();  // stops it; NextTrack builds it again after the reset
  PerScreenRecord& record = *currentRecord_;
  record.loaded = false;  // the next Render restores instead of drawing
  if (record.document) InvalidateDocument(record);
  return S_OK;
}

HRESULT CMoireScreensaver::Render() {
  PerScreenRecord& record = *currentRecord_;
  if (record.loaded) {
    RenderDocument(record);
  } else if (record.splashShown) {
    Load(record);
  } else {
    ShowSplash(record);
  }
  return S_OK;
}

void CMoireScreensaver::OnGraphEvent(long code) {
  if (code == 1 /* EC_COMPLETE */) NextTrack(*currentRecord_);
}

void CMoireScreensaver::Load(PerScreenRecord& record) {
  record.loaded = true;
  if (record.document) {  // after a device reset: nothing is read again
    RestoreDocument(record);
    NextTrack(record);
    ApplyMasterVolume();
    return;
  }
  test_hooks::BeforeDocumentLoad();
  const HRESULT hr = LoadDocument(record);
  if (FAILED(hr)) StoreError(hr);
}

void CMoireScreensaver::ShowSplash(PerScreenRecord& record) {
  // The next frame tries again when the scene could not begin.
  if (zv::DrawSplashFrame(device(), record.splash)) record.splashShown = true;
}

HRESULT CMoireScreensaver::LoadDocument(PerScreenRecord& record) {
  // The document is the program's own resource "KLR" 107; without it, or when it is
  // damaged, there is nothing to show and the saver shows its error.
  HMODULE module = instance ? instance : GetModuleHandleW(nullptr);
  HRESULT hr = saver_error::kMediaNotFound;
  zv::LoadedDocument loaded = zv::LoadProjectFromResource(module, &hr);
  if (!loaded.show) return saver_error::kMediaNotFound;
  test_hooks::Note(L"document loaded");
  record.document = std::move(loaded.show);
  record.resourceManager = std::move(loaded.resources);
  for (auto& slide : record.document->slides())
    if (slide) slide->BuildRuntime();
  const int position = int(ReadPicturePosition());
  for (auto& slide : record.document->slides())
    if (slide) slide->SetPicturePosition(position);
  WritePlaylistCopies(record);
  record.playlistPosition = 0;
  NextTrack(record);
  ApplyMasterVolume();
  return S_OK;
}

void CMoireScreensaver::RestoreDocument(PerScreenRecord& record) { record.document->RestoreDeviceObjects(); }

void CMoireScreensaver::RenderDocument(PerScreenRecord& record) {
  if (!record.document) return;
  const int held = test_hooks::HeldSlide();
  if (held >= 0 && record.document->HoldSlide(held, time)) record.heldFramesDrawn = 0;
  record.document->FrameMove(time);
  IDirect3DDevice9* dev = device();
  if (!dev) return;
  const bool began = SUCCEEDED(dev->BeginScene());
  if (began) record.document->Render(nullptr);
  dev->EndScene();
  // A test looks at the screen once it notes the slide held: by the second frame drawn the
  // first has been presented, and no frame of the slide before is left on the screen.
  if (began && record.heldFramesDrawn >= 0 && ++record.heldFramesDrawn == 2) {
    test_hooks::Note(L"holding slide", held);
    record.heldFramesDrawn = -1;
  }
}

void CMoireScreensaver::InvalidateDocument(PerScreenRecord& record) {
  record.document->InvalidateDeviceObjects();
  if (record.resourceManager) record.resourceManager->InvalidateDeviceObjects();
}

void CMoireScreensaver::ApplyMasterVolume() {
  masterVolume_ = zv::MasterVolume(ReadSetting(kSoundVolumeValue, 100), ReadSetting(kMuteSoundValue, 0) != 0);
  // Also after a device reset, which left the primary buffer stopped: the user's level
  // comes back and it plays again.
  zv::SetMasterVolume(masterVolume_);
}

HRESULT CMoireScreensaver::Cleanup() {
  ReleasePlaylist();
  // Every sound buffer lives in a document; they go before the device that made them.
  for (PerScreenRecord& record : records_) {
    // The order the record's own destruction uses.
    record.resourceManager.reset();
    record.document.reset();
    record.loaded = false;
  }
  zv::ReleaseDirectSound();
  return S_OK;
}
