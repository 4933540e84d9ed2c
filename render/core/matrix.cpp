/*
 * Provides the vector helpers and the builders, product and inverse of 4x4 matrices. The builders
 * start from the identity a default Matrix holds and overwrite just the cells that differ, with
 * translation in row 3. Their results are chained with operator* and reach points through
 * TransformCoord, which also performs the perspective divide.
 */
#include "render/core/matrix.h"

#include <cmath>
#include <utility>

namespace zv {

float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(Vec3 a) { return std::sqrt(Dot(a, a)); }
Vec3 Normalize(Vec3 a) {
  const float len = Length(a);
  return len > 0 ? a * (1.0f / len) : Vec3{};
}

Matrix Matrix::Translation(float x, float y, float z) {
  Matrix r;
  r.m[3][0] = x;
  r.m[3][1] = y;
  r.m[3][2] = z;
  return r;
}

Matrix Matrix::Scaling(float x, float y, float z) {
  Matrix r;
  r.m[0][0] = x;
  r.m[1][1] = y;
  r.m[2][2] = z;
  return r;
}

// The axis must not be zero: that would leave cos on the diagonal and nothing else, which scales
// instead of rotating. About (0, 0, 1) by 90 degrees, m[0][1] is 1, so (1, 0, 0) turns to (0, 1,
// 0), as with RotationZ.
Matrix Matrix::RotationAxis(Vec3 axis, float radians) {
  const Vec3 v = Normalize(axis);
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  const float t = 1.0f - c;
  Matrix r;
  r.m[0][0] = t * v.x * v.x + c;
  r.m[1][0] = t * v.x * v.y - s * v.z;
  r.m[2][0] = t * v.x * v.z + s * v.y;
  r.m[0][1] = t * v.y * v.x + s * v.z;
  r.m[1][1] = t * v.y * v.y + c;
  r.m[2][1] = t * v.y * v.z - s * v.x;
  r.m[0][2] = t * v.z * v.x - s * v.y;
  r.m[1][2] = t * v.z * v.y + s * v.x;
  r.m[2][2] = t * v.z * v.z + c;
  return r;
}

Matrix Matrix::RotationX(float radians) {
  Matrix r;
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

Matrix Matrix::RotationZ(float radians) {
  Matrix r;
  const float s = std::sin(radians);
  const float c = std::cos(radians);
  r.m[0][0] = c;
  r.m[0][1] = s;
  r.m[1][0] = -s;
  r.m[1][1] = c;
  return r;
}

// Requires eye and at to differ and up not to be parallel to the line between them; otherwise an
// axis becomes zero and the view collapses.
Matrix Matrix::LookAtLH(Vec3 eye, Vec3 at, Vec3 up) {
  const Vec3 z = Normalize(at - eye);
  const Vec3 x = Normalize(Cross(up, z));
  // Already of unit length, since z and x are perpendicular unit vectors.
  const Vec3 y = Cross(z, x);
  Matrix r;
  // The axes fill columns, not rows: this is the transposed, hence inverse, rotation. Row 3 then
  // brings the eye to the origin.
  r.m[0][0] = x.x; r.m[0][1] = y.x; r.m[0][2] = z.x;
  r.m[1][0] = x.y; r.m[1][1] = y.y; r.m[1][2] = z.y;
  r.m[2][0] = x.z; r.m[2][1] = y.z; r.m[2][2] = z.z;
  r.m[3][0] = -Dot(x, eye);
  r.m[3][1] = -Dot(y, eye);
  r.m[3][2] = -Dot(z, eye);
  return r;
}

// Maps left..right and bottom..top to -1..1 and zn..zf to 0..1, so no pair may be equal. With left
// 0 and right 800, x = 800 gives 2 - 1 = 1. Passing bottom greater than top flips y.
Matrix Matrix::OrthoOffCenterLH(float left, float right, float bottom, float top, float zn,
                                float zf) {
  Matrix r;
  r.m[0][0] = 2.0f / (right - left);
  r.m[1][1] = 2.0f / (top - bottom);
  r.m[2][2] = 1.0f / (zf - zn);
  r.m[3][0] = (left + right) / (left - right);
  r.m[3][1] = (top + bottom) / (bottom - top);
  r.m[3][2] = zn / (zn - zf);
  return r;
}

Matrix Matrix::OrthoOffCenterRH(float left, float right, float bottom, float top, float zn,
                                float zf) {
  Matrix r = OrthoOffCenterLH(left, right, bottom, top, zn, zf);
  // The sign of the depth scale is the sole difference: z = -zn now gives 0 and z = -zf gives 1.
  r.m[2][2] = 1.0f / (zn - zf);
  return r;
}

Matrix Matrix::PerspectiveFovLH(float fovY, float aspect, float zn, float zf) {
  const float yScale = 1.0f / std::tan(fovY / 2.0f);
  Matrix r;
  r.m[0][0] = yScale / aspect;
  r.m[1][1] = yScale;
  r.m[2][2] = zf / (zf - zn);
  // Copies view depth into w, so that the later divide shrinks distant points. At z = zf the depth
  // is zf / zf = 1, at z = zn it is 0.
  r.m[2][3] = 1.0f;
  r.m[3][2] = -zn * zf / (zf - zn);
  r.m[3][3] = 0.0f;
  return r;
}

// Compares exactly: a product that merely rounds close to identity is reported as not identity.
bool Matrix::IsIdentity() const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
  return true;
}

Matrix operator*(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

Matrix Inverse(const Matrix& in) {
  // Gauss-Jordan elimination with partial pivoting, in double for accuracy.
  double a[4][8];
  // The left half starts as the input and the right half as identity; the row operations that
  // reduce the left to identity turn the right into the inverse.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = in.m[r][c];
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    // The threshold is absolute, and the caller cannot tell this fallback from a genuine identity
    // inverse.
    if (std::fabs(a[pivot][col]) < 1e-30) return Matrix{};
    if (pivot != col)
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    // Saved first because the loop overwrites a[col][col]; f below is saved for the same reason.
    const double inv = 1.0 / a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] *= inv;
    for (int r = 0; r < 4; ++r) {
      if (r == col || a[r][col] == 0.0) continue;
      const double f = a[r][col];
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  Matrix out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out.m[r][c] = static_cast<float>(a[r][c + 4]);
  return out;
}

Vec3 TransformCoord(Vec3 p, const Matrix& m) {
  const float x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
  const float y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
  const float z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
  const float w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
  // After a perspective matrix w is the view depth, so a point in the eye's plane lands here and
  // is returned undivided.
  if (w == 0.0f) return {x, y, z};
  return {x / w, y / w, z / w};
}

}  // namespace zv
