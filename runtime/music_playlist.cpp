// The application's music playlist: the graph built by Create in the full-screen and test
// modes, the temporary copies of its items, the track order and the graph's events.
#include <windows.h>

#include "moire_screensaver.h"
#include "resources/document_adapters.h"
#include "settings_registry.h"
#include "sound/core/playlist_order.h"
#include "sound/playlist_copy.h"
#include "sound/playlist_graph.h"
#include "test_hooks.h"

void CMoireScreensaver::CreatePlaylistGraph(HWND notifyWindow) {
  playlistWanted_ = true;
  zv::BuildPlaylistGraph(notifyWindow);
}

bool CMoireScreensaver::ReadGraphEvent(long* code) {
  const long event = zv::GetGraphEvent();
  if (event == -1) return false;
  *code = event;
  return true;
}

void CMoireScreensaver::WritePlaylistCopies(PerScreenRecord& record) {
  for (auto& item : record.document->playlist())
    if (item) zv::WriteMissingCopy(*item, &playlistCopies_);
}

void CMoireScreensaver::NextTrack(PerScreenRecord& record) {
  if (!record.document) return;
  // A device reset released the graph (InvalidateDeviceObjects); the run has it built
  // again so that the music goes on after the reset.
  if (playlistWanted_ && !zv::HasPlaylistGraph()) zv::BuildPlaylistGraph(mainWindow);
  zv::Playlist& playlist = record.document->playlist();
  const zv::TrackStep step = zv::PlayNextTrack(
      &record.playlistPosition, playlist.size(), zv::PlaylistGraphHoldsTrack(), [&](size_t item) {
        const bool playing = playlist[item] && zv::PlayFile(zv::WideOf(playlist[item]->file.Path()));
        test_hooks::Note(L"track", long(item), long(playing));
        return playing;
      });
  if (step.action == zv::TrackAction::kNothing) return;
  if (step.action == zv::TrackAction::kRewind) zv::Rewind();
  // The stored values are read on every change of track, so a change in the settings
  // reaches the next track.
  zv::SetPlaylistVolume(ReadSetting(kSoundVolumeValue, 100), ReadSetting(kMuteSoundValue, 0) != 0);
}

void CMoireScreensaver::ReleasePlaylist() {
  zv::ReleasePlaylistGraph();  // a graph holds its file open: it goes before the copies
  playlistCopies_.clear();
}
