// KL_ParticleOriginGenerator: a static generator that emits element records from its
// position into a sector of directions, at a rate scaled by the time line's value (the
// fireworks and the smoke stand on it). An element carries a short list of step functions
// that move, grow, fade and turn it over its life.
#pragma once

#include <array>
#include <vector>

#include "particles/core/origin_clock.h"
#include "particles/core/static_generator.h"

namespace zv {

enum class ElementStep : uint8_t {
  kKinetic,  // position += v dt + a dt^2 / 2; v += a dt
  kGrow,     // size += r dt
  kFadeIn,   // alpha += r dt while life > h
  kFadeOut,  // alpha -= r dt while h > life
  kTurn,     // both axes turned about z by dt x w degrees
};

struct ElementStepEntry {
  ElementStep step = ElementStep::kKinetic;
  float rate = 0, threshold = 0;
};

// One emitted element. Its step functions live in the record itself, so an element
// costs no allocation of its own.
struct OriginElement {
  static constexpr size_t kMaxSteps = 8;

  // Appends a step function (a list that is full ignores it).
  void AddStep(ElementStep step, float rate = 0, float threshold = 0);
  // Every step function in order.
  void Step(float dt);

  float life = -1.0f;  // seconds left
  Vec3 position;
  Vec3 velocity{0, -200, 0};
  Vec3 acceleration;
  Vec3 axis_x, axis_y;  // the quad's half axes
  float size = 100.0f;
  float alpha = 1.0f;
  std::array<ElementStepEntry, kMaxSteps> steps{};
  uint8_t step_count = 0;
};

class KL_ParticleOriginGenerator : public StoredLevel<KL_ParticleOriginGenerator, KL_StaticGenerator> {
 public:
  static constexpr char16_t kTag[] = u"KL_ParticleOriginGenerator";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_ParticleOriginGenerator;
    return Fields(Stored("element_life", &C::element_life).Notified(), Stored("element_rate", &C::element_rate),
                  Stored("element_size", &C::element_size), Stored("sector_direction", &C::sector),
                  Stored("sector_opening", &C::sector, &MediaSector::spread).Since(2),
                  Stored("origin_speed", &C::origin_speed));
  }
  // Elements alive at once, and emitted per second, at most: a stored rate cannot flood
  // the frame (the layers hold no more quads than this anyway).
  static constexpr size_t kMaxElements = 16384;
  static constexpr float kMaxRate = 100000.0f;

  KL_ParticleOriginGenerator();
  KL_ParticleOriginGenerator(const KL_ParticleOriginGenerator&) = default;

  // The origin clock's step, then the elements' steps and the emission.
  void Update(float t, QuadLayers* layers) override;
  // A new element at the position, flying at 100 px/s in a random direction of the sector.
  virtual void CreateElement(OriginElement& element);

  // The origin clock for local time t; returns its step.
  float StepOriginClock(float t) { return origin_clock.Advance(t, origin_speed.Factor()); }
  // Every element steps and those whose life ran out go (in order), then one element is
  // emitted per 1 / (time line value x rate) seconds of clock.
  void EmitElements(float dt);

  UINTSclaleTo<float> element_life{0, 0.04f};  // seconds
  MediaParamT<uint32_t> element_rate;          // per second at time line value 1
  MediaParamT<uint32_t> element_size;          // pixels
  MediaSector sector;                          // direction and opening, degrees
  MediaSpeedParam origin_speed;                // speed of the origin clock
  std::vector<OriginElement> elements;
  OriginClock origin_clock;
};

}  // namespace zv
