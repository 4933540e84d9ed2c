// What a scene-object description samples, declared instead of special-cased: its compiled
// effect, any number of images (each with the effect parameter it binds to, whether the
// object wants the current frame or the whole animated set, and whether the frames come
// from the document or from a module's frame list), textures kept under a GUID (masks) and
// an off-screen target. The generic run-time objects (KL_BrushObj, KL_ParticlesObj, ...)
// load what is listed once, from the current resource manager, bind it by name or index
// while the description draws (draw_target.h), and hand back what was loaded
// (ResourceFacts) before the description prepares its run-time state.
//
//   void KL_WaterfallFX::DeclareResources(ResourceList& list) {
//     KL_DirectionBased::DeclareResources(list);  // the effect and its "Mask"
//     list.Image("NoiseMap", noise_image);
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "document/file_link.h"
#include "render/core/resource_keys.h"

namespace zv {

enum class ImageUse : uint8_t {
  kCurrentFrame,  // the current frame of the link's texture set
  kAnimatedSet,   // every frame: the object picks them (TextureRef::Frame)
};

enum class ImageOrigin : uint8_t {
  kDocument,     // the document's images (or the module's picture) by link
  kModuleFrames, // a module's "KLR" frame list (delays and one record per frame)
};

struct DeclaredImage {
  std::string_view parameter;          // the effect parameter it binds to; empty: bound by index
  const KL_FileLink3* link = nullptr;  // null for a texture kept under a GUID
  GuidKey guid;                        // the key of a texture kept under a GUID
  ImageUse use = ImageUse::kCurrentFrame;
  ImageOrigin origin = ImageOrigin::kDocument;
};

class ResourceList {
 public:
  // Each returns the image's index, the one TextureRef::Image and ::Frame name it by.
  size_t Image(std::string_view parameter, const KL_FileLink3& link, ImageUse use = ImageUse::kCurrentFrame,
               ImageOrigin origin = ImageOrigin::kDocument) {
    images_.push_back({parameter, &link, {}, use, origin});
    return images_.size() - 1;
  }
  // A texture the resource manager keeps under a GUID (null when the document stores none).
  size_t GuidImage(std::string_view parameter, GuidKey key) {
    images_.push_back({parameter, nullptr, std::move(key), ImageUse::kCurrentFrame, ImageOrigin::kDocument});
    return images_.size() - 1;
  }
  // The compiled effect the object draws with (one per object; a later one replaces it).
  void Effect(const KL_FileLink3& link) { effect_ = &link; }
  // An off-screen target of the resource manager's, made the size of the back buffer.
  void Target(GuidKey key) {
    target_ = std::move(key);
    has_target_ = true;
  }

  const std::vector<DeclaredImage>& images() const { return images_; }
  const KL_FileLink3* effect() const { return effect_; }
  bool hasTarget() const { return has_target_; }
  const GuidKey& target() const { return target_; }
  // The index of the first image declared for `parameter`; images().size() when none.
  size_t Find(std::string_view parameter) const {
    for (size_t i = 0; i < images_.size(); ++i)
      if (!parameter.empty() && images_[i].parameter == parameter) return i;
    return images_.size();
  }

 private:
  std::vector<DeclaredImage> images_;
  const KL_FileLink3* effect_ = nullptr;
  GuidKey target_;
  bool has_target_ = false;
};

// What was loaded for each declared image, in declaration order.
struct ImageFacts {
  uint32_t frames = 0;        // textures in the set; 0 when nothing loaded
  std::vector<float> delays;  // seconds per frame; empty for a still image
  float aspect = 1.0f;        // height / width of the image
  uint32_t width = 0, height = 0;
};

class ResourceFacts {
 public:
  std::vector<ImageFacts> images;
  bool effect = false;

  // The facts of image i; an image that was not declared loaded nothing.
  const ImageFacts& Image(size_t i) const {
    static const ImageFacts kNothing;
    return i < images.size() ? images[i] : kNothing;
  }
};

}  // namespace zv
