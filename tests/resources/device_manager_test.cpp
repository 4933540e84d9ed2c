// The document's resource manager on the device: its stored record at every version,
// damaged records, resources from modules, effects, GUID render targets across release,
// restore and a real device Reset, the current loader, and the blur with the glow effect.
#include <gtest/gtest.h>

#include <d3dx9.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/crt_random.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "render/blur_surface.h"
#include "render/picture_view.h"
#include "render/quad_parts.h"
#include "resources/doc_res_manager.h"
#include "resources/document_adapters.h"
#include "resources/module_cache.h"
#include "support/wine_paths.h"
#include "support/test_images.h"

namespace zv::test {
namespace {

// Links that name this module carry a resource number in place of a time stamp. The tests expect
// an image at 5, a frame list at 7, a mesh at 68 and an effect at 300, and treat 6, 8, 69 and 301
// as absent.
constexpr char16_t kModule[] = u"zv_test_res.dll";
constexpr char16_t kGuidText[] = u"{6B29FC40-CA47-1067-B31D-00DD010662DA}";
// Opaque on purpose: the stored bitmap only keeps the low 24 bits, 0x2080C0, and the render target
// reads back with alpha 0xFF.
constexpr uint32_t kStoredColour = 0xFF2080C0;

std::span<const uint8_t> Span(const std::vector<uint8_t>& v) { return {v.data(), v.size()}; }

std::vector<uint8_t> Solid(int w, int h, uint32_t rgb) {
  return MakeBmp(w, h, [=](int, int) { return rgb; });
}

// A null module means the running program itself, and type 10 is RT_RCDATA. The bytes are copied
// so that the record owns them.
std::vector<uint8_t> ProgramRcData(int id) {
  const ResourceBytes bytes = FindModuleResource(nullptr, id, MAKEINTRESOURCEW(10));
  return std::vector<uint8_t>(bytes.data, bytes.data + bytes.size);
}

// The stored record of a document, made with the document writer: what each version holds.
struct StoredRecord {
  // The three sky frames differ in size so that a test can tell their order: the first is 16 wide,
  // the last 64 x 32.
  std::vector<uint8_t> sky0 = FourColourBmp(16, 8), sky1 = FourColourBmp(32, 16),
                       sky2 = FourColourBmp(64, 32), single = FourColourBmp(8, 8);
  // This effect comes from the program, not from kModule, and holds the technique "Embedded". That
  // is how a test sees whether stored bytes or module bytes were used.
  std::vector<uint8_t> effect = ProgramRcData(301);
  std::vector<uint8_t> guidImage = Solid(8, 8, kStoredColour & 0xFFFFFF);
  std::vector<uint8_t> spark0 = FourColourBmp(16, 16), spark1 = FourColourBmp(16, 16);

  // A name and a 64-bit number identify an entry. For a picture the number is its stamp, for a
  // module it is the resource number, as in 301 below. Static, so that tests can build records by
  // hand with it.
  static void Key(DocumentWriter& w, std::u16string_view name, int64_t stamp) {
    w.WriteWString(name);
    w.WriteInt64(stamp);
  }

  // The body at `version`, then a sentinel that must be the next thing read.
  std::vector<uint8_t> Body(int32_t version) const {
    // Sections only ever add up: version 1 has the first two, and versions 2, 3 and 4 append one
    // each. A reader told a different version than the body was built for loses its place at the
    // first section that differs.
    DocumentWriter w;
    // 1. image records: a three-frame image and a single picture.
    w.WriteInt(2);
    Key(w, u"sky.bmp", 11);
    w.WriteInt(3);
    // Stored smallest first; the reader has to keep this order, because the delays below are
    // matched to frames by position.
    for (const auto* bytes : {&sky0, &sky1, &sky2}) w.WriteFileRecord(0, u"", Span(*bytes), u"sky.bmp");
    Key(w, u"single.bmp", 12);
    w.WriteInt(1);
    w.WriteFileRecord(0, u"", Span(single), u"single.bmp");
    // 2. frame delays (the single picture's is not used).
    w.WriteInt(2);
    // The delays repeat the key of the image they belong to, name and number both, since the two
    // maps are stored separately.
    Key(w, u"sky.bmp", 11);
    w.WriteInt(3);
    for (float d : {0.1f, 0.2f, 0.3f}) w.WriteFloat(d);
    Key(w, u"single.bmp", 12);
    w.WriteInt(1);
    // This value is dropped after reading, but it still takes up four bytes, so a reader that
    // skipped it would misread what follows.
    w.WriteFloat(0.7f);
    if (version >= 2) {  // 3. stored files: an effect with the module resource it comes from
      w.WriteInt(1);
      Key(w, kModule, 301);
      w.WriteInt(1);
      w.WriteFileRecord(301, kModule, Span(effect), u"");
    }
    if (version >= 3) {  // 4. a GUID render target's stored contents
      w.WriteInt(1);
      w.WriteWString(kGuidText);
      w.WriteWString(u"glow");
      w.WriteByte(1);
      w.WriteShortFileRecord(Span(guidImage), u"target.bmp");
    }
    if (version >= 4) {  // 5. engine frames of a sprite image
      w.WriteInt(1);
      Key(w, u"spark.bmp", 13);
      w.WriteInt(2);
      // Each frame states its byte count ahead of its bytes and ends with its own delay, unlike
      // the images of section 1, whose delays are in a map of their own.
      for (const auto& [bytes, delay] : {std::pair{&spark0, 0.05f}, std::pair{&spark1, 0.06f}}) {
        w.WriteInt(1);
        w.WriteInt(int32_t(bytes->size()));
        w.WriteBytes(Span(*bytes));
        w.WriteFloat(delay);
      }
    }
    // A reader that takes one field too many or too few finds some other value here, even when it
    // reports success.
    w.WriteInt(0x5EA1);
    return w.Take();
  }
};

// The parse result is dereferenced unchecked, so kGuidText must remain a well-formed braced GUID.
GuidKey StoredGuid() { return KeyOf(*ParseBracedGuid(kGuidText)); }

// Gives each test the engine device, the loaded resource module and a fresh record. Read wraps
// bytes in a buffer, an archive and a context, which is the chain that ReadBody works on.
class ManagerTest : public EngineDeviceTest {
 protected:
  void SetUp() override {
    EngineDeviceTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the module.
    ASSERT_NE(LoadResourceModule(ProgramFolder() + L"zv_test_res.dll"), nullptr);
  }

  // Reads a body; `sentinel` receives the value after it (0 when the read failed).
  static bool Read(KL_DocResManager& m, const std::vector<uint8_t>& bytes, int32_t version,
                   int32_t* sentinel = nullptr) {
    return Read(m, bytes.data(), bytes.size(), version, sentinel);
  }
  // Takes a pointer and a size so that a test can offer just the front part of a record without
  // copying it.
  static bool Read(KL_DocResManager& m, const uint8_t* bytes, size_t size, int32_t version,
                   int32_t* sentinel = nullptr) {
    ResourceBuffer buffer(bytes, size);
    KL_IOF_R<ResourceBuffer> archive(&buffer);
    ReadContext ctx{&archive};
    const bool ok = m.ReadBody(ctx, version);
    // Read through the same context, so it starts at the very byte where ReadBody stopped.
    if (sentinel) *sentinel = ctx.Int();
    return ok;
  }

  uint32_t PixelOf(IDirect3DTexture9* t, UINT x, UINT y) {
    const PixelImage image = device_->Read(SurfaceOf(t).Get());
    // A failed read returns a colour that no test expects, so it shows up as a mismatch instead of
    // an access to an empty image.
    return image.pixels.empty() ? 0xDEADBEEF : image.At(x, y);
  }

  // gtest builds a new fixture for each test, so changes to this record cannot reach another test.
  StoredRecord record_;
};

TEST_F(ManagerTest, WriterMadeRecordGivesThreeTexturesWithTheirDelays) {
  KL_DocResManager m;
  int32_t sentinel = 0;
  ASSERT_TRUE(Read(m, record_.Body(4), 4, &sentinel));
  EXPECT_EQ(sentinel, 0x5EA1) << "the body is read exactly";

  const KL_FileLink3 sky(FileLinkData{u"sky.bmp", 11});
  // Held by reference and not const, because AdvanceFrame below changes the frame of the manager's
  // own set.
  TextureSet& set = m.GetTextureSet(sky);
  ASSERT_EQ(set.textures.size(), 3u);
  for (const auto& t : set.textures) EXPECT_NE(t, nullptr);
  const std::vector<float> want = {0.1f, 0.2f, 0.3f};
  EXPECT_EQ(set.delays, want);
  EXPECT_EQ(set.width, 64u) << "size of the texture made last";
  EXPECT_EQ(set.height, 32u);
  // Aspect is height over width: 32 / 64 = 0.5.
  EXPECT_FLOAT_EQ(set.aspect, 0.5f);
  D3DSURFACE_DESC desc{};
  set.textures[0]->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 16u) << "frames in stored order";
  ASSERT_NE(m.FileRecords(KeyOf(sky)), nullptr);
  EXPECT_EQ(m.FileRecords(KeyOf(sky))->size(), 3u);

  const TextureSet& single = m.GetTextureSet(KL_FileLink3(FileLinkData{u"single.bmp", 12}));
  ASSERT_EQ(single.textures.size(), 1u);
  EXPECT_TRUE(single.delays.empty()) << "a single picture takes no delays";

  // A frame clock over the set switches after more than each frame's delay.
  std::vector<uint32_t> frames;
  // Delays count from the last switch. 0.15 is past 0.1, so frame 1 begins; 0.3 is just 0.15
  // later, short of 0.2, so it stays; 0.45 is 0.3 later, so frame 2 begins; 0.8 is 0.35 later,
  // past 0.3, and wraps to frame 0.
  for (float t : {0.0f, 0.05f, 0.15f, 0.3f, 0.45f, 0.8f}) {
    set.AdvanceFrame(t);
    frames.push_back(set.frame);
  }
  EXPECT_EQ(frames, (std::vector<uint32_t>{0, 0, 1, 1, 2, 0}));
}

TEST_F(ManagerTest, EachVersionReadsItsMapsOnly) {
  const KL_FileLink3 effectLink(301, kModule);
  const KL_FileLink3 spark(FileLinkData{u"spark.bmp", 13});
  for (int32_t version = 1; version <= 5; ++version) {
    SCOPED_TRACE(version);
    KL_DocResManager m;
    int32_t sentinel = 0;
    // Version 5 is read from the version-4 body, so the reader must accept the higher number
    // without looking for another section.
    ASSERT_TRUE(Read(m, record_.Body(std::min(version, 4)), version, &sentinel));
    EXPECT_EQ(sentinel, 0x5EA1);
    EXPECT_EQ(m.GetTextureSet(KL_FileLink3(FileLinkData{u"sky.bmp", 11})).textures.size(), 3u);
    // The key is looked up at each version; below 2 the record has no stored files, and the answer
    // must be null, not an empty entry.
    EXPECT_EQ(m.StoredFileRecords(KeyOf(effectLink)) != nullptr, version >= 2);
    EXPECT_EQ(m.GuidTexture(StoredGuid()) != nullptr, version >= 3);
    EXPECT_EQ(m.engineFrames().size(), version >= 4 ? 1u : 0u);
    const AnimatedTextureState& state = m.GetTextures(spark);
    if (version >= 4) {
      ASSERT_EQ(state.textures.size(), 2u);
      EXPECT_EQ(state.delays, (std::vector<float>{0.05f, 0.06f}));
      EXPECT_EQ(state.imageWidth, 16u);
      // A 16 x 16 image fills its power-of-two texture, so the scale is 16 / 16 = 1.
      EXPECT_FLOAT_EQ(state.uScale, 1.0f);
    } else {
      EXPECT_TRUE(state.textures.empty()) << "no frames in the document, none on disk";
    }
  }
  // A version-3 document has no engine frames: its ".gif" sprites stay empty.
  KL_DocResManager m;
  ASSERT_TRUE(Read(m, record_.Body(3), 3));
  EXPECT_TRUE(m.GetTextures(KL_FileLink3(FileLinkData{u"C:\\sprites\\bird.gif", 3})).textures.empty());
}

// The same record with tiny images, to cut at every byte.
StoredRecord TinyRecord() {
  StoredRecord r;
  // The truncation test reads one prefix per byte of the record, so its work grows with the square
  // of the length. Images of 2 x 2 keep that small.
  r.sky0 = r.sky1 = r.sky2 = r.single = r.spark0 = r.spark1 = FourColourBmp(2, 2);
  r.guidImage = Solid(2, 2, 0x123456);
  r.effect = {0x01, 0x09, 0xFF, 0xFE};  // not compiled while reading
  return r;
}

TEST_F(ManagerTest, DamagedRecordsFailWithoutReadingPastTheEnd) {
  const std::vector<uint8_t> full = TinyRecord().Body(4);
  // The sentinel is a four-byte integer at the end. With it left in, the last few cuts would hold
  // a complete body and succeed.
  const size_t body = full.size() - 4;  // without the sentinel
  int failures = 0;
  // Runs from an empty record to one byte short of the body, so each prefix lacks something the
  // reader needs.
  for (size_t cut = 0; cut < body; ++cut) {
    KL_DocResManager m;
    // Adds 1 for each failed read. Counting gives one message at the end instead of one for each
    // length.
    failures += !Read(m, full.data(), cut, 4);
  }
  EXPECT_EQ(failures, int(body)) << "every truncation is the document failure";

  struct Patch {
    size_t offset;
    int32_t value;
    const char* what;
  };
  // Offset 0 is the image count, the first integer of the body. The two values cover a count far
  // beyond the data and one below zero.
  const Patch patches[] = {{0, 0x7FFFFFFF, "image count"}, {0, -1, "negative count"}};
  for (const Patch& p : patches) {
    std::vector<uint8_t> bad = full;
    std::memcpy(bad.data() + p.offset, &p.value, 4);
    KL_DocResManager m;
    EXPECT_FALSE(Read(m, bad, 4)) << p.what;
  }

  // A frame whose size runs past the end.
  DocumentWriter w;
  // These are the counts of images, delays, stored files and GUID targets. With all four zero, the
  // next integer is the count of engine frame entries.
  for (int i = 0; i < 4; ++i) w.WriteInt(0);  // maps 1 to 4 empty
  w.WriteInt(1);
  StoredRecord::Key(w, u"spark.bmp", 1);
  w.WriteInt(1);
  w.WriteInt(1);
  // Claims 1,073,741,824 bytes while just four follow, so the size has to be checked against what
  // is left in the buffer.
  w.WriteInt(1 << 30);
  w.WriteInt(0);
  KL_DocResManager m;
  EXPECT_FALSE(Read(m, w.Bytes(), 4));

  // The tagged reader gives no manager for a damaged record.
  DocumentWriter tagged;
  tagged.WriteLevel(KL_DocResManager::kTag, 4);
  // Promises three images and then ends. ReadTagged must pass the failure on as null, not return a
  // half-filled manager.
  tagged.WriteInt(3);
  ResourceBuffer buffer(tagged.Bytes().data(), tagged.Size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  EXPECT_EQ(KL_DocResManager::ReadTagged(ctx), nullptr);
}

// Bytes changed anywhere (counts, sizes, strings, image data): whatever the result, the
// read stays inside the record and nothing crashes.
TEST_F(ManagerTest, MutatedRecordsNeverCrash) {
  const std::vector<uint8_t> full = TinyRecord().Body(4);
  // The fixed seed repeats the same damage on each run, so a failing round can be reproduced.
  CrtRandom random(2026);
  // In the top byte of a little-endian integer, 0x7F gives a huge positive value, and 0x80 and
  // 0xFF give negative ones; 0x00 shrinks counts and cuts strings short.
  const uint8_t interesting[] = {0x00, 0xFF, 0x7F, 0x80, 0xFE};
  for (int round = 0; round < 150; ++round) {
    std::vector<uint8_t> bad = full;
    // Changes one to four bytes: round 0 changes one, round 3 four, and round 4 one again.
    for (int k = 0; k < 1 + round % 4; ++k) {
      // Two draws are joined, the first shifted by 15 bits, to reach offsets beyond the range of a
      // single 15-bit draw; the remainder keeps the result inside the record.
      const size_t at = (size_t(random.Next()) << 15 | size_t(random.Next())) % bad.size();
      bad[at] = interesting[random.Next() % std::size(interesting)];
    }
    KL_DocResManager m;
    // The result is ignored because a changed pixel or delay still leaves a readable record, while
    // a changed count may not.
    Read(m, bad, 4);
    // Runs the restore pass over whatever the read left in the manager, whether it finished or
    // stopped halfway.
    m.RestoreDeviceObjects();
  }
}

TEST_F(ManagerTest, WriteAndReadTaggedRoundTrip) {
  KL_DocResManager original;
  ASSERT_TRUE(Read(original, record_.Body(4), 4));
  // Owners hand over their links before saving.
  original.KeepImage(KL_FileLink3(FileLinkData{u"sky.bmp", 11}));
  // The effect is handed over as a file and the two pictures as images, matching the separate
  // lookups checked on the copy below.
  original.KeepFile(KL_FileLink3(301, kModule));
  original.KeepImage(KL_FileLink3(FileLinkData{u"spark.bmp", 13}));
  DocumentWriter w;
  WriteContext wctx = w.Context();
  // Writes the tag and version as well as the body, since ReadTagged has to accept the output as
  // it stands.
  original.Write(wctx);

  ResourceBuffer buffer(w.Bytes().data(), w.Size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<KL_DocResManager> copy = KL_DocResManager::ReadTagged(ctx);
  ASSERT_NE(copy, nullptr);
  // Nothing left over means that writer and reader agree on the length; this takes the place of
  // the sentinel, which Write does not add.
  EXPECT_EQ(buffer.Remaining(), 0u);
  const TextureSet& sky = copy->GetTextureSet(KL_FileLink3(FileLinkData{u"sky.bmp", 11}));
  EXPECT_EQ(sky.textures.size(), 3u);
  EXPECT_EQ(sky.delays.size(), 3u);
  ASSERT_NE(copy->StoredFileRecords(KeyOf(KL_FileLink3(301, kModule))), nullptr);
  EXPECT_EQ(copy->engineFrames().size(), 1u);
  EXPECT_EQ(copy->GetTextures(KL_FileLink3(FileLinkData{u"spark.bmp", 13})).textures.size(), 2u);
}

TEST_F(ManagerTest, TextureSetsFromModulesAndNothingFromDisk) {
  KL_DocResManager m;
  const KL_FileLink3 five(5, kModule);
  TextureSet& set = m.GetTextureSet(five);
  ASSERT_EQ(set.textures.size(), 1u);
  EXPECT_NE(set.textures[0], nullptr);
  EXPECT_EQ(set.width, 64u);
  // The same address, so a second lookup returns the cached set and references handed out earlier
  // stay good.
  EXPECT_EQ(&m.GetTextureSet(five), &set);

  // The same module, another number: another resource (this one missing, kept as null).
  TextureSet& six = m.GetTextureSet(KL_FileLink3(6, kModule));
  EXPECT_NE(&six, &set);
  // A missing module image still takes a slot, with a null texture in it. A picture that is not
  // embedded, further down, gives no slot at all, so callers must handle both.
  ASSERT_EQ(six.textures.size(), 1u);
  EXPECT_EQ(six.textures[0], nullptr);
  EXPECT_EQ(six.width, 0u) << "a missing module image has no size";

  // A picture on disk that the document does not embed: empty, nothing read.
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  // The file really exists, so an empty result shows that the disk was not consulted. With no file
  // there, the check would pass either way.
  const std::wstring onDisk = std::wstring(folder) + L"zv_manager_not_embedded.bmp";
  const std::vector<uint8_t> bmp = FourColourBmp(8, 8);
  HANDLE file = CreateFileW(onDisk.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, bmp.data(), DWORD(bmp.size()), &written, nullptr);
  CloseHandle(file);
  const KL_FileLink3 disk(FileLinkData{Utf16Of(onDisk), 1234});
  EXPECT_TRUE(m.GetTextureSet(disk).textures.empty());
  // The key has an entry with no records in it, which differs from the null of a key without an
  // entry.
  ASSERT_NE(m.FileRecords(KeyOf(disk)), nullptr);
  EXPECT_TRUE(m.FileRecords(KeyOf(disk))->empty());
  DeleteFileW(onDisk.c_str());

  // A frame list of the module: delays and one texture per stored record.
  TextureSet& frames = m.GetResourceTextureSet(KL_FileLink3(7, kModule));
  ASSERT_EQ(frames.textures.size(), 2u);
  EXPECT_EQ(frames.delays, (std::vector<float>{0.25f, 0.5f}));
  EXPECT_EQ(frames.width, 8u);
  EXPECT_TRUE(m.GetResourceTextureSet(KL_FileLink3(8, kModule)).textures.empty());
  EXPECT_TRUE(m.GetResourceTextureSet(KL_FileLink3(7, u"no_such_module_here.dll")).textures.empty());
}

TEST_F(ManagerTest, ImagesAddedAtRunTimeAndLinksToFiles) {
  KL_DocResManager m;
  FileData picture(u"C:\\pictures\\added.bmp");
  const std::vector<uint8_t> bmp = FourColourBmp(16, 8);
  picture.SetBytes(bmp.data(), int32_t(bmp.size()));
  // Lookups must use the link returned here, since it carries the number that is part of the key
  // as well as the path.
  const KL_FileLink3 added = m.AddImage(picture);
  EXPECT_EQ(added.GetPath(), picture.Path());
  const TextureSet& single = m.GetTextureSet(added);
  ASSERT_EQ(single.textures.size(), 1u);
  EXPECT_EQ(single.width, 16u);
  ASSERT_NE(m.FileRecords(KeyOf(added)), nullptr);
  EXPECT_EQ(m.FileRecords(KeyOf(added))->size(), 1u);

  // Starts as three copies of the same picture; the loop then gives each its own path and bytes.
  std::vector<FileData> frames(3, picture);
  for (size_t i = 0; i < frames.size(); ++i) {
    // The widths are 4, 8 and 16 at a constant height of 4, so a set width of 16 identifies the
    // last frame.
    const std::vector<uint8_t> f = FourColourBmp(4 << i, 4);
    frames[i].SetPath(u"frame" + std::u16string(1, char16_t(u'0' + i)) + u".bmp");
    frames[i].SetBytes(f.data(), int32_t(f.size()));
  }
  const KL_FileLink3 animated = m.AddAnimatedImage(frames, {0.1f, 0.1f, 0.2f});
  const TextureSet& set = m.GetTextureSet(animated);
  ASSERT_EQ(set.textures.size(), 3u);
  EXPECT_EQ(set.width, 16u) << "the frame made last";
  EXPECT_EQ(set.delays, (std::vector<float>{0.1f, 0.1f, 0.2f}));
  EXPECT_EQ(m.FileRecords(KeyOf(animated))->size(), 3u);

  // The sets come back in the order of the links, and they are the manager's own sets, not copies.
  const std::vector<TextureSet*> both = m.GetTextureSets({&added, &animated});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1], &set);

  // A link to a file: one delay at most is set, and the file is not read.
  const KL_FileLink3 file = m.MakeImageLink(0.5f, u"C:\\does\\not\\exist.png");
  EXPECT_EQ(file.Stamp(), 0) << "no modification time for a missing file";
  EXPECT_EQ(m.GetTextureSet(file).delays, (std::vector<float>{0.5f}));
  // The same missing file gives the same path and stamp 0, hence the same key. The older link
  // therefore sees the new delay, which replaces 0.5 and is not appended to it.
  m.MakeImageLink(0.25f, u"C:\\does\\not\\exist.png");
  EXPECT_EQ(m.GetTextureSet(file).delays, (std::vector<float>{0.25f}));
  EXPECT_TRUE(m.GetTextureSet(file).textures.empty());
}

TEST_F(ManagerTest, MeshesAndFileRecordsFromModules) {
  KL_DocResManager m;
  const MeshRecord& cube = m.GetMesh(KL_FileLink3(68, kModule), 32);
  EXPECT_EQ(cube.vertexCount, 8u);
  // Six sides of two triangles each.
  EXPECT_EQ(cube.faceCount, 12u);
  EXPECT_TRUE(m.GetMesh(KL_FileLink3(69, kModule), 32).empty());
  EXPECT_TRUE(m.GetMesh(KL_FileLink3(69, kModule), 32).empty()) << "tried again, still empty";

  const FileData* record = m.GetFileRecord(KL_FileLink3(5, kModule));
  ASSERT_NE(record, nullptr);
  // A bitmap file starts with a 14-byte file header and a 40-byte info header, 54 together, so a
  // larger record has pixels too. The 'B' checked next is the first byte of the file header.
  EXPECT_GT(record->Size(), 54);
  EXPECT_EQ(record->Data()[0], 'B');
  // The path is neither a module resource nor embedded in the document, so the answer is null.
  EXPECT_EQ(m.GetFileRecord(KL_FileLink3(FileLinkData{u"C:\\music\\a.wav", 5})), nullptr);
}

// A null effect counts as having no technique. A check that a technique is absent therefore proves
// something only after the effect itself is known to exist.
bool HasTechnique(ID3DXEffect* effect, const char* name) {
  return effect && effect->GetTechniqueByName(name) != nullptr;
}

TEST_F(ManagerTest, ModuleRcDataEffectOverridesTheEmbeddedBytes) {
  // Records that embed one effect for two numbers of the module; the module holds 300 only.
  DocumentWriter w;
  // The image and delay maps are empty; the third count opens the stored files, the last section
  // of a version-2 body.
  w.WriteInt(0);
  w.WriteInt(0);
  w.WriteInt(2);
  for (int32_t id : {300, 301}) {
    StoredRecord::Key(w, kModule, id);
    w.WriteInt(1);
    // Both numbers embed the same bytes, so any difference between the two effects comes from the
    // module.
    w.WriteFileRecord(id, kModule, Span(record_.effect), u"");
  }
  KL_DocResManager m;
  ASSERT_TRUE(Read(m, w.Bytes(), 2));
  const ComPtr<ID3DXEffect> overridden = m.GetEffect(KL_FileLink3(300, kModule));
  ASSERT_NE(overridden, nullptr);
  // The module's resource wins over the embedded bytes whenever it exists under that number.
  EXPECT_TRUE(HasTechnique(overridden.Get(), "FromModule"));
  EXPECT_FALSE(HasTechnique(overridden.Get(), "Embedded"));
  EXPECT_EQ(m.GetEffect(KL_FileLink3(300, kModule)), overridden) << "cached";

  const ComPtr<ID3DXEffect> embedded = m.GetEffect(KL_FileLink3(301, kModule));
  EXPECT_TRUE(HasTechnique(embedded.Get(), "Embedded")) << "no such resource: the embedded bytes";

  // Only the module: the effect comes from it alone.
  KL_DocResManager bare;
  EXPECT_TRUE(HasTechnique(bare.GetEffect(KL_FileLink3(300, kModule)).Get(), "FromModule"));
}

TEST_F(ManagerTest, AnEffectThatFailedIsNotTriedAgainUntilTheRestorePass) {
  KL_DocResManager m;
  m.MakeCurrent();
  // Three cases: a module that cannot be found, a resource that is no effect, and a proper effect.
  const KL_FileLink3 missing(300, u"no_such_module_here.dll"), bitmap(5, kModule), good(300, kModule);
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(m.GetEffect(missing), nullptr);
    EXPECT_EQ(m.GetEffect(bitmap), nullptr);
    EXPECT_NE(m.GetEffect(good), nullptr);
  }
  // Nine requests lead to three loads, so failures are remembered just like successes.
  EXPECT_EQ(m.EffectLoads(), 3) << "each link tried once, not once a frame";
  m.InvalidateDeviceObjects();
  m.RestoreDeviceObjects();
  EXPECT_EQ(m.GetEffect(bitmap), nullptr);
  EXPECT_NE(m.GetEffect(good), nullptr);
  // The bitmap link adds the one new load, 3 + 1 = 4. The good effect survives the pass, and the
  // missing module is not asked for again here.
  EXPECT_EQ(m.EffectLoads(), 4) << "the failure tried again after a reset; the effect kept";
}

// Counts the passes it is asked to draw; an effect handed to it must exist.
class CountingHost : public TargetViewHost {
 public:
  void PushTargetView(uint32_t, uint32_t, int) override {}
  void PopTargetView() override {}
  ScreenQuad GetPictureQuad() override { return {}; }
  // Never touches the effect, so a null one is counted instead of crashing the test.
  void DrawPrimitives(const ScreenQuad&, ID3DXEffect* effect) override {
    ++draws;
    nullEffects += effect == nullptr;
  }
  int draws = 0, nullEffects = 0;
};

TEST_F(ManagerTest, NullEffectIsNeverCalled) {
  KL_DocResManager m;
  m.MakeCurrent();
  // Neither module nor bytes, or bytes that are no effect: null.
  EXPECT_EQ(m.GetEffect(KL_FileLink3(300, u"no_such_module_here.dll")), nullptr);
  EXPECT_EQ(m.GetEffect(KL_FileLink3(5, kModule)), nullptr) << "a bitmap is no effect";
  EXPECT_EQ(m.GetEffect(KL_FileLink3(5, kModule)), nullptr);
  MRV_BlurSurface blur;
  blur.SetBaseSize(16, 16);
  blur.Recreate();
  // The module does not exist, so this passes null, and the surface has to work without an effect.
  blur.SetEffect(m.GetEffect(KL_FileLink3(202, u"no_such_module_here.dll")).Get());
  CountingHost host;
  ASSERT_EQ(dev()->BeginScene(), D3D_OK);
  ASSERT_TRUE(blur.Begin(host));
  // Without an effect the blur still returns a texture but asks the host for no draws, as the
  // counters confirm below.
  EXPECT_NE(blur.Blur(host, 2), nullptr);
  QuadPartSet parts;
  parts.Resize(1);
  parts.SetPartQuadCount(0, 4, {});
  PictureView view;
  // The part has quads to draw, so the null effect is the reason to return early, before the
  // technique name is looked up.
  parts.RenderPartWithEffect(nullptr, "Anything", 0, view);
  dev()->EndScene();
  EXPECT_EQ(host.draws, 0);
  EXPECT_EQ(host.nullEffects, 0);
  m.InvalidateDeviceObjects();  // the null effects cached are skipped
  m.RestoreDeviceObjects();
  // The surface got its textures back in the manager's restore pass, so it had joined that
  // manager's registry.
  EXPECT_NE(blur.textureA(), nullptr);
  // These engine pointers outlive the test, so they are cleared before the local manager goes out
  // of scope.
  Engine().losableRegistry = nullptr;
  Engine().resourceManager = nullptr;
}

TEST_F(ManagerTest, GuidTargetRefilledAfterReleaseRestoreAndReset) {
  // Held by pointer so that the test can destroy the manager midway and look at the engine's
  // pointers afterwards.
  auto m = std::make_unique<KL_DocResManager>();
  ASSERT_TRUE(Read(*m, record_.Body(3), 3));
  m->MakeCurrent();
  RenderTargetPair* pair = m->GetRenderTarget(StoredGuid());
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(m->GetRenderTarget(StoredGuid()), pair);
  // The pair is 512 x 512 although the stored image is 8 x 8, so the contents are stretched over
  // it. A single colour survives that unchanged.
  EXPECT_EQ(pair->width(), 512u);
  EXPECT_EQ(pair->height(), 512u);
  EXPECT_EQ(PixelOf(pair->current(), 256, 256), kStoredColour);

  // Drawn over, then a release and restore pass (a slide change) brings it back.
  dev()->SetRenderTarget(0, SurfaceOf(pair->current()).Get());
  dev()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
  // Confirms that the stored colour is really gone; otherwise the check after the restore could
  // pass on a target that was never drawn over.
  ASSERT_EQ(PixelOf(pair->current(), 256, 256), 0xFF00FF00u);
  m->InvalidateDeviceObjects();
  // Releasing drops the texture but not the pair itself, so the pointer obtained earlier remains
  // usable throughout.
  EXPECT_EQ(pair->current(), nullptr);
  m->RestoreDeviceObjects();
  EXPECT_EQ(PixelOf(pair->current(), 511, 0), kStoredColour);

  // A real device Reset: every default-pool object is released first.
  ComPtr<IDirect3DSurface9> back;
  dev()->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back);
  // The pair's surface was still bound as render target. The device would hold on to it, and Reset
  // fails while a default-pool surface is in use.
  dev()->SetRenderTarget(0, back.Get());
  // The local reference to the back buffer must go as well, because it too would make Reset fail.
  back.Reset();
  MRV_BlurSurface blur;  // a losable object of this document, released with it
  blur.SetBaseSize(64, 64);
  blur.Recreate();
  EXPECT_TRUE(m->Contains(blur.key()));
  // The order is fixed: release, Reset, restore. Textures created before the Reset would block it.
  m->InvalidateDeviceObjects();
  EXPECT_EQ(blur.textureA(), nullptr);
  ASSERT_EQ(device_->Reset(), D3D_OK);
  m->RestoreDeviceObjects();
  ASSERT_NE(pair->current(), nullptr);
  EXPECT_EQ(PixelOf(pair->current(), 0, 511), kStoredColour);
  EXPECT_EQ(pair->width(), 512u);
  EXPECT_NE(blur.textureA(), nullptr);

  // A key without stored contents: a 512 x 512 pair as created.
  GuidKey other = StoredGuid();
  // Flipping one bit is enough to make a different key, one the record has no contents for.
  other.guid[0] ^= 1;
  RenderTargetPair* plain = m->GetRenderTarget(other);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->width(), 512u);
  EXPECT_EQ(m->GuidTexture(other), nullptr);

  // The blur surface is still alive here and is destroyed after the manager it registered with, so
  // it must not reach for that manager then.
  m.reset();
  EXPECT_EQ(Engine().resourceManager, nullptr);
  EXPECT_EQ(Engine().losableRegistry, nullptr);
}

TEST_F(ManagerTest, CurrentLoaderFollowsTheManagersAlive) {
  auto a = std::make_unique<KL_DocResManager>();
  // Construction alone makes a manager's loader current, with no call to MakeCurrent.
  EXPECT_EQ(CurrentLoader(), &a->loader());
  auto b = std::make_unique<KL_DocResManager>();
  EXPECT_EQ(CurrentLoader(), &b->loader());
  b.reset();
  EXPECT_EQ(CurrentLoader(), &a->loader()) << "never left pointing at a dead loader";
  auto c = std::make_unique<KL_DocResManager>();
  a.reset();
  // The order here is a, then c, with a destroyed first. Losing a manager that is not current must
  // not change the current one.
  EXPECT_EQ(CurrentLoader(), &c->loader()) << "an older manager's death leaves the newest";
  c.reset();
  EXPECT_EQ(CurrentLoader(), nullptr);
}

TEST_F(ManagerTest, LosableObjectLeavesTheRegistryItJoined) {
  KL_DocResManager first, second;
  // The second manager was built last and is current, so the first has to be made current again
  // before the surface is created.
  first.MakeCurrent();
  auto blur = std::make_unique<MRV_BlurSurface>();
  // Copied now, because the surface is gone by the time the registry is asked about it.
  const LinkKey key = blur->key();
  second.MakeCurrent();
  // The surface keeps the registry it joined at creation; a later change of the current manager
  // does not move it.
  EXPECT_EQ(blur->registry(), &first);
  blur.reset();
  EXPECT_FALSE(first.Contains(key));
  EXPECT_EQ(second.size(), 0u);
  Engine().losableRegistry = nullptr;
}

// The blur surface's quality follows its owner's parameter.
TEST_F(ManagerTest, BlurQualityFollowsTheOwnersParameter) {
  MRV_BlurSurface blur;
  blur.SetBaseSize(1024, 768);
  MediaParamT<uint32_t> ownerQuality(25);
  blur.FollowQuality(ownerQuality);
  // Quality 25 takes a quarter off each side: 1024 x 0.75 = 768 and 768 x 0.75 = 576.
  EXPECT_EQ(blur.blurWidth(), 768u);
  EXPECT_EQ(blur.blurHeight(), 576u);
  ownerQuality.Set(95);
  // At 95 the factor comes out as 0.2, not 0.05: 204.8 and 153.6, both cut down to whole pixels.
  EXPECT_EQ(blur.blurWidth(), 204u);
  EXPECT_EQ(blur.blurHeight(), 153u);
  blur.qualityParam().Set(50);  // the surface's own parameter re-creates as well
  EXPECT_EQ(blur.blurWidth(), 512u);
  ASSERT_NE(blur.textureA(), nullptr);
  D3DSURFACE_DESC desc{};
  // The texture itself is measured too, so the surface was really re-created and did not just
  // report new numbers.
  blur.textureA()->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 512u);
}

// Draws each pass of the effect over the whole current target in screen space.
class ScreenHost : public TargetViewHost {
 public:
  explicit ScreenHost(IDirect3DDevice9* device) : device_(device) {}
  void PushTargetView(uint32_t, uint32_t, int) override {}
  void PopTargetView() override {}
  ScreenQuad GetPictureQuad() override { return {}; }
  void DrawPrimitives(const ScreenQuad&, ID3DXEffect* effect) override {
    // Sized from the target bound at the time of the call, so the same host serves targets of
    // different sizes.
    const D3DSURFACE_DESC target = GetRenderTargetDesc();
    // In Direct3D 9 pixel centres lie on whole coordinates. Shifting the quad by half a pixel, so
    // that 32 pixels run from -0.5 to 31.5, puts texels exactly on pixels; without it the blur
    // would be lopsided.
    const float w = float(target.Width) - 0.5f, h = float(target.Height) - 0.5f;
    struct V {
      float x, y, z, rhw, u, v;
    };
    // Strip order: top left, top right, bottom left, bottom right.
    const V quad[4] = {{-0.5f, -0.5f, 0, 1, 0, 0}, {w, -0.5f, 0, 1, 1, 0},
                       {-0.5f, h, 0, 1, 0, 1}, {w, h, 0, 1, 1, 1}};
    // Positions are already in screen space, so no transform applies. The format must match V:
    // four floats of position, then one pair of texture coordinates.
    device_->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
    UINT passes = 0;
    // Flags of 0 make the effect save the device state here and put it back at End. The effect
    // must not be null, as there is no check.
    effect->Begin(&passes, 0);
    for (UINT p = 0; p < passes; ++p) {
      effect->BeginPass(p);
      device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(V));
      effect->EndPass();
    }
    effect->End();
    ++draws;
  }
  int draws = 0;

 private:
  // Borrowed, not counted; the device must outlive the host.
  IDirect3DDevice9* device_;
};

TEST_F(ManagerTest, BlurWithTheGlowEffectOfTheResourceModuleSpreadsADot) {
  KL_DocResManager m;
  // The full path is needed because this module does not lie beside the program, as the next check
  // shows.
  const ComPtr<ID3DXEffect> glow = m.GetEffect(KL_FileLink3(202, Utf16Of(WinePath(ZV_COMMON_RES_PATH))));
  ASSERT_NE(glow, nullptr) << "effect 202 of common_res.dll";
  EXPECT_EQ(m.GetEffect(KL_FileLink3(202, u"common_res.dll")), nullptr)
      << "the bare name is the module beside the program, not one loaded from elsewhere";

  MRV_BlurSurface blur;
  blur.SetBaseSize(32, 32);
  // Set before drawing so that the blur textures are as large as the 32 x 32 base, which the pixel
  // positions below rely on.
  blur.SetQuality(0);
  blur.SetEffect(glow.Get());
  ComPtr<IDirect3DSurface9> screen;
  device_->MakeTarget(32, 32, D3DFMT_A8R8G8B8, &screen);
  ScreenHost host(dev());
  ASSERT_EQ(dev()->BeginScene(), D3D_OK);
  ASSERT_TRUE(blur.Begin(host));
  // Right and bottom edges are exclusive, so this is the single pixel (16, 16).
  const D3DRECT dot{16, 16, 17, 17};
  dev()->Clear(1, &dot, D3DCLEAR_TARGET, 0xFFFFFFFF, 1.0f, 0);
  IDirect3DTexture9* result = blur.Blur(host, 1);
  dev()->EndScene();
  // One round of blur takes four draws; a skipped one would leave the dot spread unevenly or not
  // at all.
  ASSERT_EQ(host.draws, 4);
  const PixelImage image = device_->Read(SurfaceOf(result).Get());
  // The dot is white, so its three colour channels behave alike and red can stand for them.
  const auto red = [&](UINT x, UINT y) { return (image.At(x, y) >> 16) & 0xFF; };
  EXPECT_GT(red(16, 16), 0u);
  EXPECT_LT(red(16, 16), 128u) << "the dot is spread";
  EXPECT_GT(red(14, 16), 0u);
  EXPECT_GT(red(16, 14), 0u);
  EXPECT_GT(red(15, 15), 0u) << "both directions";
  // Equal values on both sides of the dot show that the blur does not shift the picture.
  EXPECT_EQ(red(15, 16), red(17, 16));
  EXPECT_EQ(red(16, 15), red(16, 17));
  EXPECT_EQ(red(15, 15), red(17, 17));
  EXPECT_EQ(red(2, 2), 0u);
  uint32_t total = 0;
  for (UINT y = 0; y < 32; ++y)
    for (UINT x = 0; x < 32; ++x) total += red(x, y);
  // The dot started with 255 in red. The tolerance of 40 covers the rounding of many small values
  // to whole steps.
  EXPECT_NEAR(double(total), 255.0, 40.0) << "brightness kept";
  ComPtr<IDirect3DSurface9> bound;
  dev()->GetRenderTarget(0, &bound);
  // The blur has to bind the caller's target again once it is done.
  EXPECT_EQ(bound.Get(), screen.Get());
}

// An effect that drew with an off-screen target holds it twice: on the parameter it was set
// on, and in the state its technique saved at Begin (the target was bound on a stage then,
// as the renderer's copy of the scene leaves it). The release pass lets go of both, so the
// device can be reset; the effect keeps its technique.
TEST_F(ManagerTest, AnEffectLetsGoOfTheOffscreenTargetsItDrewWithBeforeAReset) {
  KL_DocResManager m;
  m.MakeCurrent();
  const ComPtr<ID3DXEffect> move = m.GetEffect(KL_FileLink3(91, Utf16Of(WinePath(ZV_COMMON_RES_PATH))));
  ASSERT_NE(move, nullptr) << "effect 91 of common_res.dll";
  ComPtr<IDirect3DTexture9> scene;
  ASSERT_EQ(dev()->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &scene, nullptr),
            D3D_OK);
  // Must come before Begin, because the effect saves the bound texture at that moment.
  dev()->SetTexture(0, scene.Get());
  ASSERT_EQ(move->SetTexture("Background", scene.Get()), D3D_OK);
  ASSERT_EQ(move->SetTechnique("MainFX"), D3D_OK);
  UINT passes = 0;
  ASSERT_EQ(dev()->BeginScene(), D3D_OK);
  ASSERT_EQ(move->Begin(&passes, 0), D3D_OK);
  // An empty pass is enough; no drawing is needed for the effect to hold the texture.
  move->BeginPass(0);
  move->EndPass();
  move->End();
  dev()->EndScene();
  // The test's own reference would by itself make the Reset fail, so it has to go first.
  scene.Reset();
  m.InvalidateDeviceObjects();
  EXPECT_EQ(device_->Reset(), D3D_OK);
  m.RestoreDeviceObjects();
  D3DXTECHNIQUE_DESC technique{};
  ASSERT_EQ(move->GetTechniqueDesc(move->GetCurrentTechnique(), &technique), D3D_OK);
  // The release pass may drop textures but must leave the chosen technique in place, since callers
  // do not set it again after a Reset.
  EXPECT_STREQ(technique.Name, "MainFX");
  Engine().losableRegistry = nullptr;
  Engine().resourceManager = nullptr;
}

}  // namespace
}  // namespace zv::test
