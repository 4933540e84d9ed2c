/*
 * Keeps a map of live device-memory holders in step with their lifetimes: an object enters itself
 * when constructed and leaves when destroyed, and both reset passes walk the map. The map holds
 * plain pointers and owns nothing, so whichever side dies first has to cut the link to the other.
 */
#include "render/losable.h"

#include <vector>

#include "document/guid.h"
#include "render/engine_context.h"

namespace zv {

std::u16string NewGuidText() { return GuidToText(NewGuid()); }

MRV_DocResManager::~MRV_DocResManager() {
  for (auto& entry : objects_) entry.second->registry_ = nullptr;
  objects_.clear();
  if (Engine().losableRegistry == this) Engine().losableRegistry = nullptr;
}

template <class Fn>
void MRV_DocResManager::ForEach(Fn fn) {
  // By key, looked up again before each call: a callback may destroy other objects.
  std::vector<LinkKey> keys;
  keys.reserve(objects_.size());
  for (const auto& entry : objects_) keys.push_back(entry.first);
  // An object that a callback adds is not among the copied keys, so this pass does not call it.
  for (const LinkKey& key : keys) {
    const auto it = objects_.find(key);
    if (it != objects_.end()) fn(*it->second);
  }
}

void MRV_DocResManager::ReleaseLosables() {
  ForEach([](MRV_LosableObj& o) { o.OnLostDevice(); });
}

void MRV_DocResManager::RestoreLosables() {
  ForEach([](MRV_LosableObj& o) { o.OnResetDevice(); });
}

MRV_LosableObj::MRV_LosableObj() : key_{NewGuidText(), 0, 0} {
  registry_ = Engine().losableRegistry;
  if (registry_) registry_->objects_[key_] = this;
}

MRV_LosableObj::~MRV_LosableObj() {
  if (registry_) {
    const auto it = registry_->objects_.find(key_);
    if (it != registry_->objects_.end() && it->second == this) registry_->objects_.erase(it);
  }
}

}  // namespace zv
