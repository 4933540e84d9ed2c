// EngineParticleList: a system's live particles in drawing order, with the storage they
// live in. New particles are made as births (not yet in the list), initialised, then
// spliced in at either end; a particle that dies leaves the list at once and its storage
// waits for the next birth, so once a system has held as many particles as it will hold,
// births and deaths allocate nothing. A particle that a ParticleRef still holds keeps its
// storage until the last reference goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "particles/systems/core/engine_particle.h"

namespace zv {

class EngineParticleList {
 public:
  // No stored number makes a system hold more: the births beyond it are not made. One
  // 16-bit mesh part draws this many quads.
  static constexpr size_t kMaxParticles = 16384;

  template <bool kConst>
  class Walker {
   public:
    using Particle = std::conditional_t<kConst, const EngineParticle, EngineParticle>;
    explicit Walker(Particle* p) : p_(p) {}
    Particle& operator*() const { return *p_; }
    Particle* operator->() const { return p_; }
    Walker& operator++() {
      p_ = p_->next_;
      return *this;
    }
    friend bool operator==(const Walker& a, const Walker& b) { return a.p_ == b.p_; }

   private:
    Particle* p_;
  };
  using Iterator = Walker<false>;
  using ConstIterator = Walker<true>;

  // A chain of particles (the live list or the births).
  struct Chain {
    EngineParticle* head = nullptr;
    EngineParticle* tail = nullptr;
    size_t size = 0;
  };

  EngineParticleList() = default;
  // A copy starts empty: descriptions are cloned before any particle is born.
  EngineParticleList(const EngineParticleList&) {}
  EngineParticleList& operator=(const EngineParticleList&) = delete;
  ~EngineParticleList();

  // How many more particles may be born now.
  size_t Room() const { return kMaxParticles - live_.size - births_.size; }
  // A new particle at `at`, appended to the births; null when there is no room.
  EngineParticle* Birth(Vec3 at);
  Iterator BirthsBegin() { return Iterator(births_.head); }
  Iterator BirthsEnd() { return Iterator(nullptr); }
  size_t BirthCount() const { return births_.size; }
  // The births join the list, in birth order, at its end or at its front.
  void AppendBirths();
  void PrependBirths();

  // Every particle steps once, in order; the ones that die leave the list at once.
  void Step(float dt);
  // Every particle dies (births too).
  void Clear();
  // The last particle dies.
  void RemoveBack();
  // Stable sort in ascending order of key(particle).
  template <class Key>
  void SortBy(Key key);

  size_t size() const { return live_.size; }
  bool empty() const { return live_.size == 0; }
  Iterator begin() { return Iterator(live_.head); }
  Iterator end() { return Iterator(nullptr); }
  ConstIterator begin() const { return ConstIterator(live_.head); }
  ConstIterator end() const { return ConstIterator(nullptr); }
  EngineParticle& front() { return *live_.head; }
  EngineParticle& back() { return *live_.tail; }
  // Particles whose storage has been used (live, waiting or held): for the tests of reuse.
  size_t StorageCount() const { return used_; }

 private:
  friend class ParticleRef;

  static void Link(Chain& c, EngineParticle* p);  // at the end
  static void Unlink(Chain& c, EngineParticle* p);
  void Kill(EngineParticle* p);
  // A particle that is no longer listed nor held: its storage waits for a birth.
  void Recycle(EngineParticle* p);
  static EngineParticle* MergeRuns(EngineParticle* a, EngineParticle* b, auto& key, EngineParticle** tailOut);

  EngineParticle* NewStorage();
  EngineParticle* TakeFree();

  Chain live_;
  Chain births_;
  // Storage in chunks, each as large as all before it: particles born one after another lie
  // side by side, and a walk over the list reads memory in order.
  static constexpr size_t kFirstChunk = 64;
  std::vector<std::unique_ptr<EngineParticle[]>> chunks_;
  std::vector<size_t> chunk_sizes_;
  size_t capacity_ = 0;  // particles in all chunks
  size_t used_ = 0;      // of which handed out at least once
  // Free storage, first in first out: a steady stream reuses its storage in the order it
  // was born, so the list keeps following memory.
  std::vector<EngineParticle*> free_;  // a ring as large as the storage
  size_t free_head_ = 0;
  size_t free_count_ = 0;
  bool closing_ = false;
};

// Two particles whose squares (size factor x scale wide) overlap, each pair offered once
// with the upper one (the smaller key y - size x scale / 2) first. The list is sorted by
// that key first, and stays so. The callback returns false when its first particle is done.
// A pass tests at most kMaxCollisionTests pairs: particles so large, or so crowded in a row,
// that each is tested against all the others would otherwise cost the square of the list's
// length every step.
inline constexpr size_t kMaxCollisionTests = 64 * EngineParticleList::kMaxParticles;
template <class Callback>
void CollideParticles(EngineParticleList& list, float scale, Callback&& callback);

// ---- templates

inline EngineParticle* EngineParticleList::MergeRuns(EngineParticle* a, EngineParticle* b, auto& key,
                                                    EngineParticle** tailOut) {
  EngineParticle* head = nullptr;
  EngineParticle** link = &head;
  EngineParticle* last = nullptr;
  while (a && b) {
    if (key(*b) < key(*a)) {
      last = *link = b;
      b = b->next_;
    } else {  // ties keep the earlier run first: the sort is stable
      last = *link = a;
      a = a->next_;
    }
    link = &last->next_;
  }
  *link = a ? a : b;
  for (EngineParticle* p = *link; p; p = p->next_) last = p;
  *tailOut = last;
  return head;
}

template <class Key>
void EngineParticleList::SortBy(Key key) {
  if (live_.size < 2) return;
  // Bottom-up merge sort over the next links: runs of width 1, 2, 4, ... merged in place,
  // so sorting allocates nothing.
  EngineParticle* list = live_.head;
  for (size_t width = 1; width < live_.size; width *= 2) {
    EngineParticle* merged = nullptr;
    EngineParticle* mergedTail = nullptr;
    EngineParticle* rest = list;
    while (rest) {
      EngineParticle* a = rest;
      EngineParticle* aEnd = a;
      for (size_t i = 1; i < width && aEnd->next_; ++i) aEnd = aEnd->next_;
      EngineParticle* b = aEnd->next_;
      aEnd->next_ = nullptr;
      EngineParticle* bEnd = b;
      for (size_t i = 1; bEnd && i < width && bEnd->next_; ++i) bEnd = bEnd->next_;
      rest = bEnd ? bEnd->next_ : nullptr;
      if (bEnd) bEnd->next_ = nullptr;
      EngineParticle* runTail = nullptr;
      EngineParticle* run = MergeRuns(a, b, key, &runTail);
      if (mergedTail)
        mergedTail->next_ = run;
      else
        merged = run;
      mergedTail = runTail;
    }
    list = merged;
  }
  // The back links and the tail follow the new order.
  live_.head = list;
  EngineParticle* prev = nullptr;
  for (EngineParticle* p = list; p; p = p->next_) {
    p->prev_ = prev;
    prev = p;
  }
  live_.tail = prev;
}

template <class Callback>
void CollideParticles(EngineParticleList& list, float scale, Callback&& callback) {
  const float c = scale * 0.5f;
  list.SortBy([c](const EngineParticle& p) { return p.position.y - p.SizeFactor() * c; });
  size_t tests = 0;
  for (auto a = list.begin(); a != list.end() && tests < kMaxCollisionTests; ++a) {
    auto b = a;
    for (++b; b != list.end() && tests < kMaxCollisionTests; ++b) {
      ++tests;
      if (b->position.y - b->SizeFactor() * c > a->position.y + a->SizeFactor() * c) break;
      if (b->position.x - b->SizeFactor() * c > a->position.x + a->SizeFactor() * c ||
          a->position.x - a->SizeFactor() * c > b->position.x + b->SizeFactor() * c)
        continue;
      if (!callback(*a, *b)) break;
    }
  }
}

}  // namespace zv
