/*
 * Plays one MP3 through a filter graph of its own. Load builds the graph, makes the temporary
 * copy, renders it and leaves the graph stopped. Tick then starts, repeats or stops it from the
 * time line's state and the playing position. A failure releases the graph, and the null pointers
 * this leaves turn later Tick and Stop calls into no-ops.
 */
#include "sound/mp3_item.h"

#include "document/archive.h"
#include "document/timeline.h"
#include "sound/core/directshow_levels.h"
#include "sound/graph_rebuild.h"
#include "sound/playlist_graph.h"

namespace zv {

KL_MP3_Constructor::KL_MP3_Constructor(const KL_MP3_Constructor& other) : StoredLevel(other), file(other.file) {}

KL_MP3_Constructor::~KL_MP3_Constructor() {
  ReleaseGraph();  // the graph holds the copy open: it goes first
  tempCopy_.Remove();
}

bool KL_MP3_Constructor::BuildGraph() {
  if (graph_) return true;
  // A successful CoInitializeEx, S_FALSE included, must be paired with one CoUninitialize, so the
  // flag records whether ReleaseGraph owes that call.
  comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph_))) ||
      FAILED(graph_.As(&control_)) || FAILED(graph_.As(&seeking_)) || FAILED(graph_.As(&events_)) ||
      FAILED(graph_.As(&audio_))) {
    ReleaseGraph();
    return false;
  }
  // No window: the item watches its own position instead of waiting for events.
  events_->SetNotifyWindow(0, kGraphEventMessage, 0);
  return true;
}

// Also cleans up a half-built graph, since resetting a null pointer does nothing. The interfaces
// go before CoUninitialize, which can unload the code behind them.
void KL_MP3_Constructor::ReleaseGraph() {
  if (control_) control_->Stop();
  source_.Reset();
  audio_.Reset();
  events_.Reset();
  seeking_.Reset();
  control_.Reset();
  graph_.Reset();
  playable_ = false;
  if (comStarted_) CoUninitialize();
  comStarted_ = false;
}

bool KL_MP3_Constructor::Restart() {
  playable_ = RebuildAndRun(graph_.Get(), source_.Get());
  return playable_;
}

void KL_MP3_Constructor::Load() {
  if (graph_) return;  // loaded once per run-time object
  if (!BuildGraph()) return;
  const bool written = file.Data() && file.Size() > 0
                           ? tempCopy_.Write(file.Path(), file.Data(), size_t(file.Size()))
                           : tempCopy_.CopyFrom(file.Path());
  if (!written ||
      FAILED(graph_->AddSourceFilter(tempCopy_.path().c_str(), tempCopy_.path().c_str(), &source_)) ||
      !Restart()) {
    ReleaseGraph();  // silent: Tick and Stop find no graph
    return;
  }
  LONGLONG duration = 0;
  if (SUCCEEDED(seeking_->GetDuration(&duration))) lengthHundredths = WholeSecondHundredths(duration);
  timing.span[0] = 0;
  // A 3.7 s file has a length of 300 hundredths, so its span ends at about 3 s.
  timing.span[1] = float(lengthHundredths) * 0.01f;
  timing.span[2] = 0;
  // Restart has set the graph running. Stopped again, it waits for a Tick that finds the item
  // shown, and that restart also sets volume and balance.
  Stop();
}

void KL_MP3_Constructor::Stop() {
  if (control_) control_->Stop();
}

void KL_MP3_Constructor::Tick(float) {
  if (!graph_ || !playable_) return;
  const MRV_Timing* line = timing.TimeLine();
  const int32_t state = line ? line->GetState() : kShown;
  OAFilterState graphState = State_Running;
  // Waits up to 100 ms for a pending state change. One still under way returns a success code
  // other than S_OK, so SUCCEEDED would not do here.
  if (control_->GetState(100, &graphState) == S_OK && graphState == State_Stopped && state == kShown) {
    if (!Restart()) {
      ReleaseGraph();
      return;
    }
    audio_->put_Volume(DirectShowVolume(volume.Get()));
    audio_->put_Balance(DirectShowBalance(balance.Get()));
  }
  LONGLONG current = 0, stop = 0;
  // Stopping at the end is half of the loop: the next Tick finds the graph stopped and restarts it
  // if the item is shown.
  if (SUCCEEDED(seeking_->GetPositions(&current, &stop)) && (current >= stop || state == kHidden)) Stop();
}

}  // namespace zv
