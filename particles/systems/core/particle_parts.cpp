/*
 * Keeps the quad counts, capacities and lock state of mesh parts and leaves their vertex memory to
 * virtual calls. SetQuadCount sizes a part before Lock hands out its vertices, and Unlock must
 * follow before that part can be locked again.
 */
#include "particles/systems/core/particle_parts.h"

#include "render/core/geometry_indices.h"

namespace zv {

void ParticleParts::SetPartCount(size_t parts) { parts_.resize(parts); }

void ParticleParts::SetQuadCount(size_t part, uint32_t n) {
  if (part >= parts_.size()) return;
  Part& p = parts_[part];
  if (n > p.capacity) {
    const uint32_t want = GrowCapacity(p.capacity, n, kMaxQuadsPer16BitPart);
    // The storage may come back smaller than asked; count still takes n, and QuadCount reports the
    // lesser of the two.
    if (want > p.capacity) p.capacity = ReserveQuads(part, want);
  }
  p.count = n;
}

QuadVertex* ParticleParts::Lock(size_t part) {
  if (part >= parts_.size() || parts_[part].capacity == 0 || parts_[part].locked) return nullptr;
  QuadVertex* v = LockVertices(part);
  // Only a lock that succeeded is recorded, so Unlock after a null does nothing.
  parts_[part].locked = v != nullptr;
  return v;
}

void ParticleParts::Unlock(size_t part) {
  if (part >= parts_.size() || !parts_[part].locked) return;
  parts_[part].locked = false;
  UnlockVertices(part);
}

uint32_t MemoryParticleParts::ReserveQuads(size_t part, uint32_t n) {
  ++reserve_calls;
  if (n > quad_limit) n = quad_limit;
  if (vertices_.size() <= part) vertices_.resize(part + 1);
  vertices_[part].assign(size_t{4} * n, QuadVertex{});
  return n;
}

QuadVertex* MemoryParticleParts::LockVertices(size_t part) {
  if (part < fail_lock.size() && fail_lock[part]) return nullptr;
  if (part >= vertices_.size() || vertices_[part].empty()) return nullptr;
  return vertices_[part].data();
}

}  // namespace zv
