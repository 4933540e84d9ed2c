/*
 * Finds or makes the device's shared set through a static map of weak pointers, so the map itself
 * keeps no textures alive.
 */
#include "render/offscreen_targets.h"

#include <map>

namespace zv {

std::shared_ptr<OffscreenTargets> OffscreenTargets::For(IDirect3DDevice9* device) {
  if (!device) return nullptr;
  static std::map<IDirect3DDevice9*, std::weak_ptr<OffscreenTargets>> live;
  // Expired entries of all devices are dropped here, so the map does not grow as devices come and
  // go.
  for (auto it = live.begin(); it != live.end();) it = it->second.expired() ? live.erase(it) : std::next(it);
  std::weak_ptr<OffscreenTargets>& slot = live[device];
  std::shared_ptr<OffscreenTargets> targets = slot.lock();
  if (!targets) {
    slot = targets = std::make_shared<OffscreenTargets>();
    targets->device = device;
  }
  return targets;
}

}  // namespace zv
