// Test doubles of the engine-family systems: a run-time object with its parts in memory
// and a look loaded as a test says, a drawing target that records what a system asks of
// its effect, and the record helpers of this family.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "document/abobj_constructor.h"
#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "particles/systems/core/particle_system_ctrl.h"
#include "particles/systems/core/systems_registration.h"
#include "support/tagged_record_io.h"

namespace zv::test {

// A sprite of width x height pixels with optional frame delays.
inline SpriteFrames Sprite(uint32_t width = 64, uint32_t height = 32, std::vector<float> delays = {}) {
  SpriteFrames s;
  s.width = width;
  s.height = height;
  s.aspect = width ? static_cast<float>(height) / static_cast<float>(width) : 1.0f;
  s.delays = std::move(delays);
  s.texture_count = s.delays.empty() ? 1 : s.delays.size();
  return s;
}

class TestMech final : public ParticleMech {
 public:
  ParticleParts& Parts() override { return parts; }
  void LoadLook(ParticleProps& look) override {
    ++loads;
    look.sprites.clear();
    if (with_sprite) look.sprites.push_back(sprite);
  }

  MemoryParticleParts parts;
  SpriteFrames sprite = Sprite();
  bool with_sprite = true;
  int loads = 0;
};

// Every call as a line of text.
class RecordingParticleTarget final : public ParticleDrawTarget {
 public:
  void UseLook(const ParticleProps& look) override {
    this->look = &look;
    calls.push_back("look");
  }
  bool HasEffect() const override { return has_effect; }
  bool HasFrame(size_t) const override { return has_frame; }
  void SetTexture(const char* name, ParticleTexture texture, size_t index) override {
    static const char* kinds[] = {"frame", "glow", "background"};
    calls.push_back(std::string("texture ") + name + " " + kinds[static_cast<int>(texture)] +
                    (texture == ParticleTexture::kFrame ? " " + std::to_string(index) : ""));
  }
  void SetFloat(const char* name, float value) override {
    calls.push_back(std::string("float ") + name + " " + Text(value));
  }
  void SetFloatArray(const char* name, const float* values, uint32_t count) override {
    std::string line = std::string("floats ") + name;
    for (uint32_t i = 0; i < count; ++i) line += " " + Text(values[i]);
    calls.push_back(line);
  }
  void SetTechnique(const char* name) override { calls.push_back(std::string("technique ") + name); }
  bool BeginGlow() override {
    calls.push_back("begin glow");
    return glow_ready;
  }
  void EndGlow(uint32_t extra) override { calls.push_back("end glow " + std::to_string(extra)); }
  void DrawPart(size_t part, const char* technique) override {
    calls.push_back("draw " + std::to_string(part) + " " + (technique ? technique : "(current)"));
  }
  void DrawPictureQuad() override { calls.push_back("picture quad"); }

  static std::string Text(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
  }

  bool has_effect = true;
  bool has_frame = true;
  bool glow_ready = true;
  const ParticleProps* look = nullptr;
  std::vector<std::string> calls;
};

inline void RegisterParticleSystems() {
  static constexpr AreaRegistrar kAreas[] = {RegisterParticleSystemClasses};
  RegisterDocumentClasses(kAreas);
}

// One tagged object read from `bytes` with this family's classes registered.
template <class T>
std::unique_ptr<T> ReadTaggedAs(const std::vector<uint8_t>& bytes, bool* consumed_all = nullptr) {
  return ReadTaggedThrough<T>(RegisterParticleSystems, bytes, consumed_all);
}

template <class T>
std::unique_ptr<T> RoundTrip(const T& object, bool* consumed_all = nullptr) {
  return ReadTaggedAs<T>(Written(object), consumed_all);
}

}  // namespace zv::test
