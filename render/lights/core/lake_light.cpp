/*
 * Computes the geometry and shading of a lake that mirrors a picture's lower middle band, the bump
 * matrix that turns its ripples, and a normal map made from a height image. LayOut reads the
 * record's scaled settings, while BumpMatrixAt and DeriveNormalMap depend on their arguments
 * alone. No state is kept between calls.
 */
#include "render/lights/core/lake_light.h"

#include <algorithm>
#include <cmath>

#include "render/core/matrix.h"

namespace zv {

KL_LakeLightRecord::KL_LakeLightRecord() {
  speed.SetScale(0.02f, 0.0f);
  speed.Assign(50);
  speed.Recompute();
  // Each newly built record gets its own key, whereas the defaulted copy constructor carries the
  // key over, so a copy names the same normal map.
  normal_key.guid = NewGuid();
}

// The default of 1 gives 256; a stored 9 counts as 4 and gives 2048.
uint32_t KL_LakeLightRecord::CopySide() const { return 128u << std::clamp(copy_size.Get(), 0, 4); }

namespace lake {

LakeLayout LayOut(const KL_LakeLightRecord& record, float W, float H) {
  LakeLayout out;
  const float L = record.lake_fraction.Result();
  const float s = record.bump_tiling.Result();
  const float horizon = H * (1.0f - L);
  // v falls from 1 - L at the horizon to 1 - 2L at the bottom, which flips the band lying just
  // above the horizon. With L = 0.375 and H = 800 the horizon is at 500, and v runs from 0.625 to
  // 0.25.
  const float mirrored = 1.0f - 2.0f * L;  // the picture copy's v at the lower edge
  const float atHorizon = 1.0f - L;
  const LakeVertex horizonLeft{0, horizon, 0, 0.01f, 0.01f, 0, atHorizon};
  const LakeVertex bottomLeft{0, H, 0, 0.01f, s, 0, mirrored};
  const LakeVertex bottomRight{W, H, 0, s, s, 1, mirrored};
  const LakeVertex horizonRight{W, horizon, 0, s, 0.01f, 1, atHorizon};
  out.mesh[0] = horizonLeft;
  out.mesh[1] = bottomLeft;
  out.mesh[2] = bottomRight;
  out.mesh[3] = horizonLeft;
  out.mesh[4] = bottomRight;
  out.mesh[5] = horizonRight;

  const float t = record.tint_strength.Result();
  const float u = (1.0f - record.tint_fade.Result()) * t;
  out.tint.rect = {0, horizon, W, H - horizon};
  out.tint.alpha[0] = out.tint.alpha[2] = t;  // the lower edge
  out.tint.alpha[1] = out.tint.alpha[3] = u;  // the horizon
  const float g = static_cast<float>(record.haze_height.Get());
  out.haze.rect = {0, horizon - g, W, g};
  // The haze starts with the tint's own horizon alpha, so the two quads meet without a step.
  out.haze.alpha[0] = out.haze.alpha[2] = u;  // the horizon
  out.haze.alpha[1] = out.haze.alpha[3] = 0;
  return out;
}

// A rotation by 4.5 x total radians, scaled by 0.04; a total of 0 gives the struct's default
// values.
BumpMatrix BumpMatrixAt(float total) {
  const float d = total * 0.5f * 9.0f;
  BumpMatrix m;
  m.m00 = m.m11 = 0.04f * std::cos(d);
  m.m10 = 0.04f * std::sin(d);
  m.m01 = -0.04f * std::sin(d);
  return m;
}

std::vector<uint16_t> DeriveNormalMap(const uint8_t* texels, size_t pitch, uint32_t width, uint32_t height,
                                      float shade, float amplitude) {
  std::vector<uint16_t> out;
  if (!texels || width == 0 || height == 0) return out;
  shade = std::clamp(shade, 0.0f, 1.0f);
  // All heights are finished before any normal is taken, since each normal reads its four
  // neighbours.
  std::vector<float> heights(static_cast<size_t>(width) * height);
  for (uint32_t y = 0; y < height; ++y) {
    // The grey layer's alpha runs from `shade` at the top to 0 at the bottom (at pixel centres).
    const float a = shade * (1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
    const uint8_t* row = texels + pitch * y;
    for (uint32_t x = 0; x < width; ++x) {
      const float red = static_cast<float>(row[4 * x + 2]);
      heights[static_cast<size_t>(y) * width + x] = (128.0f * a + red * (1.0f - a)) / 255.0f;
    }
  }
  auto at = [&](uint32_t x, uint32_t y) { return heights[static_cast<size_t>(y % height) * width + x % width]; };
  out.resize(heights.size());
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Adding width - 1 steps left without letting the unsigned x go below 0; the modulo in `at`
      // then wraps both edges, so the map tiles.
      const float gx = (at(x + width - 1, y) - at(x + 1, y)) * amplitude * 0.5f;
      const float gy = (at(x, y + height - 1) - at(x, y + 1)) * amplitude * 0.5f;
      const Vec3 n = Normalize({gx, gy, 1.0f});
      // A unit normal's components stay within -1..1, so the rounded values fit -127..127.
      const auto du = static_cast<int8_t>(std::lround(n.x * 127.0f));
      const auto dv = static_cast<int8_t>(std::lround(n.y * 127.0f));
      out[static_cast<size_t>(y) * width + x] =
          static_cast<uint16_t>(static_cast<uint8_t>(du) | (static_cast<uint16_t>(static_cast<uint8_t>(dv)) << 8));
    }
  }
  return out;
}

}  // namespace lake
}  // namespace zv
