// The registration table: every class the document can name through a registry, with the
// registry it belongs to and the version it writes for its own level today.
//
// How registration works: the program calls RegisterDocumentClasses(areas) once at start-up,
// before the first document is read. The document model registers its own classes (the time
// lines); every other area (render, runtime, sound, effects, particles, objects) contributes
// one function `void Register<Area>Classes(ClassRegistration&)` that registers the classes it
// builds, and the program lists those functions in the `areas` it passes:
//
//   void RegisterEffectClasses(zv::ClassRegistration& r) {
//     r.Main<KL_FireFX>();            // uses KL_FireFX::kTag and KL_FireFX::kVersion
//     r.Lights<KL_FlameLightRecord>(); // a light's record, derived from PictureLightRecord
//   }
//   constexpr zv::AreaRegistrar kAreas[] = {RegisterRenderClasses, RegisterEffectClasses};
//   zv::RegisterDocumentClasses(kAreas);
//
// Registering checks the class against kClassTable (tag, registry, version) at compile time:
// a class with a tag that is not the table's for that registry, or with another version,
// does not compile. A class that is not built yet is simply not registered: its tag then
// reads as no object.
#pragma once

#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "document/class_registry.h"

namespace zv {

enum class RegistryKind { Main, Lights, Slides, Timings };

struct ClassTableEntry {
  std::u16string_view tag;
  RegistryKind registry;
  int32_t version;    // the version the class writes for its own level
  const char* area;   // the folder whose registration function registers it
};

// 90 entries ("MRV_FontainPtclSys" is listed twice; the second entry has no effect), 89 tags.
inline constexpr ClassTableEntry kClassTable[] = {
    {u"MRV_ThroughSpaceCtrl", RegistryKind::Main, 3, "particles"},
    {u"MRV_ParticlePath", RegistryKind::Main, 1, "particles"},
    {u"KL_GodRayConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_SparkleConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_FlowConstructor", RegistryKind::Main, 4, "objects"},
    {u"KL_FishConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_GhostConstructor", RegistryKind::Main, 2, "objects"},
    {u"KL_FogConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_LightingConstructor", RegistryKind::Main, 2, "objects"},
    {u"KL_GrassConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_RainConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_StatObjConstructor", RegistryKind::Main, 2, "objects"},
    {u"KL_FlowerConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_BirdConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_DischargeConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_DischargeFXConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_2D_Light", RegistryKind::Lights, 3, "render"},
    {u"KL_3D_in_2D_array_Constructor", RegistryKind::Main, 1, "objects"},
    {u"KL_ButterflyConstructor", RegistryKind::Main, 2, "objects"},
    {u"KL_ClockConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_Bling", RegistryKind::Main, 2, "particles"},
    {u"KL_CustomAirBrush", RegistryKind::Main, 1, "particles"},
    {u"KL_TwinklingStars", RegistryKind::Main, 1, "particles"},
    {u"KL_Aurora", RegistryKind::Main, 1, "particles"},
    {u"KL_AnimatedFont", RegistryKind::Main, 1, "particles"},
    {u"MRV_BrownAnimation", RegistryKind::Main, 1, "particles"},
    {u"MRV_Firefly", RegistryKind::Main, 2, "particles"},
    {u"KL_BackgroundCopy", RegistryKind::Main, 1, "effects"},
    {u"KL_WavesFX", RegistryKind::Main, 1, "effects"},
    {u"KL_LightFX", RegistryKind::Main, 1, "effects"},
    {u"KL_PatternBrush", RegistryKind::Main, 1, "effects"},
    {u"KL_PatternBrushC", RegistryKind::Main, 1, "effects"},
    {u"KL_WaterFX", RegistryKind::Main, 1, "effects"},
    {u"KL_MoveFX", RegistryKind::Main, 3, "effects"},
    {u"KL_FireFX", RegistryKind::Main, 3, "effects"},
    {u"KL_ExpandFX", RegistryKind::Main, 2, "effects"},
    {u"KL_RadialWaveFX", RegistryKind::Main, 3, "effects"},
    {u"KL_RotationFX", RegistryKind::Main, 1, "effects"},
    {u"KL_WaterfallFX", RegistryKind::Main, 1, "effects"},
    {u"KL_BendFX", RegistryKind::Main, 2, "effects"},
    {u"KL_LightFX_II", RegistryKind::Main, 2, "effects"},
    {u"KL_CloudFX", RegistryKind::Main, 1, "effects"},
    {u"KL_PerspectiveFX", RegistryKind::Main, 3, "effects"},
    {u"KL_TarnvaleLinear", RegistryKind::Main, 1, "effects"},
    {u"KL_DayToNight", RegistryKind::Main, 1, "effects"},
    {u"KL_StretchFX", RegistryKind::Main, 1, "effects"},
    {u"KL_TarnvaleRadial", RegistryKind::Main, 2, "effects"},
    {u"KL_TarnvaleVortical", RegistryKind::Main, 1, "effects"},
    {u"KL_ExplosionConstructor", RegistryKind::Main, 3, "objects"},
    {u"KL_FallingStars", RegistryKind::Main, 1, "particles"},
    {u"KL_FireworkSimple", RegistryKind::Main, 1, "particles"},
    {u"KL_FlameLight", RegistryKind::Lights, 2, "effects"},
    {u"KL_GlassBallLight", RegistryKind::Lights, 2, "effects"},
    {u"KL_LightningGN", RegistryKind::Main, 2, "particles"},
    {u"KL_MatrixCodeLight", RegistryKind::Lights, 2, "effects"},
    {u"KL_Plant", RegistryKind::Main, 1, "particles"},
    {u"KL_PtclFog", RegistryKind::Main, 1, "particles"},
    {u"KL_PtclFire", RegistryKind::Main, 1, "particles"},
    {u"KL_WaterJet", RegistryKind::Main, 0, "particles"},
    {u"KL_RainOnGlass", RegistryKind::Main, 1, "particles"},
    {u"KL_BokehLights", RegistryKind::Main, 1, "particles"},
    {u"MRV_FontainPtclSys", RegistryKind::Main, 2, "particles"},
    {u"KL_LightBeams", RegistryKind::Main, 1, "particles"},
    {u"KL_RadialRays", RegistryKind::Main, 1, "particles"},
    {u"MRV_FontainPtclSys", RegistryKind::Main, 2, "particles"},
    {u"MRV_SprayPtclSys", RegistryKind::Main, 2, "particles"},
    {u"MRV_BurstPtclSys", RegistryKind::Main, 3, "particles"},
    {u"MRV_SplashPtclSys", RegistryKind::Main, 2, "particles"},
    {u"KL_SlideContainer", RegistryKind::Slides, 6, "runtime"},
    {u"KL_Smoke", RegistryKind::Main, 1, "particles"},
    {u"KL_StaticAnimation", RegistryKind::Main, 1, "particles"},
    {u"KL_BrownAnimation", RegistryKind::Main, 2, "particles"},
    {u"KL_PathAnimtion", RegistryKind::Main, 2, "particles"},
    {u"MRV_StaticObject", RegistryKind::Main, 1, "particles"},
    {u"MRV_SigleObjectPath", RegistryKind::Main, 1, "particles"},
    {u"KL_StaticTextConstructor", RegistryKind::Main, 3, "objects"},
    {u"KL_ScrollingTextConstructor", RegistryKind::Main, 2, "objects"},
    {u"KL_TextLinkConstructor", RegistryKind::Main, 1, "objects"},
    {u"KL_StaticText", RegistryKind::Main, 1, "objects"},
    {u"KL_ScrollingTex", RegistryKind::Main, 1, "objects"},
    {u"KL_TextLink", RegistryKind::Main, 1, "objects"},
    {u"FakeUndervater", RegistryKind::Lights, 2, "effects"},
    {u"FakeLake2D", RegistryKind::Lights, 2, "effects"},
    {u"KL_WaterRingLight", RegistryKind::Lights, 2, "effects"},
    {u"KL_MP3_Constructor", RegistryKind::Main, 1, "sound"},
    {u"KL_WAV_Constructor", RegistryKind::Main, 1, "sound"},
    {u"MRV_ContinuesTimeLine", RegistryKind::Timings, 1, "document"},
    {u"MRV_RandomTimeLine", RegistryKind::Timings, 1, "document"},
    {u"MRV_ManualTimeLine", RegistryKind::Timings, 1, "document"},
    {u"MRV_DependedTimeLine", RegistryKind::Timings, 2, "document"},
};

// The index of a tag's entry in a registry; -1 when the tag does not belong there.
constexpr int FindClassTableIndex(std::u16string_view tag, RegistryKind registry) {
  for (size_t i = 0; i < std::size(kClassTable); ++i)
    if (kClassTable[i].tag == tag && kClassTable[i].registry == registry) return static_cast<int>(i);
  return -1;
}
// The table entry for a tag in a registry; null when the tag does not belong there.
inline const ClassTableEntry* FindClassTableEntry(std::u16string_view tag, RegistryKind registry) {
  const int i = FindClassTableIndex(tag, registry);
  return i < 0 ? nullptr : &kClassTable[i];
}

// Whether class T belongs to the registry under its tag, and writes the table's version
// (a tag outside the table is TagIsInTable's to report).
template <class T>
consteval bool TagIsInTable(RegistryKind registry) {
  return FindClassTableIndex(T::kTag, registry) >= 0;
}
template <class T>
consteval bool VersionIsTheTables(RegistryKind registry) {
  const int i = FindClassTableIndex(T::kTag, registry);
  return i < 0 || kClassTable[i].version == T::kVersion;
}

class ClassRegistration {
 public:
  template <class T>
  void Main() {
    static_assert(TagIsInTable<T>(RegistryKind::Main), "T::kTag is no main-registry tag of kClassTable");
    static_assert(VersionIsTheTables<T>(RegistryKind::Main), "T::kVersion is not the version kClassTable gives");
    MainClassRegistry().Register(T::kTag, StaticReader<IOF_Virtual_ReaderT<T>>());
  }
  template <class T>
  void Lights() {
    static_assert(TagIsInTable<T>(RegistryKind::Lights), "T::kTag is no lights-registry tag of kClassTable");
    static_assert(VersionIsTheTables<T>(RegistryKind::Lights), "T::kVersion is not the version kClassTable gives");
    LightsClassRegistry().Register(T::kTag, StaticReader<IOF_Virtual_ReaderT_II<T, PictureLightRecord>>());
  }
  template <class T>
  void Slides() {
    static_assert(TagIsInTable<T>(RegistryKind::Slides), "T::kTag is no slides-registry tag of kClassTable");
    static_assert(VersionIsTheTables<T>(RegistryKind::Slides), "T::kVersion is not the version kClassTable gives");
    SlidesClassRegistry().Register(T::kTag, StaticReader<IOF_Virtual_ReaderT_II<T, KL_SlideContainer>>());
  }
  template <class T>
  void Timings() {
    static_assert(TagIsInTable<T>(RegistryKind::Timings), "T::kTag is no timings-registry tag of kClassTable");
    static_assert(VersionIsTheTables<T>(RegistryKind::Timings), "T::kVersion is not the version kClassTable gives");
    TimingsClassRegistry().Register(T::kTag, StaticReader<IOF_Virtual_ReaderT_II<T, MRV_Timing>>());
  }
};

using AreaRegistrar = void (*)(ClassRegistration&);

// The document model's own classes (the four time lines).
void RegisterDocumentModelClasses(ClassRegistration& registration);

// Registers the document model's classes, then each area's, in order. Each area (and the
// document model) registers at most once however often this is called.
void RegisterDocumentClasses(std::span<const AreaRegistrar> areas = {});

}  // namespace zv
