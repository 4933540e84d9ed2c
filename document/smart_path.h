// Paths: editable, observable lists of points, and the sampled routes that movers walk
// (polyline or natural cubic spline samples, or Bézier chord samples with tangents).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "document/archive.h"
#include "document/io_item.h"
#include "document/media_param.h"
#include "document/values.h"

namespace zv {

class DX_SmartPnt {
 public:
  DX_SmartPnt() = default;
  explicit DX_SmartPnt(Vec3 p) : position(p) {}
  virtual ~DX_SmartPnt() = default;

  MediaParamT<Vec3> position;
  KL_SafePtr<KL_IOF_Item> shared;  // starts empty; copies share it
};

class DX_BSplinePnt : public DX_SmartPnt {
 public:
  using DX_SmartPnt::DX_SmartPnt;
  MediaParamT<Vec3> tangent1;  // control offset toward the next point
  MediaParamT<Vec3> tangent2;  // control offset toward the previous point
};

class DX_CamPathPnt : public DX_SmartPnt {
 public:
  explicit DX_CamPathPnt(Vec3 p = {}) : DX_SmartPnt(p), leg_time(5.0f), zoom(100) {}
  MediaParamT<float> leg_time;  // seconds of the leg that ends here
  MediaParamT<uint32_t> zoom;   // percent
};

class MRV_PathCtrlPoints : public MediaParam {
 public:
  virtual int GetCount() const = 0;
  virtual void RemovePoint(int index) = 0;
  virtual DX_SmartPnt* GetPoint(int index) const = 0;
  virtual DX_SmartPnt* AddPoint(Vec3 position, MediaControl* source) = 0;
  // Polyline samples (the points), or, with the smooth flag and more than two points,
  // 100 or 101 samples of natural cubic splines of x and y over the point index (z = 0).
  virtual void Rebuild();
  virtual void ForEachSegment(const std::function<void(Vec3, Vec3)>& functor) const;

  const std::vector<Vec3>& Samples() const { return samples_; }

  MediaParamT<int32_t> smooth;

 protected:
  std::vector<Vec3> samples_;
};

template <class P>
class SmartPath : public MRV_PathCtrlPoints {
 public:
  using PointList = std::vector<KL_SafePtr<P>>;

  SmartPath() : undo_(this) { undo_.Attach(*this); }
  SmartPath(const SmartPath& other) : MRV_PathCtrlPoints(other), points_(other.points_), undo_(this) {
    smooth.Assign(other.smooth.Get());
    samples_ = other.samples_;
    undo_.Attach(*this);
  }

  int GetCount() const override { return static_cast<int>(points_.size()); }
  void RemovePoint(int index) override {
    if (index >= 0 && index < GetCount()) points_.erase(points_.begin() + index);
  }
  P* GetPoint(int index) const override {
    return index >= 0 && index < GetCount() ? points_[static_cast<size_t>(index)].Get() : nullptr;
  }
  P* AddPoint(Vec3 position, MediaControl* source) override {
    points_.push_back(KL_SafePtr<P>(new P(position)));
    NotifyControls(source);
    return points_.back().Get();
  }
  // Appends without telling anyone (list readers).
  void AppendPoint(KL_SafePtr<P> point) { points_.push_back(std::move(point)); }
  const PointList& Points() const { return points_; }

  const PointList& UndoValue() const { return points_; }
  void UndoAssign(const PointList& v, MediaControl* source) {
    points_ = v;
    NotifyControls(source);
  }

 protected:
  PointList points_;

 private:
  UndoCtrlT<PointList, SmartPath> undo_;  // UndoVectorCtrl
};

using CameraPath = SmartPath<DX_CamPathPnt>;

struct ChordSample {
  float x, y, z;     // position
  float tx, ty, tz;  // unit tangent
  float length;      // to the next sample; 0 in the last
};

class SplineTracker;

class SplinePath : public SmartPath<DX_BSplinePnt> {
 public:
  // The new point's tangent 2 points back at a third of the way to the previous point,
  // whose tangent 1 mirrors it.
  DX_BSplinePnt* AddPoint(Vec3 position, MediaControl* source) override;
  // Cubic Bézier chords between consecutive points, 21 samples each, joints not doubled.
  void Rebuild() override;
  void ForEachSegment(const std::function<void(Vec3, Vec3)>& functor) const override;
  KL_SafePtr<SplineTracker> NewTracker() const;

  const std::vector<ChordSample>& Chords() const { return chords_; }
  float TotalLength() const { return total_length_; }

 private:
  std::vector<ChordSample> chords_;
  float total_length_ = 0;
};

class SplineTracker {
 public:
  explicit SplineTracker(const std::vector<ChordSample>* chords) : chords_(chords) {}
  virtual ~SplineTracker() = default;
  // Moves `step` along the chords; position and direction of the point `offset` to the
  // side. False (outputs untouched) once the last sample is reached.
  bool Advance(float step, float offset, Vec3* position, Vec3* direction);

  size_t index = 0;
  float travelled = 0;

 private:
  const std::vector<ChordSample>* chords_;
};

// Walks a polyline back and forth; the caller adds its travel to `remaining` before each call.
struct PolylineWalker {
  int index = 0;
  bool forward = true;
  float remaining = 0;
  Vec3 step{};

  Vec3 NextPosition(const std::vector<Vec3>& samples);
};

// Stored point lists (int32 count, then the elements); points are set without notification.
void ReadSmartPnts(ReadContext& ctx, SmartPath<DX_SmartPnt>* path);
void WriteSmartPnts(WriteContext& ctx, const SmartPath<DX_SmartPnt>& path);
void ReadBSplinePnts(ReadContext& ctx, SmartPath<DX_BSplinePnt>* path);
void WriteBSplinePnts(WriteContext& ctx, const SmartPath<DX_BSplinePnt>& path);
void ReadCamPathPnts(ReadContext& ctx, SmartPath<DX_CamPathPnt>* path);
// `pointVersion` 0 writes the older element form without the zoom.
void WriteCamPathPnts(WriteContext& ctx, const SmartPath<DX_CamPathPnt>& path, int32_t pointVersion = 1);

}  // namespace zv
