/*
 * Stateless arithmetic on a single sprite: colour packing, half extents from a size, and turning a
 * direction by a matrix.
 */
#include "objects/sprites/core/sprite_particle.h"

namespace zv {

uint32_t PackSpriteColour(uint8_t alphaByte, float alphaFactor, uint32_t tint) {
  // The tint's red and blue bytes trade places on the way to ARGB: alpha byte 200, factor 0.5 and
  // tint 0x0000FF give 0x64FF0000.
  const uint32_t a = static_cast<uint32_t>(TruncateToInt32(static_cast<float>(alphaByte) * alphaFactor)) & 0xFFu;
  const uint32_t r = tint & 0xFFu, g = (tint >> 8) & 0xFFu, b = (tint >> 16) & 0xFFu;
  return a << 24 | r << 16 | g << 8 | b;
}

void ApplySizeRule(SpriteParticle& sprite, uint32_t size) {
  const float s = static_cast<float>(size) * sprite.size_factor * 0.5f;
  // With size 100 and factor 1, aspect 0.5 gives half extents 50 x 25 and aspect 2 gives 25 x 50.
  if (sprite.aspect < 1) {
    sprite.half_width = s;
    sprite.half_height = s * sprite.aspect;
  } else {
    sprite.half_height = s;
    sprite.half_width = s / sprite.aspect;
  }
}

Vec3 TurnVector(Vec3 v, const Matrix& m) {
  return {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
          v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
          v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
}

}  // namespace zv
