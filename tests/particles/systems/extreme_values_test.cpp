// Every class of the family with every stored field at the ends of its range (or at zero)
// is made, warmed up, run and drawn: nothing reads outside its buffers, divides into a
// non-number that reaches a conversion, or loops without bound.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine_test_support.h"
#include "particles/systems/core/particle_path.h"
#include "particles/systems/core/single_sprite.h"

namespace zv::test {
namespace {

const char16_t* const kTags[] = {u"MRV_StaticObject",   u"MRV_SigleObjectPath", u"MRV_BurstPtclSys",
                                 u"MRV_FontainPtclSys", u"KL_PtclFire",         u"KL_WaterJet",
                                 u"KL_LightBeams",      u"MRV_SplashPtclSys",   u"MRV_SprayPtclSys",
                                 u"KL_PtclFog",         u"KL_BokehLights",      u"MRV_ThroughSpaceCtrl",
                                 u"MRV_ParticlePath",   u"KL_RainOnGlass",      u"MRV_BrownAnimation",
                                 u"MRV_Firefly"};

// Sets every field that takes one of these texts (the first that fits).
void SetAll(MRV_ParticleSystemCtrl& s, const std::vector<std::string>& texts) {
  std::vector<FieldInfo> fields;
  s.ListFields(&fields);
  for (const FieldInfo& f : fields) {
    if (!f.text || f.name == "guid" || f.name == "name") continue;
    for (const std::string& t : texts)
      if (s.SetField(f.name, t)) break;
  }
  for (const char* trail : {"trail_rate", "trail_lifetime", "trail_spread", "trail_drift", "trail_size",
                            "trail_glow_mode", "trail_glow_passes"})
    for (const std::string& t : texts)
      if (s.SetField(trail, t)) break;
}

struct Extreme {
  const char* name;
  std::vector<std::string> texts;
};

class ExtremeValues : public ::testing::TestWithParam<Extreme> {};

TEST_P(ExtremeValues, EveryClassRunsAndDraws) {
  RegisterParticleSystems();
  for (const char16_t* tag : kTags) {
    std::unique_ptr<KL_IOF_Item> item(MainClassRegistry().CreateDefault(tag));
    auto* s = dynamic_cast<MRV_ParticleSystemCtrl*>(item.get());
    ASSERT_NE(s, nullptr);
    SetAll(*s, GetParam().texts);
    // The points of the path classes, at the ends of the range too.
    const float far = GetParam().texts[0] == "0" ? 0.0f : 3e38f;
    for (int i = 0; i < 3; ++i) {
      const Vec3 at{far * static_cast<float>(i % 2), -far, 0};
      if (auto* polyline = dynamic_cast<MRV_ParticlePathCtrl*>(s)) polyline->path.AddPoint(at, nullptr);
      if (auto* spline = dynamic_cast<MRV_ParticlePath*>(s)) spline->path.AddPoint(at, nullptr);
    }
    TestMech mech;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<MRV_ParticleSystemCtrl> clone(s->Clone());
    clone->AttachMech(&mech);
    clone->Reset();
    for (int f = 1; f <= 20; ++f) clone->Update(0.05f * static_cast<float>(f));
    RecordingParticleTarget target;
    clone->Render(target);
    EXPECT_LE(clone->particles.size(), EngineParticleList::kMaxParticles);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 60.0);
  }
}

void PrintTo(const Extreme& e, std::ostream* os) { *os << e.name; }

INSTANTIATE_TEST_SUITE_P(Fields, ExtremeValues,
                         ::testing::Values(Extreme{"zero", {"0", "0,0,0"}},
                                           Extreme{"largest", {"4294967295", "2147483647", "3e38,3e38,3e38", "1"}},
                                           Extreme{"smallest", {"-2147483648", "-3e38,-3e38,-3e38", "0"}}),
                         [](const ::testing::TestParamInfo<Extreme>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::test
