// RuntimeFactory<Record, Product>: how a stored record becomes the object that runs it. A
// family's device half installs its maker once at start-up (the shader brushes a
// KL_BrushObj for every effect class, the generators a KL_ParticlesObj); a family whose
// classes each run differently installs a maker per tag (the picture lights: a renderer
// class per light record). The portable half only asks: without a maker (the composer, the
// native tests) no run-time object is made.
//
//   RuntimeFactory<KL_FX_Constructor>::Install(&MakeBrushObj);           // device half
//   MRV_RenderObj* object = RuntimeFactory<KL_FX_Constructor>::Create(*this);  // description
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace zv {

class MRV_RenderObj;

template <class Record, class Product = MRV_RenderObj>
class RuntimeFactory {
 public:
  // Takes the clone the object will own.
  using Make = Product* (*)(std::unique_ptr<Record> clone);

  // The maker of every class of the family without a maker of its own; null removes it.
  static void Install(Make make) { State().family = make; }
  // The maker of the class stored under `tag`.
  static void Install(std::u16string_view tag, Make make) { State().byTag[std::u16string(tag)] = make; }

  static Make Find(std::u16string_view tag) {
    const auto& state = State();
    const auto it = state.byTag.find(std::u16string(tag));
    return it != state.byTag.end() ? it->second : state.family;
  }

  // The run-time object of a clone of `record` (its Clone, its Tag); null without a maker,
  // and then no clone is made.
  template <class R>
  static Product* Create(const R& record) {
    const Make make = Find(record.Tag());
    if (!make) return nullptr;
    return make(std::unique_ptr<Record>(record.Clone()));
  }
  // The same for a record the object takes over as it is (a renderer read from a slide).
  static Product* Adopt(std::unique_ptr<Record> record) {
    if (!record) return nullptr;
    const Make make = Find(record->Tag());
    return make ? make(std::move(record)) : nullptr;
  }

 private:
  struct Makers {
    Make family = nullptr;
    std::map<std::u16string, Make, std::less<>> byTag;
  };
  static Makers& State() {
    static Makers makers;
    return makers;
  }
};

}  // namespace zv
