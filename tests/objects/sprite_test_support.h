// Shared by the sprite tests: records written and read back through the main registry, a
// time line held at a chosen state and value, and a sprite object's sprites and quads in
// memory, advanced frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "document/timeline.h"
#include "objects/sprites/core/sprites_registration.h"
#include "objects/sprites/core/sprite_set.h"

namespace zv::test {

inline void RegisterObjectTestClasses() {
  static constexpr AreaRegistrar kAreas[] = {RegisterSpriteClasses};
  RegisterDocumentClasses(kAreas);
}

inline std::vector<uint8_t> WrittenBytes(const KL_IOF_Item& item) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  item.Write(ctx);
  return w.Take();
}

// The tagged object of `bytes` read through the main registry; `whole` tells whether it
// was read to its end without failing.
template <class T>
std::unique_ptr<T> ReadObject(const std::vector<uint8_t>& bytes, bool* whole = nullptr) {
  RegisterObjectTestClasses();
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().ReadTagged(ctx));
  if (whole) *whole = !buffer.Failed() && buffer.Remaining() == 0;
  auto* typed = dynamic_cast<T*>(item.get());
  if (typed) item.release();
  return std::unique_ptr<T>(typed);
}

// Written, read back whole, and (unless its reader converts what it read) written again to
// the same bytes.
template <class T>
std::unique_ptr<T> RoundTripObject(const T& object, bool readerConverts = false) {
  const std::vector<uint8_t> bytes = WrittenBytes(object);
  bool whole = false;
  auto back = ReadObject<T>(bytes, &whole);
  EXPECT_TRUE(back);
  EXPECT_TRUE(whole);
  if (back && !readerConverts) {
    EXPECT_EQ(WrittenBytes(*back), bytes);
  }
  return back;
}

// A time line that stays at the state and value a test gives it.
class HeldTimeLine final : public MRV_Timing {
 public:
  float Update(float now) override { return now; }
  void Reset() override {}
  void Write(WriteContext&) const override {}
  void Hold(int32_t s, float v) {
    state = s;
    value = v;
  }
};

inline HeldTimeLine* HoldTimeLine(MRV_SmartTiming& timing, int32_t state, float value) {
  auto* line = new HeldTimeLine;
  line->Hold(state, value);
  timing.SetTiming(KL_SafePtr<MRV_Timing>(line));
  return line;
}

// A description's sprites in memory: made at construction (the count callback), moved by
// Step as the run-time object moves them.
template <class T>
struct Sprites {
  explicit Sprites(T& d, float imageAspect = 1.0f) : description(d), set(d, quads, imageAspect) {}
  void Step(float t) {
    description.changed = false;
    set.AdvanceSprites(t);
    set.BuildQuads();
  }
  SpriteParticle& operator[](size_t i) { return set.sprites()[i]; }
  const SpriteVertex* Quad(size_t i) const { return &quads.vertices[4 * i]; }

  T& description;
  MemorySpriteQuads quads;
  SpriteSet set;
};

}  // namespace zv::test
