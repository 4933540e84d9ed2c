// Reading and writing a light's whole record (its own level, then the picture renderer's
// level) as the slide reads its renderer: the tag, the version, then the body.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/document_writer.h"
#include "document/resource_buffer.h"

namespace zv::test {

// The light of type T read from a tagged record; null when the tag is another or the read
// fails. `whole`: the record was read to its end without running out.
template <class T>
std::unique_ptr<T> ReadLight(const std::vector<uint8_t>& bytes, bool* whole = nullptr) {
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  const std::u16string tag = ctx.WString();
  const int32_t version = ctx.Int();
  if (whole) *whole = false;
  if (tag != std::u16string(T::kTag)) return nullptr;
  auto light = std::make_unique<T>();
  if (!light->Read(ctx, version)) return nullptr;
  if (whole) *whole = !buffer.Failed() && buffer.Remaining() == 0;
  return light;
}

inline std::vector<uint8_t> WrittenLight(const KL_IOF_Item& light) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  light.Write(ctx);
  return w.Take();
}

template <class T>
std::unique_ptr<T> RoundTripLight(const T& light) {
  bool whole = false;
  auto back = ReadLight<T>(WrittenLight(light), &whole);
  EXPECT_TRUE(whole) << "the record was not read to its end";
  return back;
}

// The picture renderer's level as a light's record ends: a picture link and a camera that
// moves at random with zoom 150.
inline void PictureLevel(DocumentWriter& w) {
  w.WriteLevel(u"KL_2D_Light", 3);
  w.WriteWString(u"picture.jpg");
  w.WriteInt64(77);
  w.WriteLevel(u"KLV_Camera", 3);
  w.WriteInt(1);        // mode
  w.WriteUInt(0);       // target width
  w.WriteUInt(0);       // target height
  w.WriteInt(0);        // no path points
  w.WriteUInt(150);     // zoom
  w.WriteUInt(50);      // speed
  w.WriteWString(u"");  // image link
  w.WriteInt64(0);
}

inline void Link(DocumentWriter& w, std::u16string_view path, int64_t stamp) {
  w.WriteWString(path);
  w.WriteInt64(stamp);
}

}  // namespace zv::test
