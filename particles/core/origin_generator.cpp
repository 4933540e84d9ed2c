/*
 * Runs the life of emitted elements, frame by frame. Update turns local time into a clock step,
 * and EmitElements uses that step to age and move the living, drop the expired and then emit new
 * ones. An element born in this frame is therefore first stepped in the next.
 */
#include "particles/core/origin_generator.h"

#include <algorithm>

#include "particles/core/plane_math.h"

namespace zv {

void OriginElement::AddStep(ElementStep step, float rate, float threshold) {
  if (step_count == kMaxSteps) return;
  steps[step_count++] = {step, rate, threshold};
}

void OriginElement::Step(float dt) {
  for (uint8_t i = 0; i < step_count; ++i) {
    const ElementStepEntry& e = steps[i];
    switch (e.step) {
      case ElementStep::kKinetic:
        // Position must move before velocity changes, because the formula takes the velocity from
        // the start of the step.
        position = position + velocity * dt + acceleration * (0.5f * dt * dt);
        velocity = velocity + acceleration * dt;
        break;
      case ElementStep::kGrow:
        size += e.rate * dt;
        break;
      case ElementStep::kFadeIn:
        // Life counts down, so this acts early: with life 2 and threshold 1.5, during the first
        // half second.
        if (life > e.threshold) alpha += e.rate * dt;
        break;
      case ElementStep::kFadeOut:
        if (e.threshold > life) alpha -= e.rate * dt;
        break;
      case ElementStep::kTurn: {
        const float angle = dt * kPi * e.rate / 180.0f;
        axis_x = TurnedAboutZ(axis_x, angle);
        axis_y = TurnedAboutZ(axis_y, angle);
        break;
      }
    }
  }
}

KL_ParticleOriginGenerator::KL_ParticleOriginGenerator() { origin_speed.SetScale(0.02f, 0.0f); }

void KL_ParticleOriginGenerator::Update(float t, QuadLayers*) { EmitElements(StepOriginClock(t)); }

void KL_ParticleOriginGenerator::CreateElement(OriginElement& e) {
  e = OriginElement{};
  e.life = element_life.Result();
  e.position = position.Get();
  e.velocity = sector.RandomVector() * 100.0f;
}

void KL_ParticleOriginGenerator::EmitElements(float dt) {
  for (OriginElement& e : elements) {
    e.life -= dt;
    e.Step(dt);
  }
  // Expired elements go before emission, so their places under kMaxElements are free for this
  // frame's births.
  elements.erase(std::remove_if(elements.begin(), elements.end(), [](const OriginElement& e) { return e.life < 0; }),
                 elements.end());
  const float rate = std::min(static_cast<float>(element_rate.Get()), kMaxRate);
  origin_clock.Emit(
      dt, rate, [&] { return TimeLineValueOf(*this); },
      [&] {
        // Emit has already taken this element off its accumulator, so births refused here are
        // lost, not postponed.
        if (elements.size() >= kMaxElements) return;
        CreateElement(elements.emplace_back());
      });
}

}  // namespace zv
