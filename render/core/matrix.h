// 4x4 float matrices and 3-vectors in the row-vector convention of D3DX: a point is
// transformed as p x M, and A x B applies A first. The layout (m[row][col]) is that of
// D3DMATRIX, so a Matrix can be handed to Direct3D as it is.
#pragma once

#include "document/values.h"  // Vec3: one vector type for the document and the engine

namespace zv {

inline constexpr float kPi = 3.1415927f;

float Dot(Vec3 a, Vec3 b);
Vec3 Cross(Vec3 a, Vec3 b);
float Length(Vec3 a);
// The unit vector along a; the zero vector stays zero.
Vec3 Normalize(Vec3 a);

struct Matrix {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix Identity() { return {}; }
  static Matrix Translation(float x, float y, float z);
  static Matrix Scaling(float x, float y, float z);
  // Rotation by `radians` about `axis` (normalised here), same sense as D3DXMatrixRotationAxis.
  static Matrix RotationAxis(Vec3 axis, float radians);
  static Matrix RotationX(float radians);
  static Matrix RotationZ(float radians);
  static Matrix LookAtLH(Vec3 eye, Vec3 at, Vec3 up);
  static Matrix OrthoOffCenterLH(float left, float right, float bottom, float top, float zn,
                                 float zf);
  // As D3DXMatrixOrthoOffCenterRH: depth runs along -z.
  static Matrix OrthoOffCenterRH(float left, float right, float bottom, float top, float zn,
                                 float zf);
  // As D3DXMatrixPerspectiveFovLH: vertical field of view, width / height.
  static Matrix PerspectiveFovLH(float fovY, float aspect, float zn, float zf);

  bool IsIdentity() const;
};

Matrix operator*(const Matrix& a, const Matrix& b);
// The inverse of m; identity when m is singular.
Matrix Inverse(const Matrix& m);
// p x M with w = 1, divided by the resulting w (D3DXVec3TransformCoord).
Vec3 TransformCoord(Vec3 p, const Matrix& m);

inline float DegreesToRadians(float degrees) { return degrees * 2.0f * kPi / 360.0f; }

}  // namespace zv
