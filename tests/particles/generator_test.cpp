// The generator base and its textured level: time step, births along moving emitters, the
// default particle, records of every version, quads and colours.
#include <gtest/gtest.h>

#include <limits>

#include "document/crt_random.h"
#include "generator_records.h"
#include "particles/core/air_brush.h"
#include "particles/core/origin_clock.h"

namespace zv::test {
namespace {

// Checks what the generators compute without drawing: which particles are born and where, what a
// stored record reads as, and how quads, colours and clock steps come out. The births tests start
// from Emitting, which returns a bare generator with one emitter that has travelled from the
// origin, and then call Births with absolute times, so the results depend on the order of the
// calls. The record tests read hand-built bytes into stars instead. The clock tests drive an
// OriginClock, with callbacks for the progress and for each element.
class TestGenerator final : public KL_TexParticleGenerator {
 public:
  KL_ParticleGenerator* Clone() const override { return new TestGenerator(*this); }
  void Write(WriteContext&) const override {}
};

TestGenerator Emitting(uint32_t rateValue, Vec3 emitterAt) {
  TestGenerator g;
  g.rate.Set(rateValue);
  g.emit.Set(1);
  g.lifetime.Set(10);
  // The previous position is set to the origin, so the first Births spreads its particles over the
  // way from there to emitterAt.
  g.emitters.Append(emitterAt).previous = Vec3{};
  return g;
}

TEST(Births, TheFractionOfABirthCarries) {
  TestGenerator g = Emitting(30, {30, 0, 0});
  g.Births(0.05f);  // 1.5 due: one birth, the half carries
  EXPECT_EQ(g.particles.size(), 1u);
  // The rate remembers the time of the last birth, 1/30 s, and not the time of the call, 0.05 s.
  // The 0.0167 s between them is the half birth that carries: at 0.07 s the time since that birth
  // is 0.0367 s, or 1.1 births.
  EXPECT_NEAR(g.rate.last, 1.0f / 30, 1e-6f);
  EXPECT_FLOAT_EQ(g.particles.front().position.x, 15.0f);  // midway, never at the ends
  g.Births(0.06f);  // 0.8 due: nothing, the time carries
  EXPECT_EQ(g.particles.size(), 1u);
  g.Births(0.07f);  // 1.1 due since the first birth
  EXPECT_EQ(g.particles.size(), 2u);
  EXPECT_NEAR(g.rate.last, 2.0f / 30, 1e-6f);
}

TEST(Births, EveryRateIsHonouredAtSixtyFramesASecond) {
  for (uint32_t rate : {30u, 45u, 90u, 100u}) {
    TestGenerator g = Emitting(rate, {30, 0, 0});
    float t = 0;
    // Time is absolute and grows by one frame per call. At rate 90 a frame is due 1.5 births:
    // rounding down each time would give 600 after ten seconds and not 900, and at rate 30, with
    // 0.5 due, none at all.
    for (int frame = 0; frame < 600; ++frame) g.Births(t += 1.0f / 60);
    EXPECT_NEAR(static_cast<double>(g.particles.size()), 10.0 * rate, 1) << "rate " << rate;
  }
}

TEST(Births, NoMoreLiveThanALayerDraws) {
  TestGenerator g = Emitting(4000000000u, {30, 0, 0});
  g.Births(1.0f);
  EXPECT_EQ(g.particles.size(), KL_ParticleGenerator::kMaxLiveParticles);
  g.emitters.Append({0, 0, 0});
  g.Births(2.0f);
  EXPECT_EQ(g.particles.size(), KL_ParticleGenerator::kMaxLiveParticles);
}

TEST(Births, SpreadEvenlyAlongThePathTravelled) {
  TestGenerator g = Emitting(20, {30, 0, 0});
  g.Births(0.1f);  // two births
  ASSERT_EQ(g.particles.size(), 2u);
  // Two births cut the way of 30 into three equal parts, at 30 x 1/3 and 30 x 2/3, so neither
  // falls on an end, and the next frame, which starts from the new previous position, does not
  // double one.
  EXPECT_NEAR(g.particles.front().position.x, 10.0f, 1e-5f);
  EXPECT_NEAR(g.particles.back().position.x, 20.0f, 1e-5f);
  EXPECT_EQ(g.emitters.front().previous, (Vec3{30, 0, 0}));
}

TEST(Births, StoppedEmissionKeepsThePreviousPosition) {
  TestGenerator g = Emitting(20, {30, 0, 0});
  g.emit.Set(0);
  g.Births(0.1f);
  EXPECT_TRUE(g.particles.empty());
  EXPECT_EQ(g.emitters.front().previous, Vec3{});
  g.emit.Set(1);
  g.emitters.front().position = {60, 0, 0};
  // Only two births are due, for the 0.1 s since the stopped call, so the stop stores up no births
  // although it keeps the path. The path is now 60 long, and its thirds lie at 20 and 40.
  g.Births(0.2f);  // resumed: spread over the whole distance from the origin
  ASSERT_EQ(g.particles.size(), 2u);
  EXPECT_NEAR(g.particles.front().position.x, 20.0f, 1e-4f);
  EXPECT_NEAR(g.particles.back().position.x, 40.0f, 1e-4f);
}

TEST(Births, TimeRunningBackBearsNothing) {
  TestGenerator g = Emitting(30, {30, 0, 0});
  g.rate.last = 1.0f;
  g.Births(0.5f);
  EXPECT_TRUE(g.particles.empty());
  // The last birth moves back with the clock; left at 1.0 it would hold back births until time had
  // passed that point again.
  EXPECT_FLOAT_EQ(g.rate.last, 0.5f);
}

TEST(Births, DefaultParticleFadesFliesAndDies) {
  CrtSrand(11);
  TestGenerator g = Emitting(20, {30, 0, 0});
  g.lifetime.Set(2);
  g.speed.Set(100);
  g.emitters.front().channels[kChOpacity] = 0.8f;
  g.Births(0.1f);
  ASSERT_EQ(g.particles.size(), 2u);
  // This reference is used only before the updates below, which remove dead particles and with
  // them what it refers to.
  const GeneratorParticle& p = g.particles.front();
  ASSERT_EQ(p.processes.size(), 3u);
  EXPECT_FLOAT_EQ(p.channels[kChOpacity], 0.8f);
  EXPECT_FLOAT_EQ(std::get<PAgeConst>(p.processes[0]).max_age, 2.0f);
  const auto& fade = std::get<PFade>(p.processes[1]);
  EXPECT_EQ(fade.channel, kChOpacity);
  EXPECT_FLOAT_EQ(fade.end, 2.0f);
  EXPECT_FLOAT_EQ(fade.remaining, -1.0f);
  EXPECT_LE(std::get<PKinetic>(p.processes[2]).velocity.Length(), 100.0f + 1e-3f);

  // Alive at age 1.9 s; a long gap counts 0.2 s and ends them.
  float t = 0.1f;
  // This step counts 0.1 s and the eighteen after it 1.8 s, which leaves 0.1 s of the two-second
  // life. The gap then adds its capped 0.2 s, age 2.1, and both die.
  g.Update(t, nullptr);
  for (int i = 0; i < 18; ++i) g.Update(t += 0.1f, nullptr);  // age 1.9
  EXPECT_EQ(g.particles.size(), 2u);
  g.Update(t += 5.0f, nullptr);  // a long gap counts 0.2 s
  EXPECT_TRUE(g.particles.empty());
}

TEST(GeneratorRecords, CurrentLevelsRoundTrip) {
  auto stars = ReadTaggedAs<KL_TwinklingStars>(TwinklingRecord(3, {}));
  ASSERT_TRUE(stars);
  bool whole = false;
  auto back = RoundTrip(*stars, &whole);
  ASSERT_TRUE(back);
  EXPECT_TRUE(whole);
  for (const auto* g : {stars.get(), back.get()}) {
    ASSERT_EQ(g->images.size(), 2u);
    EXPECT_EQ(g->images[1]->Data(), (FileLinkData{u"glow.png", 4}));
    EXPECT_EQ(g->effect_file.Data(), (FileLinkData{u"common_res.dll", 116}));
    EXPECT_EQ(g->colour1.color.Get(), 0x00C08040u);
    EXPECT_EQ(g->colour1.transparency.Get(), 50u);
    EXPECT_EQ(g->blend_mode.Get(), 2);
    EXPECT_EQ(g->int2.Get(), 6);
    EXPECT_EQ(g->int3.Get(), 8);
    EXPECT_EQ(g->texture_source, 1);
    ASSERT_EQ(g->emitters.size(), 1u);
    EXPECT_EQ(g->emitters.front().position, (Vec3{30, 40, 0}));
    // The previous position is not part of the record, so an emitter that was read starts with it
    // at zero.
    EXPECT_EQ(g->emitters.front().previous, Vec3{});
    EXPECT_EQ(g->lifetime.Get(), 5u);
    EXPECT_EQ(g->rate.Get(), 12u);
    EXPECT_EQ(g->spread.Get(), 3u);
    EXPECT_EQ(g->speed.Get(), 9u);
    EXPECT_EQ(g->emit.Get(), 1);
    EXPECT_EQ(g->twinkle_speed.Get(), 40u);
  }
  std::unique_ptr<KL_ParticleGenerator> clone(back->Clone());
  auto* typed = static_cast<KL_TwinklingStars*>(clone.get());
  EXPECT_EQ(typed->colour1.Alpha(), 127);  // 255 - 2.55 x 50, truncated
  EXPECT_FLOAT_EQ(typed->twinkle_speed.Factor(), 1.4f);
  EXPECT_TRUE(typed->NeedsBackground());  // colour dodge reads the scene
}

TEST(GeneratorRecords, OlderGeneratorLevelsTakeTheOldValues) {
  for (int32_t version : {1, 2}) {
    DocumentWriter w;
    w.WriteLevel(u"KL_TwinklingStars", 1);
    w.WriteUInt(0);
    w.WriteLevel(u"KL_AirBrush", 3);
    w.WriteUInt(16);
    w.WriteUInt(0);
    // The textured level is at version 1 too, with no images and an empty link, so int2 and
    // texture_source below show its defaults next to those of the generator level.
    w.WriteLevel(u"KL_TexParticleGenerator", 1);
    w.WriteInt(0);
    w.WriteWString(u"");
    w.WriteInt64(0);
    w.WriteInt(0);
    w.WriteUInt(0);
    w.WriteInt(0);
    w.WriteUInt(0);
    w.WriteParamValue(0);
    WriteGeneratorLevel(w, version);
    bool whole = false;
    auto g = ReadTaggedAs<KL_TwinklingStars>(w.Take(), &whole);
    ASSERT_TRUE(g) << version;
    EXPECT_TRUE(whole) << version;
    EXPECT_EQ(g->emitters.size(), version >= 2 ? 1u : 0u);
    EXPECT_EQ(g->lifetime.Get(), 20u);
    EXPECT_EQ(g->rate.Get(), 30u);
    EXPECT_EQ(g->speed.Get(), 0u);
    EXPECT_EQ(g->emit.Get(), 0);
    EXPECT_EQ(g->int2.Get(), 0);
    EXPECT_EQ(g->texture_source, 0);
  }
}

TEST(GeneratorRecords, EmitterCountBeyondTheRecordFails) {
  DocumentWriter w;
  w.WriteLevel(u"KL_TwinklingStars", 1);
  w.WriteUInt(0);
  w.WriteLevel(u"KL_AirBrush", 3);
  w.WriteUInt(16);
  w.WriteUInt(0x7FFFFFFF);  // far more points than bytes
  // Starts as true so that only the reader can make it false. The record ends right after the
  // count, so not one point can be read.
  bool whole = true;
  ReadTaggedAs<KL_TwinklingStars>(w.Take(), &whole);
  EXPECT_FALSE(whole);
}

TEST(Composite, TechniqueAndBackgroundByBlendMode) {
  struct Case { int32_t mode; const char* technique; bool background; };
  const Case table[] = {{0, "CommonTex", false}, {1, "Blend_ScreenTex", true},
                        {2, "Blend_ColorDodgeTex", true}, {3, "Blend_SumTex", false},
                        {4, nullptr, false}, {-1, nullptr, false}};
  for (const auto& c : table) {
    TestGenerator g;
    g.blend_mode.Set(c.mode);
    if (c.technique)
      EXPECT_STREQ(CompositeTechnique(c.mode), c.technique);
    else
      EXPECT_EQ(CompositeTechnique(c.mode), nullptr);
    EXPECT_EQ(g.NeedsBackground(), c.background) << c.mode;
  }
}

TEST(Quads, PackColorRoundsAndSaturates) {
  EXPECT_EQ(PackColor(0x000000FF, 255, 1.0f), 0xFFFF0000u);  // red in the low byte
  EXPECT_EQ(PackColor(0x00FFFFFF, 255, 0.5f) >> 24, 128u);   // int(127.5 + 0.5)
  EXPECT_EQ(PackColor(0x00FFFFFF, 255, 2.0f) >> 24, 255u);
  EXPECT_EQ(PackColor(0x00FFFFFF, 255, -1.0f) >> 24, 0u);
  // Red 0x99 sits in the low byte of the input and moves above green in the result, blue 0x33 goes
  // to the bottom, and the alpha 127 becomes the top byte 0x7F.
  EXPECT_EQ(PackColor(0x00336699, 127, 1.0f), 0x7F996633u);
}

TEST(Quads, BuildersPlaceTheCorners) {
  // Centred on (10, 20) with size 4 by 6, so x runs from 8 to 12 and y from 17 to 23; the first
  // corner is left and high with v = 1, the last right and low with v = 0. MakeCornerQuad below
  // instead takes (10, 20) as its lowest corner.
  const Quad q = MakeQuad(10, 20, 1, 4, 6);
  EXPECT_EQ(q[0], (QuadVertex{8, 23, 1, 0xFFFFFFFFu, 0, 1}));
  EXPECT_EQ(q[3], (QuadVertex{12, 17, 1, 0xFFFFFFFFu, 1, 0}));
  const Quad c = MakeCornerQuad(10, 20, 0, 4, 6);
  EXPECT_EQ(c[1].x, 10);
  EXPECT_EQ(c[1].y, 20);
  EXPECT_EQ(c[2].x, 14);
  EXPECT_EQ(c[2].y, 26);
  const Quad a = MakeAxisQuad({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, 1.0f);
  EXPECT_EQ(a[0].x, -1);
  EXPECT_EQ(a[0].y, 2);
  EXPECT_EQ(a[1].x, -1);
  EXPECT_EQ(a[1].y, -2);
  EXPECT_EQ(a[2].x, 1);
  EXPECT_EQ(a[2].y, 2);
  EXPECT_EQ(a[3].x, 1);
  EXPECT_EQ(a[3].y, -2);
  // The widths 2 and 4 belong to the start and the end, each halved to either side of the line: y
  // is 1 and -1 at the start, 2 and -2 at the end.
  const Quad s = MakeSegmentQuad({0, 0, 0}, {10, 0, 0}, 10, 2, 4);
  EXPECT_EQ(s[0].y, 1);
  EXPECT_EQ(s[1].y, -1);
  EXPECT_EQ(s[2].x, 10);
  EXPECT_EQ(s[2].y, 2);
  EXPECT_EQ(s[3].y, -2);
}

TEST(QuadLayersTest, CountsCapacityAndBounds) {
  MemoryQuadLayers layers;
  layers.SetLayerCount(1);
  layers.SetQuadCount(0, 4);
  EXPECT_EQ(layers.reserve_calls, 1);
  layers.SetQuadCount(0, 2);  // smaller: the storage stays
  EXPECT_EQ(layers.reserve_calls, 1);
  EXPECT_EQ(layers.Rects(0).size(), 2u);
  layers.SetQuadCount(0, 6);  // larger: rebuilt
  EXPECT_EQ(layers.reserve_calls, 2);
  EXPECT_EQ(layers.Rects(0).size(), 6u);
  EXPECT_FALSE(layers.LockLayer(1));
  ASSERT_TRUE(layers.LockLayer(0));
  layers.SetQuad(0, 1, MakeQuad(10, 20, 0, 4, 6));
  layers.SetQuad(0, 6, MakeQuad(0, 0, 0, 1, 1));  // beyond the count: ignored
  layers.UnlockLayer(0);
  EXPECT_EQ(layers.Rects(0)[1], (CoveredRect{8, 17, 4, 6}));
  std::vector<CoveredRect> all;
  layers.AppendRects(&all);
  EXPECT_EQ(all.size(), 6u);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST(OriginClock, StepsAreCappedScaledAndNeverNegative) {
  OriginClock clock;
  EXPECT_FLOAT_EQ(clock.Advance(0.1f, 2.0f), 0.2f);
  EXPECT_FLOAT_EQ(clock.Advance(5.0f, 2.0f), 0.4f);  // a gap counts 0.2 s
  EXPECT_FLOAT_EQ(clock.Advance(1.0f, 2.0f), 0.0f);  // ran back
  EXPECT_FLOAT_EQ(clock.time, 0.6f);
}

TEST(OriginClock, EmitsProgressTimesRateElementsPerSecondAndCarriesTheFraction) {
  OriginClock clock;
  int elements = 0;
  float progress = 1.0f;
  auto emit = [&](float step) { return clock.Emit(step, 10.0f, [&] { return progress; }, [&] { ++elements; }); };
  EXPECT_EQ(emit(0.25f), 2);  // rate 10 at full progress: 2.5 due
  EXPECT_NEAR(clock.accumulator, 0.5f, 1e-6f);
  progress = 0.5f;  // half progress halves the rate
  // 0.2 s at rate 10 and half progress is 1 due; with the 0.5 carried that makes 1.5, so one
  // element comes and 0.5 stays.
  EXPECT_EQ(emit(0.2f), 1);
  EXPECT_NEAR(clock.accumulator, 0.5f, 1e-6f);
  progress = 0.0f;  // hidden: nothing due, nothing stored up
  EXPECT_EQ(emit(1.0f), 0);
  EXPECT_NEAR(clock.accumulator, 0.5f, 1e-6f);
  EXPECT_EQ(elements, 3);
}

TEST(OriginClock, ShowingAgainAfterTenHiddenMinutesBringsNoBurst) {
  OriginClock clock;
  float progress = 0.0f;
  int elements = 0;
  float t = 0;
  for (int frame = 0; frame < 10 * 60 * 60; ++frame) {
    clock.Emit(clock.Advance(t += 1.0f / 60, 1.0f), 30.0f, [&] { return progress; }, [&] { ++elements; });
  }
  EXPECT_EQ(elements, 0);
  progress = 1.0f;
  // One step of 1/60 s at rate 30 is worth half an element, where ten minutes stored up would
  // release 18000.
  EXPECT_LE(clock.Emit(clock.Advance(t += 1.0f / 60, 1.0f), 30.0f, [&] { return progress; }, [&] { ++elements; }), 1);
}

TEST(OriginClock, EveryRateIsHonouredAtSixtyFramesASecond) {
  for (float rate : {10.0f, 30.0f, 45.0f, 90.0f, 100.0f, 250.0f}) {
    OriginClock clock;
    int elements = 0;
    for (int frame = 0; frame < 600; ++frame) clock.Emit(1.0f / 60, rate, [] { return 1.0f; }, [&] { ++elements; });
    EXPECT_NEAR(elements, 10 * rate, 1) << "rate " << rate;
  }
}

TEST(OriginClock, AStepWorthMoreThanALayerDrawsIsCutAndDropped) {
  for (float rate : {1e9f, std::numeric_limits<float>::infinity()}) {
    OriginClock clock;
    int elements = 0;
    EXPECT_EQ(clock.Emit(0.2f, rate, [] { return 1.0f; }, [&] { ++elements; }), OriginClock::kMaxElementsPerStep);
    EXPECT_EQ(elements, OriginClock::kMaxElementsPerStep);
    // The rest is dropped and not carried: at rate 1e9 the step is worth 200 million elements,
    // which would otherwise fill the steps that follow up to the limit too.
    EXPECT_EQ(clock.accumulator, 0.0f);
  }
  OriginClock clock;  // no rate, or a progress that is not a number: nothing, and no NaN kept
  // Zero times infinity is NaN, so a rate of 0 does not by itself rule out a bad amount.
  EXPECT_EQ(clock.Emit(0.2f, 0.0f, [] { return std::numeric_limits<float>::infinity(); }, [] {}), 0);
  EXPECT_EQ(clock.Emit(0.2f, 10.0f, [] { return std::numeric_limits<float>::quiet_NaN(); }, [] {}), 0);
  EXPECT_EQ(clock.accumulator, 0.0f);
}

TEST(TexGenerator, PreviewListsTheImagesWhenThereAreAny) {
  class Probe final : public KL_TexParticleGenerator {
   public:
    KL_ParticleGenerator* Clone() const override { return new Probe(*this); }
    void Write(WriteContext&) const override {}
  };
  Probe g;
  PreviewInfo info;
  g.GetPreview(&info, 0);
  EXPECT_EQ(info.images, nullptr);  // no images: no preview list
  g.images.push_back(std::make_unique<KL_ImageFileLink>());
  g.GetPreview(&info, 0);
  // The preview points at the generator's own list, so it is valid only while the generator lives.
  EXPECT_EQ(info.images, &g.images);
  EXPECT_FLOAT_EQ(info.scale, 1.0f);
}

}  // namespace
}  // namespace zv::test

namespace zv::test {
namespace {

TEST(QuadLayersTest, StorageThatCannotGrowIsNeverWrittenPast) {
  MemoryQuadLayers layers;
  layers.quad_limit = 3;
  layers.SetLayerCount(1);
  layers.SetQuadCount(0, 5);
  EXPECT_EQ(layers.QuadCount(0), 3u);  // only what exists is drawn
  EXPECT_EQ(layers.Rects(0).size(), 5u);
  ASSERT_TRUE(layers.LockLayer(0));
  // Indexes 3 and 4 lie within the requested count but past the storage, so SetQuad has to skip
  // them; the rectangle of 4 stays empty.
  for (uint32_t i = 0; i < 5; ++i) layers.SetQuad(0, i, MakeQuad(float(i), 0, 0, 1, 1));
  layers.UnlockLayer(0);
  EXPECT_EQ(layers.Quads(0).size(), 3u);
  EXPECT_EQ(layers.Rects(0)[4], CoveredRect{});
}

}  // namespace
}  // namespace zv::test
