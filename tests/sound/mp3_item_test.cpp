// MP3 items under Wine with generated tones: the stored level reads back, a load writes a
// temporary copy of the item's own and measures whole seconds, ticks loop the sound while
// the time line shows it and stop it when it hides it, volume and balance reach the graph,
// and a damaged or missing file leaves a silent item.
#include "sound/mp3_item.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "resources/document_adapters.h"
#include "sound/sound_registration.h"
#include "support/wine_paths.h"

using Microsoft::WRL::ComPtr;

namespace zv {
namespace {

// Drives MP3 items through writing, reading, loading, ticking, cloning and destruction, and judges
// them by the DirectShow graph and temporary file they expose. Most tests build an item from a
// generated tone, call Load, and then Tick it as a slide would. Graph state and position are
// queried through the graph's own interfaces, so the checks don't depend on what the item believes
// about itself. Several tests run in real time, because the graph plays by a clock and not by the
// time passed to Tick.
std::vector<uint8_t> ReadTone(const char* name) {
  std::ifstream in(std::string(ZV_TEST_AUDIO_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The sound travels as bytes inside the item, and the stored path supplies its file name. The name
// is widened character by character, which is right only for ASCII tone names.
std::unique_ptr<KL_MP3_Constructor> Item(const char* tone, std::u16string storedPath = u"C:\\Users\\author\\Music\\") {
  auto item = std::make_unique<KL_MP3_Constructor>();
  const std::vector<uint8_t> bytes = ReadTone(tone);
  item->file.AssignPath(storedPath + std::u16string(tone, tone + std::char_traits<char>::length(tone)));
  item->file.SetBytes(bytes.data(), int32_t(bytes.size()));
  return item;
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Stays at -1, which is no DirectShow state, when there is no graph or no control interface.
// GetState may wait up to 200 ms, because a graph changes state asynchronously and could otherwise
// be caught in between.
OAFilterState GraphState(const KL_MP3_Constructor& item) {
  ComPtr<IMediaControl> control;
  OAFilterState state = -1;
  if (item.graph() && SUCCEEDED(item.graph()->QueryInterface(IID_PPV_ARGS(&control)))) control->GetState(200, &state);
  return state;
}

// DirectShow counts in 100 ns units, so dividing by 1e7 gives seconds. An item without a graph
// reads as 0.
double Position(const KL_MP3_Constructor& item) {
  ComPtr<IMediaSeeking> seeking;
  LONGLONG current = 0;
  if (item.graph() && SUCCEEDED(item.graph()->QueryInterface(IID_PPV_ARGS(&seeking)))) seeking->GetCurrentPosition(&current);
  return current / 1e7;
}

// Ticks the item about every 20 ms for `seconds`; returns the positions seen.
std::vector<double> TickFor(KL_MP3_Constructor& item, double seconds) {
  std::vector<double> positions;
  const ULONGLONG start = GetTickCount64();
  while (GetTickCount64() - start < ULONGLONG(seconds * 1000)) {
    // The time handed to Tick starts from zero on every call of this helper, so a second call
    // makes the item's time run backwards.
    item.Tick(float((GetTickCount64() - start) / 1000.0));
    positions.push_back(Position(item));
    Sleep(20);
  }
  return positions;
}

TEST(KL_MP3_Constructor, ItsStoredLevelReadsBack) {
  static constexpr AreaRegistrar kAreas[] = {RegisterSoundClasses};
  // ReadTagged picks the class to create from the stored tag, so the classes must be registered
  // before the read.
  RegisterDocumentClasses(kAreas);
  auto item = Item("tone_a.mp3");
  item->volume.Assign(70);
  item->balance.Assign(20);
  item->name = u"Chime";
  DocumentWriter writer;
  WriteContext wctx = writer.Context();
  item->Write(wctx);
  ResourceBuffer buffer(writer.Bytes().data(), writer.Bytes().size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext rctx{&archive};
  std::unique_ptr<KL_IOF_Item> read(MainClassRegistry().ReadTagged(rctx));
  auto* mp3 = dynamic_cast<KL_MP3_Constructor*>(read.get());
  ASSERT_NE(mp3, nullptr);
  // Nothing left over shows that the read took exactly the bytes the write produced.
  EXPECT_EQ(buffer.Remaining(), 0u);
  EXPECT_EQ(mp3->file.Path(), item->file.Path());
  ASSERT_EQ(mp3->file.Size(), item->file.Size());
  EXPECT_EQ(0, memcmp(mp3->file.Data(), item->file.Data(), size_t(item->file.Size())));
  EXPECT_EQ(mp3->volume.Get(), 70u);
  EXPECT_EQ(mp3->balance.Get(), 20u);
  EXPECT_EQ(mp3->name, u"Chime");
}

TEST(KL_MP3_Constructor, ALoadWritesItsOwnCopyMeasuresWholeSecondsAndLeavesTheGraphStopped) {
  auto item = Item("tone_long.mp3");  // 3.7 s
  item->Load();
  ASSERT_NE(item->graph(), nullptr);
  EXPECT_TRUE(item->playable());
  // The 3.7 s tone is cut to 3 whole seconds, and the same length appears in the middle span below
  // as 3.0.
  EXPECT_EQ(item->lengthHundredths, 300);
  EXPECT_FLOAT_EQ(item->timing.span[0], 0.0f);
  EXPECT_FLOAT_EQ(item->timing.span[1], 3.0f);
  EXPECT_FLOAT_EQ(item->timing.span[2], 0.0f);
  EXPECT_EQ(GraphState(*item), State_Stopped);
  // The path is copied out, since it is still needed after the item is gone.
  const std::wstring copy = item->tempPath();
  EXPECT_EQ(copy.substr(0, TempFolder().size()), TempFolder());
  EXPECT_TRUE(Exists(copy));
  item.reset();
  EXPECT_FALSE(Exists(copy)) << "the copy outlived its item";
}

TEST(KL_MP3_Constructor, TicksLoopTheSoundWhileShownAndStopItWhenHidden) {
  auto item = Item("tone_a.mp3");  // 1.5 s
  item->Load();
  ASSERT_TRUE(item->playable());
  // The tone ends at 1.5 s, so 2.6 s leaves about 1.1 s in which a second pass can be seen.
  const std::vector<double> positions = TickFor(*item, 2.6);
  EXPECT_EQ(GraphState(*item), State_Running);
  // It ran past one second, then started again from the beginning.
  size_t late = 0;
  while (late < positions.size() && positions[late] < 1.0) ++late;
  ASSERT_LT(late, positions.size()) << "never played past one second";
  bool restarted = false;
  // Positions are only samples, so a loop is recognised by a value under 0.5 s after one of at
  // least 1.0 s.
  for (size_t i = late; i < positions.size(); ++i) restarted |= positions[i] < 0.5;
  EXPECT_TRUE(restarted) << "the sound did not loop";

  // The state is set directly on the time line, so the next Tick must act on it and stop the
  // graph.
  item->timing.TimeLine()->state = kHidden;
  item->Tick(3.0f);
  EXPECT_EQ(GraphState(*item), State_Stopped);
  TickFor(*item, 0.3);
  EXPECT_EQ(GraphState(*item), State_Stopped) << "a hidden item started again";
}

TEST(KL_MP3_Constructor, VolumeAndBalanceReachTheGraphWhenItStarts) {
  auto item = Item("tone_b.mp3");
  item->volume.Assign(0);
  item->balance.Assign(100);
  item->Load();
  item->Tick(0.0f);
  ComPtr<IBasicAudio> audio;
  ASSERT_TRUE(SUCCEEDED(item->graph()->QueryInterface(IID_PPV_ARGS(&audio))));
  // Both start at 1, which neither check accepts, so a getter that fails can't pass unnoticed.
  long volume = 1, balance = 1;
  audio->get_Volume(&volume);
  audio->get_Balance(&balance);
  EXPECT_EQ(volume, -4000);
  EXPECT_EQ(balance, 4000);
}

TEST(KL_MP3_Constructor, TwoItemsOfTheSameNameAndAClonePlayFromCopiesOfTheirOwn) {
  auto first = Item("tone_a.mp3");
  auto second = Item("tone_a.mp3");
  first->Load();
  // The clone is made after the load on purpose: it takes over the length and the bytes but
  // neither graph nor temporary path. Sharing the path would let the first item destroyed remove a
  // file the other still plays.
  std::unique_ptr<KL_Sound_Ctrl> clone(first->Clone());
  auto* copy = static_cast<KL_MP3_Constructor*>(clone.get());
  EXPECT_EQ(copy->graph(), nullptr);
  EXPECT_TRUE(copy->tempPath().empty());
  EXPECT_EQ(copy->lengthHundredths, first->lengthHundredths);
  EXPECT_EQ(copy->file.Size(), first->file.Size());
  second->Load();
  copy->Load();
  EXPECT_NE(first->tempPath(), second->tempPath());
  EXPECT_NE(first->tempPath(), copy->tempPath());
  const std::wstring kept = second->tempPath();
  first.reset();
  clone.reset();
  EXPECT_TRUE(Exists(kept));
  EXPECT_TRUE(second->playable());
}

TEST(KL_MP3_Constructor, AFileOnDiskIsCopiedAndTheOriginalOutlivesTheItem) {
  TempCopy original;  // stands for the author's file, found where the document says
  const std::vector<uint8_t> bytes = ReadTone("tone_a.mp3");
  ASSERT_TRUE(original.Write(u"original.mp3", bytes.data(), bytes.size()));
  {
    // No bytes are set here, so the load has to find the sound through the path. The inner scope
    // destroys the item before the original is looked for again.
    KL_MP3_Constructor item;
    item.file.AssignPath(Utf16Of(original.path()));
    item.Load();
    EXPECT_TRUE(item.playable());
    EXPECT_NE(item.tempPath(), original.path());
  }
  EXPECT_TRUE(Exists(original.path()));
}

TEST(KL_MP3_Constructor, ItsRunTimeObjectPlaysTheLoadedCloneAndStopsItWhenTheSlideIsLeft) {
  auto description = Item("tone_b.mp3");
  std::unique_ptr<MRV_RenderObj> object(description->CreateRuntimeObject());
  auto* sound = dynamic_cast<KL_Sound*>(object.get());
  ASSERT_NE(sound, nullptr);
  auto* clone = static_cast<KL_MP3_Constructor*>(sound->sound());
  EXPECT_TRUE(description->tempPath().empty()) << "the description itself is never loaded";
  const std::wstring copy = clone->tempPath();
  ASSERT_TRUE(Exists(copy));
  // From here on the clone must live on its own data; anything it still borrowed from the
  // description would dangle in the first FrameMove.
  description.reset();  // the slide deletes what it read
  sound->FrameMove(0.1f);
  EXPECT_EQ(GraphState(*clone), State_Running);
  // Deactivation has to stop the graph at once, without waiting for another frame.
  sound->SetActive(false);
  EXPECT_EQ(GraphState(*clone), State_Stopped);
  sound->FrameMove(0.2f);
  EXPECT_EQ(GraphState(*clone), State_Stopped) << "an inactive sound started again";
  object.reset();
  EXPECT_FALSE(Exists(copy));
}

TEST(KL_MP3_Constructor, ADamagedOrMissingFileLeavesASilentItem) {
  KL_MP3_Constructor damaged;
  const char text[] = "not an mp3 stream at all";
  damaged.file.AssignPath(u"C:\\Music\\damaged.mp3");
  damaged.file.SetBytes(text, sizeof(text));
  KL_MP3_Constructor missing;
  missing.file.AssignPath(u"C:\\no such folder\\gone.mp3");
  KL_MP3_Constructor shared;
  shared.file.AssignPath(u"\\\\server\\share\\song.mp3");
  for (KL_MP3_Constructor* item : {&damaged, &missing, &shared}) {
    item->Load();
    EXPECT_FALSE(item->playable());
    EXPECT_EQ(item->graph(), nullptr);
    EXPECT_EQ(item->lengthHundredths, 0);
    // A hundred ticks must stay under half a second, about 5 ms each, which an item that tried its
    // load again on every tick could exceed.
    const ULONGLONG start = GetTickCount64();
    for (int i = 0; i < 100; ++i) item->Tick(float(i) * 0.01f);
    item->Stop();
    EXPECT_LT(GetTickCount64() - start, 500u) << "a silent item does work on every tick";
  }
}

}  // namespace
}  // namespace zv
