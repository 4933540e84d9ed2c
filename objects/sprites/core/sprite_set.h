// The sprites of one sprite object and the quads they are drawn as: the device-free half
// of the run-time geometry. The count parameter's callback makes or drops sprites (new ones
// are placed by the class's InitParticle); each frame advances the description's two
// clocks and moves every sprite; BuildQuads writes one quad per sprite into the store.
#pragma once

#include <cstdint>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/control_holder.h"
#include "objects/sprites/core/sprite_particle.h"

namespace zv {

class KL_BaseSpriteProp;

// Where the quads go: vertex buffers on the device, memory in tests.
class SpriteQuadStore {
 public:
  virtual ~SpriteQuadStore() = default;
  // Storage for exactly n quads in place of the old (4n vertices, indices 0 1 2 2 1 3
  // per quad); returns how many it holds (0 when none could be made).
  virtual uint32_t MakeQuads(uint32_t n) = 0;
  virtual uint32_t QuadCapacity() const = 0;
  // The vertices to write (4 per quad held); null when they cannot be written.
  virtual SpriteVertex* Lock() = 0;
  virtual void Unlock() = 0;
};

class MemorySpriteQuads final : public SpriteQuadStore {
 public:
  uint32_t MakeQuads(uint32_t n) override;
  uint32_t QuadCapacity() const override { return static_cast<uint32_t>(vertices.size() / 4); }
  SpriteVertex* Lock() override {
    ++lock_calls;
    return vertices.empty() ? nullptr : vertices.data();
  }
  void Unlock() override {}

  std::vector<SpriteVertex> vertices;
  int make_calls = 0;
  int lock_calls = 0;
};

class SpriteSet {
 public:
  // Attaches the count callback to the description, which makes the first sprites;
  // `imageAspect` is the sprite image's (height / width).
  SpriteSet(KL_BaseSpriteProp& description, SpriteQuadStore& store, float imageAspect = 1.0f);
  SpriteSet(const SpriteSet&) = delete;
  SpriteSet& operator=(const SpriteSet&) = delete;

  // The count callback: new sprites are placed through InitParticle, extra ones dropped
  // from the end; a nonzero count remakes the storage (a count of 0 keeps it, and then no
  // quads are written).
  void SetCount(uint32_t n);
  // The view clock, the sprite clock, then every sprite's UpdateParticle in list order.
  void AdvanceSprites(float t);
  // One quad per sprite when the storage holds exactly the sprites; false otherwise.
  bool BuildQuads();
  // The sprites' texture coordinates stretched to (0..uScale, 0..vScale), ends swapped by
  // the flips (engine-side frames inside a larger texture).
  void ScaleTexCoords(float uScale, float vScale);
  // The bounds of each sprite's four corners.
  void AppendBounds(std::vector<CoveredRect>* list) const;

  // The quads drawn this frame: the description's draw count, at most the sprites held.
  uint32_t DrawCount() const;

  std::vector<SpriteParticle>& sprites() { return sprites_; }
  const std::vector<SpriteParticle>& sprites() const { return sprites_; }
  KL_BaseSpriteProp& description() const { return description_; }
  uint32_t strip_frame() const { return strip_frame_; }
  float last_strip_switch() const { return last_strip_switch_; }

 private:
  void AdvanceStrip();
  void WriteQuad(const SpriteParticle& sprite, SpriteVertex* v) const;

  KL_BaseSpriteProp& description_;
  SpriteQuadStore& store_;
  float image_aspect_;
  std::vector<SpriteParticle> sprites_;
  float last_strip_switch_ = 0;
  uint32_t strip_frame_ = 0;
  ControlHolder<SpriteSet> callbacks_{this};  // last: leaves the count parameter first
};

}  // namespace zv
