#include "document/media_param.h"

#include <algorithm>

namespace zv {

MediaParam::~MediaParam() {
  // Detach may make a control forget us; it must not erase from our list meanwhile.
  std::list<MediaControl*> controls;
  controls.swap(controls_);
  for (MediaControl* control : controls) control->Detach();
}

void MediaParam::NotifyControls(MediaControl* source) {
  // A control may leave the list while it is told; step past it first.
  for (auto it = controls_.begin(); it != controls_.end();) {
    MediaControl* control = *it++;
    control->NotifyUnlessSource(source);
  }
}

void MediaParam::AppendControl(MediaControl* control) { controls_.push_back(control); }

void MediaParam::RemoveControl(MediaControl* control) {
  auto it = std::find(controls_.begin(), controls_.end(), control);
  if (it != controls_.end()) controls_.erase(it);
}

MediaControl::~MediaControl() {
  if (watched_) watched_->RemoveControl(this);
}

void MediaControl::AppendTo(MediaParam& param) {
  if (watched_) watched_->RemoveControl(this);
  watched_ = &param;
  param.AppendControl(this);
}

void MediaControl::Attach(MediaParam& param) {
  AppendTo(param);
  OnParamChanged(nullptr);
}

namespace {
UndoManager* g_undo_manager = nullptr;
}

UndoManager* CurrentUndoManager() { return g_undo_manager; }
void InstallUndoManager(UndoManager* manager) { g_undo_manager = manager; }

}  // namespace zv
