// ControlHolder: the controls an object made for its own parameters, deleted with it.
// The animation components attach their size callbacks (value callbacks, run once at once)
// and their position callbacks (appended without a first call) through it.
#pragma once

#include <memory>
#include <vector>

#include "document/media_param.h"

namespace zv {

template <class Owner>
class ControlHolder {
 public:
  explicit ControlHolder(Owner* owner, bool ownsOwner = false) : owner_(owner), owns_owner_(ownsOwner) {}
  ControlHolder(const ControlHolder&) = delete;
  ControlHolder& operator=(const ControlHolder&) = delete;
  ~ControlHolder() { Destroy(); }

  // A KL_FunLightCtrl calling owner->function(value), attached (so it runs once now).
  template <class T>
  void AttachValueCallback(MediaParamTB<T>& param, void (Owner::*function)(T)) {
    auto control = std::make_unique<KL_FunLightCtrl<T, Owner>>(function, owner_);
    control->Attach(param);
    controls_.push_back(std::move(control));
  }
  // A SmartCalbackCtrl calling owner->function(), appended without a first call.
  void AppendCallback(MediaParam& param, void (Owner::*function)()) {
    auto control = std::make_unique<SmartCalbackCtrl<Owner>>(function, owner_);
    control->AppendTo(param);
    controls_.push_back(std::move(control));
  }

  void DeleteControls() { controls_.clear(); }
  void Destroy() {
    DeleteControls();
    if (owns_owner_) delete owner_;
    owner_ = nullptr;
    owns_owner_ = false;
  }
  size_t Size() const { return controls_.size(); }

 private:
  Owner* owner_;
  bool owns_owner_;
  std::vector<std::unique_ptr<MediaControl>> controls_;
};

}  // namespace zv
