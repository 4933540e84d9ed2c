// The music playlist's DirectShow graph under Wine, with generated MP3 tones: a track plays
// to its end and reports completion through the window message, a rewind plays it again,
// tracks in turn leave nothing behind, bad files are refused, volume and mute reach the
// graph, and without a graph every call does nothing.
#include "sound/playlist_graph.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <fstream>
#include <string>

#include "sound/graph_rebuild.h"
#include "sound/temp_copy.h"
#include "support/wine_paths.h"

using Microsoft::WRL::ComPtr;

namespace zv {
namespace {

const std::wstring kToneA = test::WinePath(ZV_TEST_AUDIO_DIR "/tone_a.mp3");  // 440 Hz, 1.5 s
const std::wstring kToneB = test::WinePath(ZV_TEST_AUDIO_DIR "/tone_b.mp3");  // 1000 Hz, 1.5 s

class PlaylistGraphTest : public testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, L"STATIC", L"events", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    ASSERT_TRUE(BuildPlaylistGraph(window_));
  }
  void TearDown() override {
    ReleasePlaylistGraph();
    DestroyWindow(window_);
  }

  // Pumps the window's messages until message 0x8000 brings event `code`; the seconds it
  // took, or a negative value after `timeout` seconds.
  double WaitForEvent(long wanted, double timeout) {
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < ULONGLONG(timeout * 1000)) {
      MSG msg;
      while (PeekMessageW(&msg, window_, 0, 0, PM_REMOVE)) {
        if (msg.message == kGraphEventMessage && GetGraphEvent() == wanted) return (GetTickCount64() - start) / 1000.0;
        DispatchMessageW(&msg);
      }
      Sleep(10);
    }
    return -1;
  }

  long GraphVolume() {
    ComPtr<IBasicAudio> audio;
    long volume = 1;
    if (PlaylistGraph() && SUCCEEDED(PlaylistGraph()->QueryInterface(IID_PPV_ARGS(&audio)))) audio->get_Volume(&volume);
    return volume;
  }

  HWND window_ = nullptr;
};

TEST_F(PlaylistGraphTest, ATrackPlaysToItsEndAndReportsCompletion) {
  ASSERT_TRUE(PlayFile(kToneA));
  EXPECT_TRUE(PlaylistGraphHoldsTrack());
  ComPtr<IMediaSeeking> seeking;
  ASSERT_TRUE(SUCCEEDED(PlaylistGraph()->QueryInterface(IID_PPV_ARGS(&seeking))));
  LONGLONG duration = 0;
  ASSERT_TRUE(SUCCEEDED(seeking->GetDuration(&duration)));
  EXPECT_NEAR(duration / 1e7, 1.5, 0.1);
  const double took = WaitForEvent(EC_COMPLETE, 8);
  EXPECT_GT(took, 1.0) << "completion came before the track could have played";
}

TEST_F(PlaylistGraphTest, ARewoundTrackPlaysAgainToItsEnd) {
  ASSERT_TRUE(PlayFile(kToneB));
  ASSERT_GT(WaitForEvent(EC_COMPLETE, 8), 0);
  Rewind();
  EXPECT_GT(WaitForEvent(EC_COMPLETE, 8), 1.0);
}

TEST_F(PlaylistGraphTest, TracksInTurnLeaveNoFiltersBehind) {
  ASSERT_TRUE(PlayFile(kToneA));
  const int filters = CountFilters(PlaylistGraph());
  EXPECT_GE(filters, 2);  // a source and a renderer at least
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(PlayFile(i % 2 ? kToneA : kToneB)) << i;
    EXPECT_EQ(CountFilters(PlaylistGraph()), filters) << "after track " << i;
  }
}

TEST_F(PlaylistGraphTest, WhatIsNotAPlayableLocalFileIsRefused) {
  TempCopy notSound;
  const char text[] = "this is not an MP3 stream at all, just some words";
  ASSERT_TRUE(notSound.Write(u"notes.mp3", reinterpret_cast<const uint8_t*>(text), sizeof(text)));
  for (const std::wstring& path : {std::wstring(L"C:\\no such folder\\gone.mp3"), notSound.path(),
                                   std::wstring(L"tone_a.mp3"), std::wstring(L"\\\\server\\share\\tone.mp3"),
                                   std::wstring(L"C:\\x\\NUL")}) {
    EXPECT_FALSE(PlayFile(path)) << std::string(path.begin(), path.end());
    EXPECT_FALSE(PlaylistGraphHoldsTrack());
  }
  // The graph still plays a good track afterwards.
  EXPECT_TRUE(PlayFile(kToneA));
}

TEST_F(PlaylistGraphTest, VolumeAndMuteReachTheGraphAndOutliveATrackChange) {
  ASSERT_TRUE(PlayFile(kToneA));
  SetPlaylistVolume(50, false);
  EXPECT_EQ(GraphVolume(), -2000);
  SetPlaylistVolume(100, false);
  EXPECT_EQ(GraphVolume(), 0);
  SetPlaylistVolume(100, true);
  EXPECT_EQ(GraphVolume(), -10000);
  SetPlaylistVolume(0, false);
  ASSERT_TRUE(PlayFile(kToneB));  // a new renderer gets the stored values
  EXPECT_EQ(GraphVolume(), -4000);
}

TEST_F(PlaylistGraphTest, AfterReleaseEveryCallDoesNothing) {
  ASSERT_TRUE(PlayFile(kToneA));
  ReleasePlaylistGraph();
  EXPECT_FALSE(HasPlaylistGraph());
  EXPECT_EQ(PlaylistGraph(), nullptr);
  EXPECT_FALSE(PlayFile(kToneA));
  EXPECT_FALSE(PlaylistGraphHoldsTrack());
  EXPECT_EQ(GetGraphEvent(), -1);
  Rewind();
  SetPlaylistVolume(50, false);
  ReleasePlaylistGraph();
  // Built again, it plays.
  ASSERT_TRUE(BuildPlaylistGraph(window_));
  EXPECT_TRUE(PlayFile(kToneB));
}

TEST_F(PlaylistGraphTest, NoEventIsMinusOne) { EXPECT_EQ(GetGraphEvent(), -1); }

TEST(RebuildAndRun, FailsForAFilterWithoutAnOutputPin) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    ComPtr<IGraphBuilder> graph;
    ComPtr<IBaseFilter> renderer;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&graph))));
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&renderer))));
    ASSERT_TRUE(SUCCEEDED(graph->AddFilter(renderer.Get(), L"renderer")));
    EXPECT_FALSE(RebuildAndRun(graph.Get(), renderer.Get()));
    EXPECT_FALSE(RebuildAndRun(graph.Get(), nullptr));
    EXPECT_FALSE(RebuildAndRun(nullptr, renderer.Get()));
  }
  CoUninitialize();
}

}  // namespace
}  // namespace zv
