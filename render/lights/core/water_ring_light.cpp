/*
 * Simulates a grid of heights and velocities and turns it into the vertices, strip indices and
 * matrices a renderer needs. Init sizes and clears the grid; then Drop pushes velocities down,
 * Step spreads them into heights, and Fill reads those heights through the refraction table
 * without changing them. One walker both counts the strip's indices and writes them, so IndexCount
 * and StripIndices agree.
 */
#include "render/lights/core/water_ring_light.h"

#include <algorithm>
#include <cmath>

#include "document/crt_random.h"

namespace zv::water_rings {
namespace {

constexpr float kIndex = 1.333f;
constexpr float kSphereRadiusSquared = 1225.0f;  // 35²
constexpr float kFieldHeight = 30.0f;
constexpr uint32_t kMinSide = 4;

// Whole part of v, made even (an odd value loses 1), kept within [kMinSide, limit].
uint32_t EvenSide(float v, uint32_t limit) {
  // NaN fails both tests below and stays at kMinSide, so it never reaches the integer conversion,
  // which would be undefined for it. A value of 131.5 under a large limit becomes 131, then 130.
  uint32_t n = kMinSide;
  if (v >= static_cast<float>(limit)) n = limit;
  else if (v > static_cast<float>(kMinSide)) n = static_cast<uint32_t>(v);
  return std::max(n & ~1u, kMinSide);
}

// Calls step(column, row) for every index of the strip: ring by ring from the outside, its
// top row left to right, its right column down, its bottom row right to left and its left
// column up, each vertex with its neighbour one ring in; rings shrink by two columns and
// two rows while a band with cells is left inside them.
template <class Step>
void WalkStrip(int64_t nx, int64_t ny, const Step& step) {
  for (int64_t k = 0;; ++k) {
    const int64_t left = k, right = nx - 1 - k, top = k, bottom = ny - 1 - k;
    // A 6 x 6 grid has rings k = 0, 1 and 2; at k = 3 the ring would run from 3 to 2, and the walk
    // ends.
    if (right - left < 1 || bottom - top < 1) break;
    for (int64_t c = left; c <= right; ++c) step(c, top), step(c, top + 1);
    for (int64_t r = top; r <= bottom; ++r) step(right, r), step(right - 1, r);
    for (int64_t c = right; c >= left; --c) step(c, bottom), step(c, bottom - 1);
    for (int64_t r = bottom; r >= top; --r) step(left, r), step(left + 1, r);
  }
}

}  // namespace

float DampingOf(uint32_t value) {
  // Capping at 100 bounds the result: 50 x 0.00018 + 0.99 = 0.999.
  const float v = static_cast<float>(std::min<uint32_t>(value, 100));
  return value > 49 ? (v - 50) * 0.009f * 0.02f + 0.99f : v * 0.09f * 0.02f + 0.9f;
}

FieldValues ValuesOf(const KL_WaterRingLightRecord& r) {
  FieldValues v;
  v.k = 1.0f + 0.02f * static_cast<float>(r.wave_gain.Get());
  v.s = static_cast<float>(r.drop_strength.Get()) * 0.01f * 0.7f + 0.1f;
  v.c = DampingOf(r.damping.Get());
  v.q = static_cast<float>(r.refraction_depth.Get()) * 0.01f;
  return v;
}

const std::array<RefractionEntry, 256>& RefractionTable() {
  static const std::array<RefractionEntry, 256> table = [] {
    std::array<RefractionEntry, 256> t{};
    for (int i = 0; i < 256; ++i) {
      // Snell's law by table: a is the cosine between normal and view, b its sine, c the refracted
      // sine and d the refracted cosine. Fill combines x and y as (x * n + e) * y to get the
      // refracted direction. Dividing by 256 keeps a below 1, so b and c are never 0 in the
      // divisions.
      const float a = static_cast<float>(i) / 256.0f;
      const float b = std::sin(std::acos(a));
      const float c = b / kIndex;
      const float d = std::cos(std::asin(c));
      // Alpha falls with the cube of the facing: entry 0 gives 253, entry 128 gives 31 and entry
      // 255 gives 0.
      const uint32_t cube = static_cast<uint32_t>((255 - i) * (255 - i) * (255 - i));
      t[static_cast<size_t>(i)] = {d * (b / c) - a, -(c / b), (cube & ~0xFFFFu) << 8};
    }
    return t;
  }();
  return table;
}

void RippleField::Init(float density, float sizeX, float sizeY, float rowFactor) {
  if (!(sizeX > 0) || !std::isfinite(sizeX)) sizeX = kFieldHeight;
  if (!(sizeY > 0) || !std::isfinite(sizeY)) sizeY = kFieldHeight;
  // Densities come from stored numbers: the grid is bounded whatever they are.
  nx_ = EvenSide(density * 128.0f, kMaxVertices / kMinSide);
  // Rows follow the field's shape: 128 columns on a 40 x 30 field with rowFactor 1 give 96 rows.
  // When the product is too large, the columns give way and the rows stay.
  ny_ = EvenSide(sizeY / sizeX * static_cast<float>(nx_) * rowFactor, kMaxVertices / kMinSide);
  if (nx_ * ny_ > kMaxVertices) nx_ = std::max((kMaxVertices / ny_) & ~1u, kMinSide);
  size_x_ = sizeX;
  size_y_ = sizeY;
  indices_ = 0;
  WalkStrip(nx_, ny_, [&](int64_t, int64_t) { ++indices_; });
  mean_ = 0;
  cells_.assign(static_cast<size_t>(nx_) * ny_, Cell{});
}

void RippleField::Drop() {
  // The column is 1 to nx_ - 2 and the first row 0 to ny_ - 3, so the 3 x 3 stamp stays on the
  // grid. Sides of at least 4 keep both divisors above 0.
  const uint32_t i = static_cast<uint32_t>(CrtRand()) % (nx_ - 2) + 1;
  const uint32_t b = static_cast<uint32_t>(CrtRand()) % (ny_ - 2);
  const float s = values.s;
  for (uint32_t r = b; r <= b + 2; ++r) {
    for (uint32_t c = i - 1; c <= i + 1; ++c) {
      const bool centreRow = r == b + 1, centreColumn = c == i;
      // The nine shares add up to 1 (0.25 + 4 x 0.125 + 4 x 0.0625), so a drop takes s from the
      // velocities in total.
      const float share = centreRow && centreColumn ? 0.25f : centreRow || centreColumn ? 0.125f : 0.0625f;
      cells_[Index(c, r)].velocity -= s * share;
    }
  }
}

float RippleField::At(int64_t column, int64_t row) const {
  const int64_t nx = nx_, ny = ny_;
  // A remainder keeps the sign of a negative index: with 128 columns, -1 gives -1, then 127.
  const int64_t c = ((column % nx) + nx) % nx;
  const int64_t r = ((row % ny) + ny) % ny;
  return cells_[static_cast<size_t>(r * nx + c)].height;
}

void RippleField::Step() {
  const float count = static_cast<float>(cells_.size());
  for (int sweep = 0; sweep < 4; ++sweep) {
    float sum = 0;
    for (uint32_t r = 0; r < ny_; ++r) {
      for (uint32_t c = 0; c < nx_; ++c) {
        Cell& cell = cells_[Index(c, r)];
        float avg = 0;
        // The first and last rows and the first column are pinned; the last column moves and takes
        // column 0 as its right neighbour.
        if (r == 0 || r == ny_ - 1 || c == 0) {
          cell.height = 0;
          cell.velocity = 0;
        } else {
          const uint32_t right = c + 1 < nx_ ? c + 1 : 0;  // the column after the last is the first
          const auto h = [&](uint32_t cc, uint32_t rr) { return cells_[Index(cc, rr)].height; };
          // The weights sum to 1 (4/12 + 4/6), so a flat surface feels no pull.
          avg = (h(c - 1, r - 1) + h(right, r - 1) + h(c - 1, r + 1) + h(right, r + 1)) / 12.0f +
                (h(c - 1, r) + h(right, r) + h(c, r - 1) + h(c, r + 1)) / 6.0f;
        }
        cell.velocity = (avg - cell.height) * 0.25f + values.c * cell.velocity;
        sum += cell.height + cell.velocity;
      }
    }
    mean_ = sum / count;
    // Heights move in a second pass so that no cell in the first sees a neighbour already advanced
    // by this sweep. Pinned cells shift too and end at -mean_.
    for (Cell& cell : cells_) cell.height = cell.height + cell.velocity * values.k - mean_;
  }
}

void RippleField::Fill(Vec3 eye, SurfaceVertex* out) const {
  const auto& table = RefractionTable();
  const float q = values.q;
  const float shrink = 1.0f - q * 0.05f;
  const float stepX = size_x_ / static_cast<float>(nx_ - 1);
  const float stepZ = size_y_ / static_cast<float>(ny_ - 1);
  for (uint32_t r = 0; r < ny_; ++r) {
    const float z = -size_y_ / 2 + static_cast<float>(r) * stepZ;
    const int64_t ri = r;
    for (uint32_t c = 0; c < nx_; ++c) {
      const int64_t ci = c;
      const float x = -size_x_ / 2 + static_cast<float>(c) * stepX;
      const float h = Height(c, r);
      float gx = 0, gz = 0;
      for (int64_t d = -1; d <= 1; ++d) {
        gx += At(ci - 1, ri + d) - At(ci + 1, ri + d);
        gz += At(ci + d, ri - 1) - At(ci + d, ri + 1);
      }
      const Vec3 n = Normalize({gx, 1.0f, gz});
      const Vec3 e = Normalize(eye - Vec3{x, h, z});
      // A normal turned away from the eye gives a negative value, which the clamp sends to entry
      // 0.
      const int facing = TruncateToInt32(Dot(e, n) * 255.0f);
      const RefractionEntry& t = table[static_cast<size_t>(std::clamp(facing, 0, 255))];
      const Vec3 R{(t.x * n.x + e.x) * t.y, (t.x * n.y + e.y) * t.y, (t.x * n.z + e.z) * t.y};
      // Where the refracted ray meets a sphere of radius 35 about the origin. On wide
      // pictures the field's corners lie outside it and a ray can pass it by: it then
      // goes as far as its nearest approach.
      const Vec3 p{x, h - 20.0f, z};
      // Solves |p + tR| = 35 for the far root t = (D - L) / 2, with R taken as unit length. At the
      // centre with h = 0 and R straight down, p.y = -20, L = 40 and D = 70, so t = 15; q = 0.2
      // shortens it to 3.
      const float L = 2.0f * Dot(p, R);
      const float disc = L * L - 4.0f * (Dot(p, p) - kSphereRadiusSquared);
      const float D = std::sqrt(std::max(disc, 0.0f));
      const float V = (D - L) * 0.5f * q;
      SurfaceVertex& v = out[Index(c, r)];
      v = {x, h, z, n.x, n.y, n.z, t.colour,
           shrink * ((R.x * V + x) / size_x_) + 0.5f, shrink * ((R.z * V + z) / size_y_) + 0.5f};
    }
  }
}

void RippleField::StripIndices(uint16_t* out) const {
  const int64_t nx = nx_, ny = ny_;
  uint32_t n = 0;
  WalkStrip(nx, ny, [&](int64_t column, int64_t row) {
    if (n < indices_) out[n++] = static_cast<uint16_t>(row * nx + column);
  });
}

bool DropTimer::Due(float t, float rate) {
  // When slide time jumps back, the wait restarts from t. A long gap yields one drop, since last
  // becomes t and missed drops are not made up.
  if (t < last) last = t;
  if (!(rate > 0) || !(t - last > 1.0f / rate)) return false;
  last = t;
  return true;
}

Matrix SurfaceProjection(float aspect, float targetWidth, float targetHeight, float pictureWidth,
                         float pictureHeight) {
  // The picture's top left corner meets the target's. With aspect 0.75, e is 20; a picture 800
  // wide in a target of 1000 gives a = 25, so x runs from -20 to 30. The 15 is half of
  // kFieldHeight and must follow it.
  const float e = FieldWidth(aspect) * 0.5f;
  const float a = pictureWidth > 0 ? e * targetWidth / pictureWidth : e;
  const float b = pictureHeight > 0 ? 15.0f * targetHeight / pictureHeight : 15.0f;
  return Matrix::OrthoOffCenterRH(-e, 2 * a - e, 15 - 2 * b, 15, -1, 2000);
}

Matrix SurfaceCamera() { return Matrix::RotationX(-1.5707964f) * Matrix::Translation(kEye.x, kEye.y, kEye.z); }

Matrix SurfaceWorld(const Matrix& composed, float sizeX, float sizeY, float pictureWidth, float pictureHeight) {
  Matrix m = composed;
  // The offset is divided by the scale because m scales it again later: offset 100, scale 2 and
  // width 800 give 0.0625, or 2.5 units of a 40-unit field, which m doubles to 5.
  const float fx = pictureWidth > 0 && m.m[0][0] != 0 ? m.m[3][0] / m.m[0][0] / pictureWidth : 0;
  const float fz = pictureHeight > 0 && m.m[1][1] != 0 ? m.m[3][1] / m.m[1][1] / pictureHeight : 0;
  m.m[3][0] = m.m[3][1] = 0;
  // The field's corner is moved to the origin first so that m scales about it, and the last
  // translation puts it back.
  return Matrix::Translation(sizeX / 2 + sizeX * fx, 0, sizeY / 2 + sizeY * fz) * Inverse(SurfaceCamera()) * m *
         Matrix::Translation(-sizeX / 2, sizeY / 2, 0);
}

float FieldWidth(float aspect) {
  if (!(aspect > 0) || !std::isfinite(aspect)) return kFieldHeight;
  return kFieldHeight / aspect;
}

}  // namespace zv::water_rings
