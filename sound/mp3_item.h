// KL_MP3_Constructor: a sound item whose MP3 file travels inside the document. DirectShow
// plays files, so its load writes the file to a temporary copy of its own and builds a
// filter graph of its own for it; each tick restarts the graph while the item's time line
// shows it, which loops the sound, and stops it at the end or when the time line hides it.
#pragma once

#include <wrl/client.h>

#include "document/file_data.h"
#include "sound/dshow_interfaces.h"
#include "sound/sound_ctrl.h"
#include "sound/temp_copy.h"

namespace zv {

class KL_MP3_Constructor : public StoredLevel<KL_MP3_Constructor, KL_Sound_Ctrl> {
 public:
  static constexpr char16_t kTag[] = u"KL_MP3_Constructor";
  static constexpr int32_t kVersion = Mp3ItemLevel::kVersion;
  static constexpr auto StoredFields() { return Mp3ItemLevel::Fields<KL_MP3_Constructor>(); }

  KL_MP3_Constructor() = default;
  // Volume, balance, length and the embedded file; the copy has no graph and no temporary
  // copy: it writes its own when it loads, so that no two items share (or delete) a file.
  KL_MP3_Constructor(const KL_MP3_Constructor& other);
  KL_MP3_Constructor& operator=(const KL_MP3_Constructor&) = delete;
  // Releases the graph, then deletes the temporary copy.
  ~KL_MP3_Constructor() override;

  void Load() override;
  void Stop() override;
  void Tick(float time) override;

  FileBytes file;  // stored path, embedded bytes

  // The temporary copy's path; empty before a load or when none could be written.
  const std::wstring& tempPath() const { return tempCopy_.path(); }
  IGraphBuilder* graph() const { return graph_.Get(); }
  // True once the loaded file was rendered; an item whose file cannot be played stays
  // silent instead of trying to build its graph again on every tick.
  bool playable() const { return playable_; }

 private:
  bool BuildGraph();
  void ReleaseGraph();
  bool Restart();

  Microsoft::WRL::ComPtr<IGraphBuilder> graph_;
  Microsoft::WRL::ComPtr<IMediaControl> control_;
  Microsoft::WRL::ComPtr<IMediaSeeking> seeking_;
  Microsoft::WRL::ComPtr<IMediaEventEx> events_;
  Microsoft::WRL::ComPtr<IBasicAudio> audio_;
  Microsoft::WRL::ComPtr<IBaseFilter> source_;
  bool comStarted_ = false;
  bool playable_ = false;
  TempCopy tempCopy_;
};

}  // namespace zv
