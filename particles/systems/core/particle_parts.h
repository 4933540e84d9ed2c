// The mesh parts of a particle system's run-time object as its description writes them:
// per part a quad count, vertex storage that grows geometrically, and a world transform.
// The drawing layer keeps the vertices in vertex buffers; MemoryParticleParts keeps them
// in memory (tests, tools).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/core/quad_layers.h"
#include "render/core/matrix.h"

namespace zv {

class ParticleParts {
 public:
  virtual ~ParticleParts() = default;

  // Parts that do not exist yet start with no quads and the identity transform.
  void SetPartCount(size_t parts);
  size_t PartCount() const { return parts_.size(); }
  // Part `part` draws n quads; its storage is re-made, at least twice as large, only when
  // it holds fewer. An unknown part is ignored.
  void SetQuadCount(size_t part, uint32_t n);
  // The quads drawn: the count set, or fewer when the storage could not be made.
  uint32_t QuadCount(size_t part) const {
    return part < parts_.size() ? (parts_[part].count < parts_[part].capacity ? parts_[part].count
                                                                               : parts_[part].capacity)
                                : 0;
  }
  uint32_t Capacity(size_t part) const { return part < parts_.size() ? parts_[part].capacity : 0; }
  // Four vertices per quad of the storage, while locked; null when the part is unknown,
  // has no storage or cannot be locked.
  QuadVertex* Lock(size_t part);
  void Unlock(size_t part);
  Matrix& Transform(size_t part) { return parts_.at(part).transform; }
  const Matrix& Transform(size_t part) const { return parts_.at(part).transform; }

 protected:
  // Makes storage for n quads; returns how many it holds (0 when it could make none).
  virtual uint32_t ReserveQuads(size_t part, uint32_t n) = 0;
  virtual QuadVertex* LockVertices(size_t part) = 0;
  virtual void UnlockVertices(size_t part) = 0;

 private:
  struct Part {
    uint32_t count = 0;
    uint32_t capacity = 0;
    bool locked = false;
    Matrix transform;
  };
  std::vector<Part> parts_;
};

class MemoryParticleParts final : public ParticleParts {
 public:
  const std::vector<QuadVertex>& Vertices(size_t part) const { return vertices_.at(part); }
  // The quad's four vertices.
  const QuadVertex* QuadAt(size_t part, uint32_t quad) const { return &vertices_.at(part).at(4 * quad); }

  int reserve_calls = 0;
  uint32_t quad_limit = UINT32_MAX;  // storage that cannot grow beyond this
  std::vector<bool> fail_lock;       // per part

 protected:
  uint32_t ReserveQuads(size_t part, uint32_t n) override;
  QuadVertex* LockVertices(size_t part) override;
  void UnlockVertices(size_t) override {}

 private:
  std::vector<std::vector<QuadVertex>> vertices_;
};

}  // namespace zv
