// ParticleProps: the look of an engine-family system's particles (images, effect, size,
// colour and transparency, life ramps, jitter, spin, blend mode and glow), the birth step
// that gives a particle its ramps, the quads written for a list of particles and the
// drawing sequence: the glow pass through the blur surface, then the blend technique.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "document/file_link.h"
#include "document/media_params.h"
#include "document/stored_fields.h"
#include "particles/systems/core/engine_particle_list.h"
#include "particles/systems/core/particle_draw_target.h"
#include "particles/systems/core/particle_parts.h"
#include "render/core/frame_timer.h"

namespace zv {

// What the look knows of one image's texture state (the drawing layer holds the textures).
struct SpriteFrames {
  uint32_t width = 0, height = 0;  // image pixels
  float u_scale = 1, v_scale = 1;  // texture-coordinate extent of the image
  float aspect = 1;                // height / width
  std::vector<float> delays;       // seconds per frame; empty for a still image
  size_t texture_count = 0;        // frames that have a texture
  FrameClock clock;
};

// The technique of a blend mode: 1 adds, every other value draws over. (Only 0 and 1 are
// meaningful; a stored value outside them must not pick a technique that is not there.)
const char* BlendTechnique(int32_t blendMode);

// The glow's extra blur passes: a stored count is bounded (each pass is a full draw).
inline constexpr int32_t kMaxGlowPasses = 16;

class ParticleProps {
 public:
  static constexpr int32_t kVersion = 6;
  // Texture names of the shape index of older records.
  static const char16_t* ShapeName(int32_t shape);

  static constexpr auto StoredFields() {
    using P = ParticleProps;
    using A = ColorAlphaParam;
    return Fields(Stored("images", &P::images).Since(1), Stored("effect", &P::effect).Since(1),
                  Stored("frame_speed", &P::frame_speed).Since(1),
                  Stored("frame_direction", &P::frame_direction).Since(1),
                  Stored("flip_vertical", &P::flip_vertical).Since(1),
                  Stored("flip_horizontal", &P::flip_horizontal).Since(1), Stored("size", &P::size).Since(1),
                  Stored("colour", &P::colour, &A::color).Since(1),
                  Stored("transparency", &P::colour, &A::transparency).Since(1),
                  Stored("grow_until", &P::grow_until).Since(2), Stored("shrink_from", &P::shrink_from).Since(2),
                  Stored("fade_in_until", &P::fade_in_until).Since(2),
                  Stored("fade_out_from", &P::fade_out_from).Since(2),
                  Stored("size_jitter", &P::size_jitter).Since(2), Stored("alpha_jitter", &P::alpha_jitter).Since(2),
                  Stored("spin_direction", &P::spin_direction).Since(2),
                  Stored("spin_speed", &P::spin_speed).Since(2), Stored("spin_jitter", &P::spin_jitter).Since(2),
                  Stored("blend_mode", &P::blend_mode).Since(2), Stored("size_start", &P::size_start).Since(3),
                  Stored("size_end", &P::size_end).Since(3), Stored("alpha_start", &P::alpha_start).Since(3),
                  Stored("alpha_end", &P::alpha_end).Since(3), Stored("orientation", &P::orientation).Since(4),
                  Stored("start_angle", &P::start_angle).Since(4), Stored("angle_spread", &P::angle_spread).Since(4),
                  Stored("glow_mode", &P::glow_mode).Since(5), Stored("blur_quality", &P::blur_quality).Since(5),
                  Stored("glow_colour", &P::glow_colour).Since(5),
                  Stored("glow_brightness", &P::glow_brightness).Since(5),
                  Stored("glow_passes", &P::glow_passes).Since(5),
                  Custom("glow_effect", &P::ReadGlowEffect, &P::WriteGlowEffect).Since(6));
  }

  ParticleProps();
  // Every stored member (its value, scale and offset); the run-time sprites start empty.
  ParticleProps(const ParticleProps& other);
  ParticleProps& operator=(const ParticleProps&) = delete;

  // The block's fields at `version`, then what older blocks imply.
  void ReadBlock(ReadContext& ctx, int32_t version);
  void WriteBlock(WriteContext& ctx) const;

  // The frame-speed and spin clocks, then every image's frames.
  void Advance(float t);
  // After the routines a system has given a new particle: the age routine (`lifetime` L
  // long), the size and alpha ramps, the random factors, spin and initial rotation.
  void InitParticleRoutines(EngineParticle& p, ParticleRoutine ageRoutine, float lifetime) const;
  // One quad per particle, in list order, into part `part` (`size` pixels wide at size
  // factor 1). Nothing is written when the part cannot be locked.
  void BuildQuads(const EngineParticleList& particles, ParticleParts& parts, float size, size_t part) const;
  // The glow pass when it is on, then the particles with the blend technique. Nothing is
  // drawn without an effect or a first image.
  void Render(ParticleDrawTarget& target, size_t part) const;
  // Vertex colour of the colour parameter and its transparency scaled by `alphaFactor`.
  uint32_t PackColor(float alphaFactor) const;
  // The base texture coordinates of a quad's four vertices (flips applied), u then v.
  void BaseTexCoords(float uv[8]) const;
  // The first image's frames; null without one.
  const SpriteFrames* FirstSprite() const { return sprites.empty() ? nullptr : &sprites.front(); }

  MediaParamT<mrv_string> texture_name;
  ImageLinkList images;
  KL_HLSLEffectFile effect;
  MediaSpeedParam frame_speed;
  MediaParamT<int32_t> frame_direction;  // 0 forward, else backward
  MediaParamT<int32_t> flip_vertical;
  MediaParamT<int32_t> flip_horizontal;
  MediaParamT<uint32_t> size;  // pixels at size factor 1
  ColorAlphaParam colour;
  UINTSclaleTo<float> grow_until{0, 0.01f};
  UINTSclaleTo<float> shrink_from{100, 0.01f};
  UINTSclaleTo<float> fade_in_until{0, 0.01f};
  UINTSclaleTo<float> fade_out_from{100, 0.01f};
  MRV_JitterMediaPrm size_jitter;
  MRV_JitterMediaPrm alpha_jitter;
  MediaParamT<int32_t> spin_direction;  // 0 positive, 1 negative, 2 random sign
  MediaSpeedParam spin_speed;
  MRV_JitterMediaPrm spin_jitter;
  MediaParamT<int32_t> blend_mode;  // 0 over, 1 added
  UINTSclaleTo<float> size_start{0, 0.01f};
  UINTSclaleTo<float> size_end{0, 0.01f};
  UINTSclaleTo<float> alpha_start{0, 0.01f};
  UINTSclaleTo<float> alpha_end{0, 0.01f};
  MediaParamT<int32_t> orientation;  // 0 as born, 1 along the velocity, 2 spinning
  MediaParamT<uint32_t> start_angle;   // degrees
  MediaParamT<uint32_t> angle_spread;  // +- degrees
  MediaParamT<int32_t> glow_mode;      // 0 none, 1 normal, 2 or more screen
  MediaParamT<uint32_t> blur_quality{50};
  SmartCOLORREF glow_colour{0xFFFF};
  UINTSclaleTo<float> glow_brightness{100, 0.02f};
  MediaParamT<int32_t> glow_passes{2};

  // Run time: one per image link with a texture set, made by the run-time object.
  std::vector<SpriteFrames> sprites;

 private:
  // Always effect 202 of "common_res.dll": the stored link is read and dropped.
  void ReadGlowEffect(ReadContext& ctx, int32_t version);
  void WriteGlowEffect(WriteContext& ctx) const;
};

}  // namespace zv
