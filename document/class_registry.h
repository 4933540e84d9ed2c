// Class registries: where the document stores a polymorphic member it stores the class
// name as a tag, and the reader creates the object through the registry of that kind of
// member. Four registries: main (scene objects and sound items), lights (the records of
// picture renderers), slides, timings (time lines). Filled once at start-up by the registration
// table (class_table.h), read-only afterwards.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "document/archive.h"
#include "document/io_item.h"

namespace zv {

class PictureLightRecord; // picture renderers' records (render/core)
class KL_SlideContainer;  // slides (runtime area)
class MRV_Timing;         // time lines (timeline.h)

// Factory reader of the main registry: creates the object and reads its body.
template <class Reader, class Product>
class ClassRegistry;

class IOF_Virtual_Reader {
 public:
  virtual ~IOF_Virtual_Reader() = default;
  virtual KL_IOF_Item* Create(ReadContext& ctx, int32_t version) const = 0;
  // A blank object (nothing read): the composer and tests build objects by tag.
  virtual KL_IOF_Item* CreateDefault() const = 0;
  // The main registry (scene objects and sound items).
  static ClassRegistry<IOF_Virtual_Reader, KL_IOF_Item>& Registry();
};

template <class T>
class IOF_Virtual_ReaderT final : public IOF_Virtual_Reader {
 public:
  KL_IOF_Item* Create(ReadContext& ctx, int32_t version) const override {
    auto* object = new T();
    object->Read(ctx, version);  // the result is not used
    return object;
  }
  KL_IOF_Item* CreateDefault() const override { return new T(); }
};

// Factory reader of a registry of base B: creates and reads, or creates a blank object.
template <class B>
class IOF_Virtual_ReaderII {
 public:
  virtual ~IOF_Virtual_ReaderII() = default;
  virtual B* Create(ReadContext& ctx, int32_t version) const = 0;
  virtual B* CreateDefault() const = 0;
};

template <class T, class B>
class IOF_Virtual_ReaderT_II final : public IOF_Virtual_ReaderII<B> {
 public:
  B* Create(ReadContext& ctx, int32_t version) const override {
    auto* object = new T();
    object->Read(ctx, version);
    return object;
  }
  B* CreateDefault() const override { return new T(); }
};

// One reader object per class for the whole run.
template <class Reader>
const Reader& StaticReader() {
  static const Reader reader;
  return reader;
}

// Ordered map from tag to reader; lookups are exact and case-sensitive.
template <class Reader, class Product>
class ClassRegistry {
 public:
  void Register(std::u16string_view tag, const Reader& reader) { readers_[std::u16string(tag)] = &reader; }
  const Reader* Find(std::u16string_view tag) const {
    auto it = readers_.find(std::u16string(tag));
    return it == readers_.end() ? nullptr : it->second;
  }
  size_t Size() const { return readers_.size(); }
  std::vector<std::u16string> Tags() const {
    std::vector<std::u16string> tags;
    for (const auto& entry : readers_) tags.push_back(entry.first);
    return tags;
  }

  // Reads a tag and a version (both always consumed) and creates the object they name;
  // null, with nothing more read, when the tag is not registered. Ownership passes to the
  // caller.
  Product* ReadTagged(ReadContext& ctx) const {
    std::u16string tag;
    ctx.archive->ReadWString(&tag);
    const int32_t version = ctx.Int();
    if (ctx.Failed()) return nullptr;
    const Reader* reader = Find(tag);
    return reader ? reader->Create(ctx, version) : nullptr;
  }

  // A blank object of the named class (nothing is read); null when not registered.
  Product* CreateDefault(std::u16string_view tag) const
    requires requires(const Reader& r) { r.CreateDefault(); }
  {
    const Reader* reader = Find(tag);
    return reader ? reader->CreateDefault() : nullptr;
  }

 private:
  std::map<std::u16string, const Reader*> readers_;
};

using MainRegistry = ClassRegistry<IOF_Virtual_Reader, KL_IOF_Item>;
using LightsRegistry = ClassRegistry<IOF_Virtual_ReaderII<PictureLightRecord>, PictureLightRecord>;
using SlidesRegistry = ClassRegistry<IOF_Virtual_ReaderII<KL_SlideContainer>, KL_SlideContainer>;
using TimingsRegistry = ClassRegistry<IOF_Virtual_ReaderII<MRV_Timing>, MRV_Timing>;

// The four registries, created empty on first use.
MainRegistry& MainClassRegistry();
LightsRegistry& LightsClassRegistry();
SlidesRegistry& SlidesClassRegistry();
TimingsRegistry& TimingsClassRegistry();

// A time line of the named class with its default values; null when not registered.
MRV_Timing* CreateTimingByName(std::u16string_view name);

}  // namespace zv
