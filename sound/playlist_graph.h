// The music playlist's filter graph: one DirectShow graph of the process that plays the
// document's music files one after another. It reports through window message 0x8000 to
// the window it was built for; the application reads one event per message and moves to
// the next track when a track completes. Every call finds out by itself whether the graph
// exists: without one (a preview, a failed build, or after release) each does nothing.
#pragma once

#include <windows.h>
#include "sound/dshow_interfaces.h"

#include <cstdint>
#include <string_view>

namespace zv {

inline constexpr UINT kGraphEventMessage = 0x8000;

// Builds the graph with `window` receiving its events; true when it is ready. A graph
// built before is released first.
bool BuildPlaylistGraph(HWND window);
bool HasPlaylistGraph();
// Plays the file at `path` (a local file path: IsLocalFilePath, document/document_path.h)
// from its beginning in place of whatever the graph held. True when it plays.
bool PlayFile(std::wstring_view path);
// True when the graph holds a track that Rewind can start again.
bool PlaylistGraphHoldsTrack();
// Sets the position to 0 and runs.
void Rewind();
// Stores the playlist's volume (0 to 100) and mute and applies them to the graph.
void SetPlaylistVolume(uint32_t volume, bool mute);
// The next event's code, or -1 when there is none (or no graph).
long GetGraphEvent();
// Stops the graph and releases it.
void ReleasePlaylistGraph();

// The graph itself, for tests that look inside; null without one.
IGraphBuilder* PlaylistGraph();

}  // namespace zv
