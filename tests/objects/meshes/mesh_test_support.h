// Shared by the 3D mesh object tests: the family's classes registered, a tagged record read
// back through the main registry, and matrix comparisons.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "document/class_table.h"
#include "document/document_writer.h"
#include "document/resource_buffer.h"
#include "objects/meshes/core/meshes_registration.h"
#include "render/core/matrix.h"

namespace zv::test {

inline void RegisterMeshes() {
  static constexpr AreaRegistrar kAreas[] = {RegisterMeshClasses};
  RegisterDocumentClasses(kAreas);
}

// One tagged object read from `bytes`; `whole` tells whether the record was read to its
// end without failing.
template <class T>
std::unique_ptr<T> ReadMeshRecord(const std::vector<uint8_t>& bytes, bool* whole = nullptr) {
  RegisterMeshes();
  ResourceBuffer buffer(bytes.data(), bytes.size());
  KL_IOF_R<ResourceBuffer> archive(&buffer);
  ReadContext ctx{&archive};
  std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().ReadTagged(ctx));
  if (whole) *whole = !buffer.Failed() && buffer.Remaining() == 0;
  auto* typed = dynamic_cast<T*>(item.get());
  if (typed) item.release();
  return std::unique_ptr<T>(typed);
}

inline std::vector<uint8_t> WrittenRecord(const KL_IOF_Item& item) {
  DocumentWriter w;
  WriteContext ctx = w.Context();
  item.Write(ctx);
  return w.Take();
}

inline Vec3 Translation(const Matrix& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

inline ::testing::AssertionResult MatrixNear(const Matrix& got, const Matrix& want, float tolerance = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (!(std::fabs(got.m[r][c] - want.m[r][c]) <= tolerance * (1 + std::fabs(want.m[r][c]))))
        return ::testing::AssertionFailure()
               << "m[" << r << "][" << c << "] is " << got.m[r][c] << ", want " << want.m[r][c];
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult PointNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
  if (std::fabs(got.x - want.x) <= tolerance && std::fabs(got.y - want.y) <= tolerance &&
      std::fabs(got.z - want.z) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << got.x << ", " << got.y << ", " << got.z << ") is not ("
                                       << want.x << ", " << want.y << ", " << want.z << ")";
}

}  // namespace zv::test
