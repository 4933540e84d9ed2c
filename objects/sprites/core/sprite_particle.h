// One sprite of a sprite object (its place, motion, extents, axes, texture ranges, alpha
// and the values its class keeps in it) and the vertex layout its quad is written in.
#pragma once

#include <cstdint>

#include "document/values.h"
#include "render/core/matrix.h"

namespace zv {

// Position, packed ARGB colour, u v: the platform's XYZ|DIFFUSE|TEX1 (24 bytes).
struct SpriteVertex {
  float x = 0, y = 0, z = 0;
  uint32_t color = 0;
  float u = 0, v = 0;
  friend bool operator==(const SpriteVertex&, const SpriteVertex&) = default;
};
static_assert(sizeof(SpriteVertex) == 24);

struct SpriteParticle {
  Vec3 aux;                 // zeroed on placement; direction signs of the flows
  Vec3 velocity;            // pixels per second of the class's clock
  Vec3 position{100, 100, 0};
  float size_factor = 1;
  float v_range[2] = {0, 1};
  float u_range[2] = {0, 1};
  float half_width = 0;     // negative: the quad is mirrored
  float half_height = 0;
  float aspect = 1;         // height / width of the image (of one strip frame x frames)
  Vec3 x_axis{1, 0, 0};
  Vec3 y_axis{0, 1, 0};
  float alpha_factor = 1;
  float last_change = 0;    // time of the last random change
  // The five values free for the classes (first to fifth, as the classes use them).
  float wait = 0;           // first: the lightning's dark time, seconds
  int32_t edge = -1;        // second: the edge a flow sprite is being handled at
  int32_t reentering = 0;   // third: a flow sprite coming back in
  float pause_end = 0;      // fourth: end of a flow sprite's pause
  float pause_clock = 0;    // fifth: a flow sprite's pause clock
  bool waiting = false;     // a flow sprite that stands still
  uint32_t colour = 0;      // packed ARGB
  float pulse_rate = 0;     // the description's rate with a random sign
  Matrix class_matrix;      // the fog's turn per frame
};

// ARGB from the alpha byte times the sprite's factor (truncated to 8 bits) and a COLORREF
// tint (red in its low byte).
uint32_t PackSpriteColour(uint8_t alphaByte, float alphaFactor, uint32_t tint);

// Half extents from a size in pixels along the sprite's longer side: s = size x size
// factor x 0.5; an image wider than high gets s x aspect across, a higher one s / aspect.
void ApplySizeRule(SpriteParticle& sprite, uint32_t size);

// p x M for a direction (M's translation left out).
Vec3 TurnVector(Vec3 v, const Matrix& m);

}  // namespace zv
