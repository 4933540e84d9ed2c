// Objects that hold default-pool device memory, and the registry through which the
// document's release and restore passes reach them around a device reset.
#pragma once

#include <map>

#include "render/core/resource_keys.h"

namespace zv {

class MRV_LosableObj;

// The registry part of a document's resource manager.
class MRV_DocResManager {
 public:
  MRV_DocResManager() = default;
  MRV_DocResManager(const MRV_DocResManager&) = delete;
  MRV_DocResManager& operator=(const MRV_DocResManager&) = delete;
  // Objects still registered are detached (not deleted), so that their own destruction
  // later does not reach a dead registry; the current registry is cleared if it was this.
  ~MRV_DocResManager();

  // Release pass: OnLostDevice of every object. Restore pass: OnResetDevice.
  // Objects that a callback destroys are skipped safely.
  void ReleaseLosables();
  void RestoreLosables();

  size_t size() const { return objects_.size(); }
  bool Contains(const LinkKey& key) const { return objects_.count(key) != 0; }

 private:
  friend class MRV_LosableObj;
  template <class Fn>
  void ForEach(Fn fn);
  std::map<LinkKey, MRV_LosableObj*> objects_;
};

class MRV_LosableObj {
 public:
  MRV_LosableObj(const MRV_LosableObj&) = delete;
  MRV_LosableObj& operator=(const MRV_LosableObj&) = delete;

  virtual void OnLostDevice() = 0;
  virtual void OnResetDevice() = 0;

  const LinkKey& key() const { return key_; }
  // The registry this object entered at construction (null when none was current).
  MRV_DocResManager* registry() const { return registry_; }

 protected:
  // Registers with the engine's current losable registry, under a fresh GUID key.
  MRV_LosableObj();
  // Leaves the registry it registered with, whichever is current now.
  virtual ~MRV_LosableObj();

 private:
  friend class MRV_DocResManager;
  LinkKey key_;
  MRV_DocResManager* registry_ = nullptr;
};

// A fresh GUID in its braced text form.
std::u16string NewGuidText();

}  // namespace zv
