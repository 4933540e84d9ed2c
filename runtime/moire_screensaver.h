// CMoireScreensaver: the application on top of the framework. It keeps one record per
// render unit, shows the splash on a unit's first frame, loads the document on its
// second and from then on plays it; it also holds the settings side (dialogs 106 and
// 2214, the picture position and sound values).
#pragma once

#include <memory>
#include <vector>

#include "d3d_saver.h"
#include "render/picture_view.h"
#include "render/screen_quads.h"
#include "resources/doc_res_manager.h"
#include "runtime/show/slide_show.h"
#include "sound/temp_copy.h"

struct PerScreenRecord {
  PerScreenRecord() { pictureView.SetScreenCamera(&screenCamera); }
  PerScreenRecord(const PerScreenRecord&) = delete;
  PerScreenRecord& operator=(const PerScreenRecord&) = delete;

  zv::LoadingQuad splash;
  zv::PictureView pictureView;
  zv::ScreenCamera screenCamera;
  bool splashShown = false;
  bool loaded = false;
  std::unique_ptr<zv::KL_SlideShow_Light> document;          // null before the load
  std::unique_ptr<zv::KL_DocResManager> resourceManager;     // the document's
  size_t playlistPosition = 0;                               // next item of document->playlist()
  // Test builds: frames drawn since the show went to the slide a test holds (the note that
  // it is held waits for the second, so the first is on the screen by then).
  int heldFramesDrawn = -1;
};

class CMoireScreensaver : public CD3DScreensaver {
 public:
  CMoireScreensaver();
  ~CMoireScreensaver() override;

  void ShowConfigDialog() override;
  void ReadSettings() override;
  INT_PTR SoundDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;
  void SelectRenderUnit(UINT unit) override;
  HRESULT CheckDeviceCaps(const D3DCAPS9& caps, DWORD behaviour, D3DFORMAT format) override;
  HRESULT RestoreDeviceObjects() override;
  HRESULT Render() override;
  HRESULT InvalidateDeviceObjects() override;
  void OnGraphEvent(long code) override;
  void CreatePlaylistGraph(HWND notifyWindow) override;
  bool ReadGraphEvent(long* code) override;
  // At exit: the documents, then the sound device.
  HRESULT Cleanup() override;

  static constexpr int kRecordCount = 10;

 private:
  static INT_PTR CALLBACK ConfigDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static INT_PTR CALLBACK SoundDialogThunk(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  INT_PTR ConfigDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  // A unit's first frame.
  void ShowSplash(PerScreenRecord& record);
  // Its second: the document is read, or restored after a device reset.
  void Load(PerScreenRecord& record);
  // Reads the embedded document; kMediaNotFound when there is none or it is damaged, which
  // puts the saver into its error mode.
  HRESULT LoadDocument(PerScreenRecord& record);
  void RestoreDocument(PerScreenRecord& record);
  void RenderDocument(PerScreenRecord& record);
  // Releases the document's device objects before a reset.
  void InvalidateDocument(PerScreenRecord& record);
  // The music playlist (music_playlist.cpp).
  void NextTrack(PerScreenRecord& record);
  // Writes the items missing at their stored path to temporary copies.
  void WritePlaylistCopies(PerScreenRecord& record);
  // The graph, then the copies it may hold open.
  void ReleasePlaylist();
  // The stored volume and mute for the primary sound buffer; applied after the load and
  // again after every device reset.
  void ApplyMasterVolume();

  long masterVolume_ = 0;  // hundredths of a decibel, for the primary buffer
  bool playlistWanted_ = false;  // the mode plays the playlist (Create built its graph)
  std::vector<zv::TempCopy> playlistCopies_;  // removed when the saver ends

  PerScreenRecord records_[kRecordCount];
  PerScreenRecord* currentRecord_ = &records_[0];
};
