#include "sound/playlist_graph.h"

#include <wrl/client.h>

#include <string>

#include "sound/core/directshow_levels.h"
#include "sound/core/temp_copy_name.h"
#include "sound/graph_rebuild.h"

using Microsoft::WRL::ComPtr;

namespace zv {

namespace {

struct Graph {
  ComPtr<IGraphBuilder> builder;
  ComPtr<IMediaControl> control;
  ComPtr<IMediaSeeking> seeking;
  ComPtr<IMediaEventEx> events;
  ComPtr<IBasicAudio> audio;
  bool comStarted = false;
  bool holdsTrack = false;
};

Graph g_graph;
uint32_t g_volume = 100;
bool g_mute = false;

void ApplyVolume() {
  if (g_graph.audio) g_graph.audio->put_Volume(PlaylistVolume(g_volume, g_mute));
}

}  // namespace

bool BuildPlaylistGraph(HWND window) {
  ReleasePlaylistGraph();
  g_graph.comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  Graph& g = g_graph;
  // Stop at the first failure: the interfaces after it stay null.
  if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&g.builder))) ||
      FAILED(g.builder.As(&g.control)) || FAILED(g.builder.As(&g.seeking)) || FAILED(g.builder.As(&g.events)) ||
      FAILED(g.builder.As(&g.audio))) {
    ReleasePlaylistGraph();
    return false;
  }
  g.events->SetNotifyWindow(reinterpret_cast<OAHWND>(window), kGraphEventMessage, 0);
  return true;
}

bool HasPlaylistGraph() { return g_graph.builder && g_graph.control; }

bool PlaylistGraphHoldsTrack() { return HasPlaylistGraph() && g_graph.holdsTrack; }

bool PlayFile(std::wstring_view path) {
  if (!HasPlaylistGraph()) return false;
  const std::wstring file(path);
  if (!IsLocalFilePath(std::u16string_view(reinterpret_cast<const char16_t*>(file.c_str()), file.size()))) return false;
  // Each track starts in an empty graph: otherwise every track would leave its source
  // filter (and its open file) behind, and a playlist looping for hours would pile them up.
  EmptyGraph(g_graph.builder.Get());
  g_graph.holdsTrack = false;
  ComPtr<IBaseFilter> source;
  if (SUCCEEDED(g_graph.builder->AddSourceFilter(file.c_str(), file.c_str(), &source)) &&
      RebuildAndRun(g_graph.builder.Get(), source.Get())) {
    g_graph.holdsTrack = true;
  } else {
    EmptyGraph(g_graph.builder.Get());
    if (FAILED(g_graph.builder->RenderFile(file.c_str(), nullptr))) {
      EmptyGraph(g_graph.builder.Get());  // holds no file open
      return false;
    }
    g_graph.holdsTrack = SUCCEEDED(g_graph.control->Run());
  }
  ApplyVolume();  // the graph's audio renderer is a new one
  return g_graph.holdsTrack;
}

void Rewind() {
  if (!HasPlaylistGraph()) return;
  if (g_graph.seeking) {
    LONGLONG start = 0;
    g_graph.seeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
  }
  g_graph.control->Run();
}

void SetPlaylistVolume(uint32_t volume, bool mute) {
  g_volume = volume;
  g_mute = mute;
  ApplyVolume();
}

long GetGraphEvent() {
  if (!g_graph.events) return -1;
  long code = 0;
  LONG_PTR first = 0, second = 0;
  if (FAILED(g_graph.events->GetEvent(&code, &first, &second, 0))) return -1;
  g_graph.events->FreeEventParams(code, first, second);
  return code;
}

void ReleasePlaylistGraph() {
  Graph& g = g_graph;
  if (g.control) g.control->Stop();
  // No more messages for a graph that is gone.
  if (g.events) g.events->SetNotifyWindow(0, 0, 0);
  g.audio.Reset();
  g.events.Reset();
  g.seeking.Reset();
  g.control.Reset();
  g.builder.Reset();
  g.holdsTrack = false;
  if (g.comStarted) CoUninitialize();
  g.comStarted = false;
}

IGraphBuilder* PlaylistGraph() { return g_graph.builder.Get(); }

}  // namespace zv
