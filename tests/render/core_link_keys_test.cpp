// Document links, stamps and GUIDs as resource keys.
#include <gtest/gtest.h>

#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "render/core/link_keys.h"

namespace zv {
namespace {

// Checks that a path with a 64-bit stamp, or a GUID, becomes a resource key without loss. KeyOf
// splits the stamp into a 32-bit id and extra, StampOf joins them again, and ReadNamedStamp builds
// the same kind of key from a byte stream. LowerExtension is checked on paths alone.
TEST(LinkKeys, StampSplitsIntoIdAndExtraAndBack) {
  struct Case {
    int64_t stamp;
    int32_t id, extra;
  };
  const Case cases[] = {
      {5, 5, 0},
      {int64_t(0x0000000100000002), 2, 1},
      {-1, -1, -1},
      {int64_t(0x7FFFFFFF80000000), int32_t(0x80000000u), 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    const LinkKey key = KeyOf(KL_FileLink3(FileLinkData{u"common_res.dll", c.stamp}));
    EXPECT_EQ(key.name, u"common_res.dll");
    EXPECT_EQ(key.id, c.id) << c.stamp;
    EXPECT_EQ(key.extra, c.extra) << c.stamp;
    // Joining must not sign-extend a negative id: 0x80000000 with extra 0x7FFFFFFF has to give
    // 0x7FFFFFFF80000000, with no ones spilling into the upper half.
    EXPECT_EQ(StampOf(key), c.stamp);
  }
}

TEST(LinkKeys, SamePathOtherStampIsAnotherKey) {
  const LinkKey a = KeyOf(KL_FileLink3(5, u"common_res.dll"));
  const LinkKey b = KeyOf(KL_FileLink3(6, u"common_res.dll"));
  EXPECT_TRUE(a < b || b < a);
  EXPECT_EQ(a.id, 5);
}

TEST(LinkKeys, NamedStampReadsNameThenSixtyFourBits) {
  DocumentWriter w;
  w.WriteWString(u"fire.png");
  w.WriteQWord(0x0000000300000009ull);
  w.WriteInt(77);
  ResourceBuffer buffer(w.Bytes().data(), w.Size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  const LinkKey key = ReadNamedStamp(ctx);
  EXPECT_EQ(key.name, u"fire.png");
  EXPECT_EQ(key.id, 9);
  EXPECT_EQ(key.extra, 3);
  EXPECT_EQ(ctx.Int(), 77) << "exactly twelve bytes after the name";

  // Cutting 8 bytes drops the trailing int and the stamp's upper 4 bytes, so the stamp runs out
  // halfway through.
  ResourceBuffer truncated(w.Bytes().data(), w.Size() - 8);
  KL_IOF_R<ResourceBuffer> short_archive(&truncated);
  ReadContext short_ctx{&short_archive};
  ReadNamedStamp(short_ctx);
  EXPECT_TRUE(short_ctx.Failed());
}

TEST(LinkKeys, GuidBytesRoundTripAndOrderByBytes) {
  const Guid g = *ParseBracedGuid(u"{01020304-0506-0708-090A-0B0C0D0E0F10}");
  const GuidKey key = KeyOf(g, u"target", true);
  EXPECT_EQ(key.guid[0], 0x04) << "little-endian first field, as the platform lays it out";
  EXPECT_EQ(GuidOf(key.guid), g);
  const GuidKey other = KeyOf(*ParseBracedGuid(u"{02020304-0506-0708-090A-0B0C0D0E0F10}"));
  // In memory the first fields are 04 03 02 01 and 04 03 02 02, so three bytes tie and the fourth
  // decides.
  EXPECT_TRUE(key < other);
  EXPECT_FALSE(KeyOf(g, u"a") < KeyOf(g, u"b")) << "name takes no part in the order";
}

TEST(LinkKeys, LowerExtensionFromTheLastDot) {
  // The folder name holds a dot too, which must not start the extension.
  EXPECT_EQ(LowerExtension(u"C:\\x.y\\Common_Res.DLL"), u".dll");
  EXPECT_EQ(LowerExtension(u"anim.GIF"), u".gif");
  EXPECT_EQ(LowerExtension(u"noext"), u"");
}

}  // namespace
}  // namespace zv
