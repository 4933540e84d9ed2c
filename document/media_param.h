// Observable parameters: a value plus the controls (observers) told when it changes.
// MediaParamT<T> also carries an undo control that remembers the last value.
#pragma once

#include <cstddef>
#include <iterator>
#include <list>
#include <utility>
#include <stdexcept>

#include "document/values.h"

namespace zv {

class MediaControl;

class MediaParam {
 public:
  MediaParam() = default;
  // Controls belong to one parameter: a copy starts with none.
  MediaParam(const MediaParam&) {}
  MediaParam& operator=(const MediaParam&) { return *this; }
  // Detaches every control still attached, so none keeps a pointer to this parameter.
  virtual ~MediaParam();

  // Tells every control but `source` (null when the change has no originating control).
  virtual void NotifyControls(MediaControl* source);
  // Editing hook; nothing in the player.
  virtual void Edit(int index, MediaControl* source) {}

  const std::list<MediaControl*>& Controls() const { return controls_; }
  // Appends without the initial call that MediaControl::Attach makes.
  void AppendControl(MediaControl* control);
  void RemoveControl(MediaControl* control);

 private:
  std::list<MediaControl*> controls_;
};

class MediaControl {
 public:
  MediaControl() = default;
  MediaControl(const MediaControl&) = delete;
  MediaControl& operator=(const MediaControl&) = delete;
  // Leaves the watched parameter's list.
  virtual ~MediaControl();

  // Called by a parameter being destroyed: forget it.
  virtual void Detach() { watched_ = nullptr; }
  virtual bool SuppressesUndo() const { return false; }
  virtual void OnParamChanged(MediaControl* source) = 0;

  // Leaves the current parameter, joins the end of `param`'s list and is told once.
  void Attach(MediaParam& param);
  // Joins `param`'s list without the initial call.
  void AppendTo(MediaParam& param);
  void NotifyUnlessSource(MediaControl* source) {
    if (source != this) OnParamChanged(source);
  }
  MediaParam* Watched() const { return watched_; }

 private:
  MediaParam* watched_ = nullptr;
};

// A control with a typed view of its watched parameter.
template <class P>
class MediaControlT : public MediaControl {
 public:
  P* Param() const { return static_cast<P*>(Watched()); }
};

// MediaParam plus one value, no undo.
template <class T>
class MediaParamTB : public MediaParam {
 public:
  MediaParamTB() : value_() {}
  explicit MediaParamTB(const T& v) : value_(v) {}

  const T& Get() const { return value_; }
  T& Value() { return value_; }
  // Assigns without telling anyone (readers, owners that notify later).
  void Assign(const T& v) { value_ = v; }
  // Assigns and notifies all controls but `source` when the value differs.
  void Set(const T& v, MediaControl* source = nullptr) {
    if (value_ == v) return;
    value_ = v;
    NotifyControls(source);
  }

 protected:
  T value_;
};

// The process-wide receiver of undoable steps; the player never installs one.
class UndoCtrl;
class UndoManager {
 public:
  virtual ~UndoManager() = default;
  virtual void Record(UndoCtrl* control, MediaControl* source) = 0;
};
UndoManager* CurrentUndoManager();
void InstallUndoManager(UndoManager* manager);

class UndoCtrl : public MediaControl {
 public:
  static constexpr size_t kMaxHistory = 20;
  virtual void Undo() = 0;
  virtual void Redo() = 0;
  virtual void PushHistory() = 0;
};

// Undo of an owner whose value is T. Owner provides `const T& UndoValue() const` and
// `void UndoAssign(const T&, MediaControl* source)`. History is newest first; entries before
// the cursor are the ones a redo would bring back.
template <class T, class Owner>
class UndoCtrlT final : public UndoCtrl {
 public:
  explicit UndoCtrlT(Owner* owner) : owner_(owner) {}

  void Detach() override {
    MediaControl::Detach();
    owner_ = nullptr;
  }
  void OnParamChanged(MediaControl* source) override {
    if (source && !source->SuppressesUndo())
      if (UndoManager* manager = CurrentUndoManager()) manager->Record(this, source);
    if (owner_) last_ = owner_->UndoValue();
  }
  void PushHistory() override {
    history_.erase(history_.begin(), std::next(history_.begin(), static_cast<std::ptrdiff_t>(cursor_)));
    history_.push_front(last_);
    if (history_.size() > kMaxHistory) history_.pop_back();
    cursor_ = 0;
  }
  void Undo() override {
    if (cursor_ >= history_.size()) return;
    std::swap(*std::next(history_.begin(), static_cast<std::ptrdiff_t>(cursor_)), last_);
    ++cursor_;
    WriteBack();
  }
  void Redo() override {
    if (cursor_ == 0) return;
    --cursor_;
    std::swap(*std::next(history_.begin(), static_cast<std::ptrdiff_t>(cursor_)), last_);
    WriteBack();
  }

  const T& Last() const { return last_; }
  const std::list<T>& History() const { return history_; }

 private:
  void WriteBack() {
    if (owner_ && !(owner_->UndoValue() == last_)) owner_->UndoAssign(last_, this);
  }

  T last_{};
  Owner* owner_;
  std::list<T> history_;
  size_t cursor_ = 0;
};

// MediaParamTB plus its undo control, always the parameter's first control.
template <class T>
class MediaParamT : public MediaParamTB<T> {
 public:
  MediaParamT() : undo_(this) { Init(); }
  explicit MediaParamT(const T& v) : MediaParamTB<T>(v), undo_(this) { Init(); }
  MediaParamT(const MediaParamT& other) : MediaParamTB<T>(other.value_), undo_(this) { Init(); }
  MediaParamT& operator=(const MediaParamT& other) {
    this->value_ = other.value_;
    return *this;
  }

  const T& UndoValue() const { return this->value_; }
  void UndoAssign(const T& v, MediaControl* source) {
    this->value_ = v;
    this->NotifyControls(source);
  }
  UndoCtrlT<T, MediaParamT>& Undo() { return undo_; }
  const UndoCtrlT<T, MediaParamT>& Undo() const { return undo_; }

 private:
  void Init() { undo_.Attach(*this); }

  UndoCtrlT<T, MediaParamT> undo_;
};

// Calls a member function of its owner on every change. Appended without an initial call.
template <class C>
class SmartCalbackCtrl final : public MediaControl {
 public:
  using Function = void (C::*)();
  SmartCalbackCtrl(Function function, C* owner) : function_(function), owner_(owner) {}
  void OnParamChanged(MediaControl*) override { (owner_->*function_)(); }

 private:
  Function function_;
  C* owner_;
};

// Calls a member function of its owner with the parameter's value; attached with Attach,
// so it runs once at once.
template <class T, class C>
class KL_FunLightCtrl final : public MediaControl {
 public:
  using Function = void (C::*)(T);
  KL_FunLightCtrl(Function function, C* owner) : function_(function), owner_(owner) {}
  void OnParamChanged(MediaControl*) override {
    if (auto* p = static_cast<MediaParamTB<T>*>(Watched())) (owner_->*function_)(p->Get());
  }

 private:
  Function function_;
  C* owner_;
};

}  // namespace zv
