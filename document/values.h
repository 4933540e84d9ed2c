// Plain value types of parameters (the platform's vector and point layouts, without the
// platform headers).
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace zv {

using mrv_string = std::u16string;

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend bool operator==(const Vec4&, const Vec4&) = default;
};

struct PointI {
  int32_t x = 0, y = 0;
  friend bool operator==(const PointI&, const PointI&) = default;
};

struct FontData {
  int32_t size = 32;
  int32_t weight = 700;
  int32_t style = 0;
  std::u16string face = u"Arial";
  friend bool operator==(const FontData&, const FontData&) = default;
};

// Float to integer as the platform's compiled code converts (truncation toward zero; a value
// outside the int32 range, or NaN, gives INT32_MIN) instead of the undefined conversion.
inline int32_t TruncateToInt32(float v) {
  if (!(v > -2147483904.0f && v < 2147483648.0f)) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace zv
