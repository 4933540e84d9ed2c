/*
 * Installs MakeWithImages, which gives each clone a ManagerImages adapter before ownership passes
 * to MakeSpriteObj.
 */
#include "objects/sprites/sprites_runtime.h"

#include "document/runtime_factory.h"
#include "objects/sprites/sprite_array_obj.h"
#include "render/engine_context.h"
#include "resources/doc_res_manager.h"

namespace zv {
namespace {

// Older documents' frames become links of the current resource manager.
class ManagerImages final : public SpriteImageRegistrar {
 public:
  explicit ManagerImages(KL_DocResManager& manager) : manager_(manager) {}
  FileLinkData AddAnimatedImage(const std::vector<FileData>& frames, const std::vector<float>& delays) override {
    return manager_.AddAnimatedImage(frames, delays).Data();
  }
  FileLinkData AddImage(const FileData& record) override { return manager_.AddImage(record).Data(); }

 private:
  KL_DocResManager& manager_;
};

MRV_RenderObj* MakeWithImages(std::unique_ptr<KL_BaseSpriteProp> clone) {
  // Without a manager, or with one of another type, the cast gives null and the clone goes on
  // unchanged.
  if (auto* manager = dynamic_cast<KL_DocResManager*>(Engine().resourceManager)) {
    ManagerImages images(*manager);
    // Must come before the move below, which empties clone. The adapter dies with this block, so
    // it serves for this call only.
    clone->EnsureImages(images);
  }
  return MakeSpriteObj(std::move(clone));
}

}  // namespace

void InstallSpriteRuntime() { RuntimeFactory<KL_BaseSpriteProp>::Install(&MakeWithImages); }

}  // namespace zv
