/*
 * Turns stored integer settings into the values an animation runs on: clock steps, event counts,
 * random durations and directions, rotated axes and RGB colours. Derived fields are refreshed when
 * a control is notified, so a silent Assign leaves them stale. The random methods share one
 * CrtRand sequence, so an added or dropped draw shifts the results that follow.
 */
#include "document/media_params.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "document/crt_random.h"
#include "document/engine_hooks.h"

namespace zv {

float MediaSpeedParam::Advance(float now) {
  if (now < last) last = now;
  float elapsed = now - last;
  // The cap comes before the factor: from last = 1.0 to now = 1.5 at factor 2, step is 0.4, and
  // the other 0.3 s is dropped because last still moves to now.
  if (elapsed > 0.2f) elapsed = 0.2f;
  step = elapsed * Factor();
  last = now;
  time += step;
  return step;
}

float ParamPair::Random() const {
  const uint32_t lo = min.Get();
  const uint32_t hi = max.Get();
  uint64_t n = lo;
  if (lo < hi) {
    // The range is computed in 64 bits: a full unsigned range would wrap to 0 in 32.
    const uint64_t range = static_cast<uint64_t>(hi) - lo + 1;
    uint64_t draw = static_cast<uint64_t>(CrtRand());
    // One draw covers 0..32767; wider ranges take 45 bits from three draws so that the
    // whole range is reachable. Ranges up to 32768 keep the single-draw sequence.
    if (range > static_cast<uint64_t>(kCrtRandMax) + 1)
      draw = (draw << 30) | (static_cast<uint64_t>(CrtRand()) << 15) | static_cast<uint64_t>(CrtRand());
    // With min 100, max 300 and a draw of 500: range is 201, 500 % 201 = 98, n = 198, returned as
    // 1.98.
    n = lo + draw % range;
  }
  return static_cast<float>(static_cast<double>(n) * 0.01);
}

// At rate 10, going from last = 1.0 to t = 1.25 makes 2.5 events due: it returns 2 and sets last
// to 1.2, keeping the half event.
int32_t PerSecondCounter::Due(float t) {
  if (t < last) {
    const int32_t back = TruncateToInt32(Rate() * (t - last));
    last = t;
    return back < 0 ? back : 0;
  }
  const double rate = Rate();
  const double due = rate * (static_cast<double>(t) - last);
  if (!(due >= 1.0)) return 0;  // a fraction (or no rate) waits for the next call
  // Tested before the cast so that the count fits an int32. Here due >= 1 also means the rate is
  // above zero, so n / rate is defined.
  if (due > kMaxEventsPerCall) {
    last = t;
    return kMaxEventsPerCall;
  }
  const int32_t n = static_cast<int32_t>(due);
  // Never past t: rounding must not make the next call see time running back.
  last = static_cast<float>(std::min<double>(t, last + n / rate));
  return n;
}

// Due moves last on whatever is drawn here. With 3 whole events, b is 6 and the result is 0 to 6.
int32_t PerSecondCounterRnd::DueRandom(float t) {
  const int32_t whole = Due(t);
  if (whole <= 0) return 0;
  const int32_t b = 2 * whole;
  return static_cast<int32_t>(CrtRand() % (b + 1));
}

void MediaQuad::SetCentered(float w, float h, Vec3 c) {
  corners[0].Assign({c.x - w / 2, c.y - h / 2, c.z});
  corners[1].Assign({c.x - w / 2, c.y + h / 2, c.z});
  corners[2].Assign({c.x + w / 2, c.y - h / 2, c.z});
  corners[3].Assign({c.x + w / 2, c.y + h / 2, c.z});
}

bool MediaRectangle::HitTest(float x, float y) const {
  Vec3 p{x, y, 0};
  if (auto toPicture = EngineHooks().screen_to_picture) p = toPicture(x, y);
  return static_cast<float>(left.Get()) <= p.x && p.x <= static_cast<float>(right.Get()) &&
         static_cast<float>(top.Get()) <= p.y && p.y <= static_cast<float>(bottom.Get());
}

MediaDirection::MediaDirection(uint32_t degrees) : MediaParamT<uint32_t>(degrees) {
  callback_.AppendTo(*this);  // sets its watched parameter, so it leaves the list when it dies
  UpdateAxes();
}

MediaDirection::MediaDirection(const MediaDirection& other) : MediaParamT<uint32_t>(other) {
  callback_.AppendTo(*this);  // sets its watched parameter, so it leaves the list when it dies
  UpdateAxes();
}

MediaDirection& MediaDirection::operator=(const MediaDirection& other) {
  value_ = other.value_;
  UpdateAxes();
  return *this;
}

void MediaDirection::UpdateAxes() {
  const float theta = static_cast<float>(value_) * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(theta), s = std::sin(theta);
  axis_x_ = {c, s, 0, 0};
  axis_y_ = {-s, c, 0, 0};
}

// A draw of 0 gives r = -s, kCrtRandMax gives +s. At angle 30 and spread 10, phi lies between 320
// and 340 degrees.
Vec3 MediaSector::RandomVector() const {
  const float s = static_cast<float>(spread.Get());
  const float r = static_cast<float>(CrtRand()) / static_cast<float>(kCrtRandMax) * 2.0f * s - s;
  const float phi = (360.0f - (static_cast<float>(Get()) + r)) * std::numbers::pi_v<float> / 180.0f;
  return {std::cos(phi), std::sin(phi), 0};
}

SmartColorHSB::SmartColorHSB() {
  // AppendControl leaves watched_ null, as it can hold one parameter and this control follows
  // three; the destructor must therefore leave each list itself.
  hue.AppendControl(this);
  saturation.AppendControl(this);
  brightness.AppendControl(this);
}

SmartColorHSB::SmartColorHSB(const SmartColorHSB& other)
    : MediaControl(), hue(other.hue), saturation(other.saturation), brightness(other.brightness),
      red(other.red), green(other.green), blue(other.blue), alpha(other.alpha) {
  hue.AppendControl(this);
  saturation.AppendControl(this);
  brightness.AppendControl(this);
}

SmartColorHSB::~SmartColorHSB() {
  hue.RemoveControl(this);
  saturation.RemoveControl(this);
  brightness.RemoveControl(this);
}

// Unlike Set, this notifies even for unchanged values. Each notification recomputes through
// OnParamChanged, so the colour passes through mixes of new and old values.
void SmartColorHSB::SetHSB(uint32_t h, uint32_t s, uint32_t b) {
  hue.Assign(h);
  hue.NotifyControls(nullptr);
  saturation.Assign(s);
  saturation.NotifyControls(nullptr);
  brightness.Assign(b);
  brightness.NotifyControls(nullptr);
  Recompute();
}

void SmartColorHSB::Recompute() {
  const float s = static_cast<float>(saturation.Get()) * 0.01f;
  const float v = static_cast<float>(brightness.Get()) * 0.01f;
  alpha = 1.0f;
  if (s == 0) {
    red = green = blue = v;
    return;
  }
  // Hue 210, saturation 50, brightness 80: h = 3.5, f = 0.5, p = 0.4, q = 0.6, so case 3 gives red
  // 0.4, green 0.6, blue 0.8.
  const float h = static_cast<float>(hue.Get()) / 60.0f;
  const float i = std::floor(h);
  const float f = h - i;
  const float p = (1 - s) * v, q = (1 - f * s) * v, t = (1 - (1 - f) * s) * v;
  switch (i < 5 ? static_cast<int>(i) : 5) {
    case 0: red = v, green = t, blue = p; break;
    case 1: red = q, green = v, blue = p; break;
    case 2: red = p, green = v, blue = t; break;
    case 3: red = p, green = q, blue = v; break;
    case 4: red = t, green = p, blue = v; break;
    default: red = v, green = p, blue = q; break;
  }
}

DocumentEngineHooks& EngineHooks() {
  static DocumentEngineHooks hooks;
  return hooks;
}

}  // namespace zv
