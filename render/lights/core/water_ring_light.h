// The water ring light: the slide seen through a water surface on which drops fall at a
// steady rate and spread as rings. A height field is simulated on the processor; every
// frame it becomes a lit grid whose texture coordinates are bent by refraction through the
// water (index 1.333), so the picture wobbles under the rings and the light's highlight
// glints on them. The surface shows the picture alone or the finished scene.
//
// This half holds the stored record, the ripple field (its size, drops, steps, the lit and
// refracted vertices, the strip that winds round the grid) and the surface's matrices.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "document/media_params.h"
#include "document/stored_level.h"
#include "render/core/matrix.h"
#include "render/core/picture_light_record.h"

namespace zv {

class KL_WaterRingLightRecord : public StoredLevel<KL_WaterRingLightRecord, PictureLightRecord> {
 public:
  static constexpr char16_t kTag[] = u"KL_WaterRingLight";
  static constexpr int32_t kVersion = 2;
  static constexpr auto StoredFields() {
    using C = KL_WaterRingLightRecord;
    return Fields(Stored("wave_gain", &C::wave_gain).Since(2), Stored("row_density", &C::row_density).Since(2),
                  Stored("column_density", &C::column_density).Since(2),
                  Stored("drop_strength", &C::drop_strength).Since(2), Stored("damping", &C::damping).Since(2),
                  Stored("refraction_depth", &C::refraction_depth).Since(2),
                  Stored("drop_rate", &C::drop_rate).Since(2).Notified(),
                  Stored("highlight", &C::highlight).Since(2).Notified(),
                  Stored("shininess", &C::shininess).Since(2).Notified(), Stored("whole_scene", &C::whole_scene));
  }

  bool WholeScene() const { return whole_scene.Get() == 1; }

  MediaParamT<int32_t> whole_scene{0};       // 1: the rings cover the scene drawn off-screen
  MediaParamT<uint32_t> wave_gain{0};        // k = 1 + 0.02 x value
  MediaParamT<uint32_t> row_density{0};      // rows x (1 + 0.01 x value)
  MediaParamT<uint32_t> column_density{0};   // columns x (1 + 0.01 x value)
  MediaParamT<uint32_t> drop_strength{50};
  MediaParamT<uint32_t> damping{50};
  MediaParamT<uint32_t> refraction_depth{20};           // Q = value x 0.01
  UINTSclaleTo<float> drop_rate{30, 0.016666668f};      // drops per second
  UINTSclaleTo<float> highlight{90, 0.01f};             // specular level of the material
  UINTSclaleTo<float> shininess{50, 0.8f};              // specular power
};

namespace water_rings {

// The surface seen from above: the camera at (0, 120, 0) looking down.
inline constexpr Vec3 kEye{0, 120, 0};
inline constexpr Vec3 kLightDirection{0.5f, 1, -1};
// The most vertices a field holds: its strip is drawn with 16-bit indices.
inline constexpr uint32_t kMaxVertices = 65536;

struct FieldValues {
  float k = 1.0f;    // velocity-to-height gain
  float s = 0.5f;    // drop strength
  float c = 0.99f;   // damping
  float q = 0.2f;    // refraction depth
};
FieldValues ValuesOf(const KL_WaterRingLightRecord& record);
// Damping as the record gives it: 0.9882 at 49, 0.99 at 50; never 1 or more, which would
// let every ring grow for good.
float DampingOf(uint32_t value);

struct RefractionEntry {
  float x, y;
  uint32_t colour;  // an alpha byte only
};
// Built on first use, one for the process.
const std::array<RefractionEntry, 256>& RefractionTable();

// A vertex of the surface: position, normal, ARGB colour, u, v (36 bytes).
struct SurfaceVertex {
  float x, y, z;
  float nx, ny, nz;
  uint32_t argb;
  float u, v;
};
static_assert(sizeof(SurfaceVertex) == 36);

class RippleField {
 public:
  // density: columns per 128; sizeX x sizeY: the field in its own units; rowFactor: more
  // rows. The grid keeps at least 4 x 4 vertices and at most kMaxVertices.
  void Init(float density, float sizeX, float sizeY, float rowFactor);

  // One drop at a random place inside the field.
  void Drop();
  // Four sweeps of the wave equation.
  void Step();
  // The lit, refracted vertices seen from `eye`: columns() x rows(), row by row.
  void Fill(Vec3 eye, SurfaceVertex* out) const;
  // One strip winding round the grid from the outside in, each ring's band two indices a
  // step (the vertex on the ring, its neighbour one ring in): IndexCount() indices. The
  // strip runs until the last band that has cells inside it, so it covers every cell.
  void StripIndices(uint16_t* out) const;

  uint32_t columns() const { return nx_; }
  uint32_t rows() const { return ny_; }
  uint32_t VertexCount() const { return nx_ * ny_; }
  uint32_t IndexCount() const { return indices_; }
  uint32_t Triangles() const { return IndexCount() - 2; }
  float sizeX() const { return size_x_; }
  float sizeY() const { return size_y_; }
  float mean() const { return mean_; }
  float Height(uint32_t column, uint32_t row) const { return cells_[Index(column, row)].height; }
  float Velocity(uint32_t column, uint32_t row) const { return cells_[Index(column, row)].velocity; }
  void SetHeight(uint32_t column, uint32_t row, float h) { cells_[Index(column, row)].height = h; }

  FieldValues values;

 private:
  struct Cell {
    float height = 0, velocity = 0;
  };
  size_t Index(uint32_t column, uint32_t row) const { return static_cast<size_t>(row) * nx_ + column; }
  float At(int64_t column, int64_t row) const;  // wraps at the grid's ends

  uint32_t nx_ = 4, ny_ = 4;
  uint32_t indices_ = 2 * 2 * (4 + 4);  // the one band of a 4 x 4 grid
  float size_x_ = 1, size_y_ = 1;
  float mean_ = 0;
  std::vector<Cell> cells_ = std::vector<Cell>(16);
};

// Drops at a steady rate of slide time.
struct DropTimer {
  float last = 0;
  // Whether a drop falls at time t (then t is the new last drop time).
  bool Due(float t, float rate);
};

// The surface's own orthographic projection for a picture of the given aspect (height /
// width) fitted into a target of the given size.
Matrix SurfaceProjection(float aspect, float targetWidth, float targetHeight, float pictureWidth,
                         float pictureHeight);
// The surface's world matrix: `composed` is the picture view's world of the identity
// object times its view (the fitted picture's scale and offset in target pixels).
Matrix SurfaceWorld(const Matrix& composed, float sizeX, float sizeY, float pictureWidth, float pictureHeight);
// The light's camera (turned to look down, at kEye) and its inverse, the light's view.
Matrix SurfaceCamera();
// The field's width in its units for a picture of the given aspect (height / width): the
// height is 30; a picture without size counts as square.
float FieldWidth(float aspect);

}  // namespace water_rings
}  // namespace zv
