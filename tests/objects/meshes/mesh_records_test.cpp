// The stored records of the 3D mesh objects at every version they read: the butterfly
// (versions 1 and 2), the clock and the scattered objects, each read through the main
// registry and written back byte for byte; the defaults of a blank object and what a copy
// keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "document/abobj_constructor.h"
#include "objects/meshes/core/butterfly.h"
#include "objects/meshes/core/clock.h"
#include "objects/meshes/core/scattered_objects.h"
#include "mesh_test_support.h"
#include "objects/view_size_scope.h"

namespace zv::test {
namespace {

// Builds records by hand in the stored layout, reads them through the registry, compares the
// fields and writes them back. Each builder writes its own level and then calls the one for the
// base level, so a record runs from the most derived class down to the scene object. The same
// builders serve the round trips, the truncated reads and the clones, so a change to the stored
// layout has to be made here too. The remaining tests check blank descriptions and fields set by
// name.
constexpr char16_t kModule[] = u"common_res.dll";

// The second value is a stamp for a loose file, but the item's number when the path is the module,
// as in 69 for the wing mesh.
void WriteLink(DocumentWriter& w, std::u16string_view path, int64_t stamp) {
  w.WriteWString(path);
  w.WriteInt64(stamp);
}

// The scene-object level as the current writer stores it, under `name`.
void WriteSceneLevel(DocumentWriter& w, std::u16string name) {
  // A throwaway subclass gives an object to call the base on. Its own overrides do nothing, since
  // only the base level is wanted here.
  struct Plain : KL_ABObj_Constructor {
    MRV_RenderObj* CreateRuntimeObject() override { return nullptr; }
    void Write(WriteContext&) const override {}
  } plain;
  plain.name = std::move(name);
  WriteContext ctx = w.Context();
  // The qualified call writes the scene-object level alone, through the production writer, so
  // these bytes follow that level's current layout.
  plain.KL_ABObj_Constructor::WriteLevel(ctx);
}

// The fractions are exact in binary, so they can be compared with plain equality after the round
// trip. They run left, right, top, bottom, and the 70 after the flag is the speed.
void WriteViewLevel(DocumentWriter& w) {
  w.WriteLevel(u"KL_ViewObjCtrl", 2);
  for (int32_t v : {0, 0, 0, 0, 0, 0}) w.WriteParamValue(v);
  for (float f : {0.125f, 0.75f, 0.25f, 0.875f}) w.WriteFloat(f);
  w.WriteBool(true);
  w.WriteUInt(70);
  WriteSceneLevel(w, u"flutter");
}

// Count and size come first, then the wing image and the wing mesh, then the view level. The clock
// uses this level too, so its record also names these wing files; that does no harm, as nothing
// here loads them.
void WriteObjLevel(DocumentWriter& w, uint32_t count, uint32_t size) {
  w.WriteLevel(u"KL_3D_Obj_Ctrl", 1);
  w.WriteUInt(count);
  w.WriteUInt(size);
  WriteLink(w, u"wing.png", 1000);
  WriteLink(w, kModule, 69);
  WriteViewLevel(w);
}

// The two 32-bit values after the body links are read as value_a and value_b. Version 1 ends its
// own level there, and the wing scale passed in is then ignored.
std::vector<uint8_t> ButterflyRecord(int32_t version, float wingScale) {
  DocumentWriter w;
  w.WriteLevel(u"KL_ButterflyConstructor", version);
  WriteLink(w, u"body.png", 1001);
  WriteLink(w, u"body.x", 1002);
  w.WriteUInt(30);
  w.WriteUInt(70);
  // Only version 2 has this float. Writing it for version 1 would shift everything after it, and
  // the base levels would be read from the wrong place.
  if (version >= 2) w.WriteFloat(wingScale);
  WriteObjLevel(w, 12, 80);
  return w.Take();
}

TEST(MeshRecords, ButterflyCurrentVersionReadsAndWritesBack) {
  ScopedViewSize view(800, 600);
  const std::vector<uint8_t> record = ButterflyRecord(2, 1.5f);
  bool whole = false;
  auto b = ReadMeshRecord<KL_ButterflyConstructor>(record, &whole);
  ASSERT_TRUE(b);
  EXPECT_TRUE(whole);
  EXPECT_EQ(b->body_texture.Data(), (FileLinkData{u"body.png", 1001}));
  EXPECT_EQ(b->body_mesh.Data(), (FileLinkData{u"body.x", 1002}));
  EXPECT_EQ(b->value_a.Get(), 30u);
  EXPECT_EQ(b->value_a.Result(), 30.0f) << "the scaled view follows a notified read";
  EXPECT_EQ(b->value_b.Get(), 70u);
  EXPECT_EQ(b->wing_scale, 1.5f);
  EXPECT_EQ(b->count.Get(), 12u);
  EXPECT_EQ(b->size.Get(), 80u);
  EXPECT_EQ(b->texture.Data(), (FileLinkData{u"wing.png", 1000}));
  EXPECT_EQ(b->mesh.Data(), (FileLinkData{kModule, 69}));
  EXPECT_EQ(b->left_fraction, 0.125f);
  EXPECT_EQ(b->bottom_fraction, 0.875f);
  EXPECT_EQ(b->speed.Get(), 70u);
  EXPECT_EQ(b->name, u"flutter");
  // The byte comparison also covers stored values that have no expectation of their own, such as
  // the view level's flag.
  EXPECT_EQ(WrittenRecord(*b), record);
}

TEST(MeshRecords, ButterflyVersionOneKeepsWingScaleOne) {
  ScopedViewSize view(800, 600);
  bool whole = false;
  // The 0 never reaches the record, so the 1 expected below can only come from the description's
  // default.
  auto b = ReadMeshRecord<KL_ButterflyConstructor>(ButterflyRecord(1, 0), &whole);
  ASSERT_TRUE(b);
  EXPECT_TRUE(whole);
  EXPECT_EQ(b->wing_scale, 1.0f);
  EXPECT_EQ(b->value_b.Get(), 70u);
  EXPECT_EQ(b->count.Get(), 12u);
  // The version is not remembered: an old record grows by the wing scale when it is saved.
  EXPECT_EQ(WrittenRecord(*b), ButterflyRecord(2, 1.0f)) << "written again as the current version";
}

std::vector<uint8_t> ClockRecord() {
  DocumentWriter w;
  w.WriteLevel(u"KL_ClockConstructor", 1);
  // The order is left, right, top, bottom, then the two extras, which here hold the middle: 400
  // lies between 300 and 500, and 200 between 100 and 300.
  for (int32_t v : {300, 500, 100, 300, 400, 200}) w.WriteParamValue(v);
  WriteLink(w, u"hands.png", 1003);
  WriteObjLevel(w, 1, 200);
  return w.Take();
}

TEST(MeshRecords, ClockReadsAndWritesBack) {
  ScopedViewSize view(800, 600);
  const std::vector<uint8_t> record = ClockRecord();
  bool whole = false;
  auto c = ReadMeshRecord<KL_ClockConstructor>(record, &whole);
  ASSERT_TRUE(c);
  EXPECT_TRUE(whole);
  EXPECT_EQ(c->clock_rect.left.Get(), 300);
  EXPECT_EQ(c->clock_rect.right.Get(), 500);
  EXPECT_EQ(c->clock_rect.top.Get(), 100);
  EXPECT_EQ(c->clock_rect.bottom.Get(), 300);
  EXPECT_EQ(c->clock_rect.extra1.Get(), 400);
  EXPECT_EQ(c->clock_rect.extra2.Get(), 200);
  EXPECT_EQ(c->hands_texture.Data(), (FileLinkData{u"hands.png", 1003}));
  EXPECT_EQ(c->size.Get(), 200u);
  EXPECT_TRUE(c->FlagQuery());
  EXPECT_EQ(WrittenRecord(*c), record);
}

// The name is stored twice, in the class's own level and again in the scene level. Separate
// parameters let a test make the two disagree.
std::vector<uint8_t> ScatteredRecord(std::u16string ownName, std::u16string baseName) {
  DocumentWriter w;
  w.WriteLevel(u"KL_3D_in_2D_array_Constructor", 1);
  w.WriteWString(ownName);
  w.WriteUInt(25);
  const uint8_t mesh[] = {'x', 'o', 'f', ' '}, image[] = {1, 2, 3};
  // A file record takes a resource number, a module, the bytes and a path. The first file has no
  // module and the second has one, so both forms are read. The bytes are only carried along, so
  // they need not be a real mesh or image.
  w.WriteFileRecord(0, u"", std::span<const uint8_t>(mesh), u"leaf.x");
  w.WriteFileRecord(7, u"module.dll", std::span<const uint8_t>(image), u"leaf.png");
  for (uint32_t v : {40u, 60u, 20u, 10u, 80u}) w.WriteUInt(v);  // size, speed, sway, turn rate, spin
  w.WriteUInt(270);
  WriteSceneLevel(w, std::move(baseName));
  return w.Take();
}

TEST(MeshRecords, ScatteredObjectsReadAndWriteBack) {
  const std::vector<uint8_t> record = ScatteredRecord(u"leaves", u"leaves");
  bool whole = false;
  auto s = ReadMeshRecord<KL_3D_in_2D_array_Constructor>(record, &whole);
  ASSERT_TRUE(s);
  EXPECT_TRUE(whole);
  EXPECT_EQ(s->count.Get(), 25u);
  ASSERT_EQ(s->mesh_file.Size(), 4);
  EXPECT_EQ(s->mesh_file.Data()[0], 'x');
  EXPECT_EQ(s->mesh_file.Path(), u"leaf.x");
  EXPECT_EQ(s->texture_file.ResourceId(), 7);
  EXPECT_EQ(s->texture_file.Module(), u"module.dll");
  EXPECT_EQ(s->texture_file.Size(), 3);
  EXPECT_EQ(s->drift.size.Get(), 40u);
  EXPECT_EQ(s->drift.speed.Get(), 60u);
  EXPECT_EQ(s->drift.sway.Get(), 20u);
  EXPECT_EQ(s->drift.turn_rate.Get(), 10u);
  EXPECT_EQ(s->drift.spin.Get(), 80u);
  EXPECT_EQ(s->drift.angle.Get(), 270u);
  // The direction is derived from the stored angle during the read. Angles turn anticlockwise
  // while y grows downwards, so 0 gives (1, 0), 90 gives (0, -1) and 270 gives (0, 1), within
  // rounding.
  EXPECT_NEAR(s->drift.ax, 0, 1e-6f) << "270 degrees drifts down the picture";
  EXPECT_NEAR(s->drift.ay, 1, 1e-6f);
  EXPECT_EQ(WrittenRecord(*s), record);
}

// The scene level is read after the class's own, so its name replaces the first one. Writing then
// puts that single name in both places, and the first is lost.
TEST(MeshRecords, ScatteredObjectsTakeTheNameOfTheSceneLevel) {
  auto s = ReadMeshRecord<KL_3D_in_2D_array_Constructor>(ScatteredRecord(u"first", u"second"));
  ASSERT_TRUE(s);
  EXPECT_EQ(s->name, u"second");
  EXPECT_EQ(WrittenRecord(*s), ScatteredRecord(u"second", u"second"));
}

TEST(MeshRecords, TruncatedRecordsReadNothingPastTheirEnd) {
  ScopedViewSize view(800, 600);
  for (const std::vector<uint8_t>& record : {ButterflyRecord(2, 1), ClockRecord(), ScatteredRecord(u"a", u"a")}) {
    // The last cut drops a single byte, so even a loss at the very end of the innermost level has
    // to be noticed.
    for (size_t cut : {size_t(10), record.size() / 2, record.size() - 1}) {
      const std::vector<uint8_t> part(record.begin(), record.begin() + std::ptrdiff_t(cut));
      // Starts as true so that the false expected below must have been set by the read. The
      // record's tag picks the class, which is why the common base type serves for all three
      // records.
      bool whole = true;
      ReadMeshRecord<KL_ABObj_Constructor>(part, &whole);
      EXPECT_FALSE(whole) << "cut at " << cut;
    }
  }
}

TEST(MeshDefaults, BlankButterfly) {
  ScopedViewSize view(800, 600);
  KL_ButterflyConstructor b;
  EXPECT_EQ(b.body_texture.Data(), (FileLinkData{kModule, 6}));
  EXPECT_EQ(b.body_mesh.Data(), (FileLinkData{kModule, 68}));
  EXPECT_EQ(b.mesh.Data(), (FileLinkData{kModule, 69}));
  EXPECT_EQ(b.texture.Data(), FileLinkData{}) << "no wing texture unless the document sets one";
  EXPECT_TRUE(b.view_flag);
  EXPECT_EQ(b.size.Get(), 100u);
  EXPECT_EQ(b.count.Get(), 1u);
  EXPECT_EQ(b.speed.Get(), 50u);
  EXPECT_EQ(b.value_a.Get(), 50u);
  EXPECT_EQ(b.value_b.Result(), 50.0f);
  EXPECT_EQ(b.wing_scale, 1.0f);
  EXPECT_FALSE(b.FlagQuery());
}

TEST(MeshDefaults, BlankClockStandsInTheMiddleOfTheView) {
  // Odd sizes show the rounding: 801 / 2 gives 400 and 601 / 2 gives 300, with the half pixel
  // dropped.
  ScopedViewSize view(801, 601);
  KL_ClockConstructor c;
  EXPECT_EQ(c.mesh.Data(), (FileLinkData{kModule, 70}));
  EXPECT_EQ(c.texture.Data(), (FileLinkData{kModule, 71}));
  EXPECT_EQ(c.hands_texture.Data(), (FileLinkData{kModule, 72}));
  EXPECT_EQ(c.size.Get(), 400u);
  EXPECT_EQ(c.clock_rect.extra1.Get(), 400) << "whole halves";
  EXPECT_EQ(c.clock_rect.extra2.Get(), 300);
}

TEST(MeshDefaults, BlankScatteredObjects) {
  KL_3D_in_2D_array_Constructor s;
  EXPECT_EQ(s.count.Get(), 0u);
  EXPECT_EQ(s.drift.size.Get(), 0u);
  EXPECT_EQ(s.drift.angle.Get(), 0u);
  EXPECT_EQ(s.drift.speed.Get(), 50u);
  EXPECT_EQ(s.drift.sway.Get(), 0u);
  EXPECT_EQ(s.drift.turn_rate.Get(), 0u);
  EXPECT_EQ(s.drift.spin.Get(), 100u);
  // A blank object already has the direction that belongs to angle 0, though nothing has set the
  // angle.
  EXPECT_EQ(s.drift.ax, 1.0f);
  EXPECT_EQ(s.drift.ay, 0.0f);
}

TEST(MeshCopies, ClonesKeepTheirValues) {
  ScopedViewSize view(800, 600);
  auto b = ReadMeshRecord<KL_ButterflyConstructor>(ButterflyRecord(2, 0.75f));
  ASSERT_TRUE(b);
  // The copy is owned through the base type, and the cast then proves that cloning kept the
  // derived class.
  std::unique_ptr<KL_3D_Obj_Ctrl> copy(b->Clone());
  auto* butterfly = dynamic_cast<KL_ButterflyConstructor*>(copy.get());
  ASSERT_NE(butterfly, nullptr);
  EXPECT_EQ(butterfly->wing_scale, 0.75f);
  EXPECT_EQ(butterfly->value_a.Get(), 30u);
  EXPECT_EQ(butterfly->body_mesh.Data(), b->body_mesh.Data());
  EXPECT_EQ(butterfly->count.Get(), 12u);
  EXPECT_EQ(butterfly->texture.Data(), b->texture.Data());
  EXPECT_EQ(butterfly->right_fraction, 0.75f);
  // The record stores zeros for the pixel rectangle, so 600 has to come from the fraction: 0.75 of
  // the view's width of 800.
  EXPECT_EQ(butterfly->pixel_rect.right.Get(), 600) << "the copy's pixel rectangle is made at the view's size";

  auto c = ReadMeshRecord<KL_ClockConstructor>(ClockRecord());
  ASSERT_TRUE(c);
  std::unique_ptr<KL_3D_Obj_Ctrl> clockCopy(c->Clone());
  auto* clock = dynamic_cast<KL_ClockConstructor*>(clockCopy.get());
  ASSERT_NE(clock, nullptr);
  EXPECT_EQ(clock->clock_rect.right.Get(), 500);
  EXPECT_EQ(clock->clock_rect.extra2.Get(), 200);
  EXPECT_EQ(clock->hands_texture.Data(), c->hands_texture.Data());
  EXPECT_EQ(clock->size.Get(), 200u);

  KL_3D_in_2D_array_Constructor s;
  s.drift.SetAngle(90);
  s.drift.sway.Set(30);
  std::unique_ptr<KL_3D_in_2D_array_Constructor> leaves(s.Clone());
  EXPECT_EQ(leaves->drift.sway.Get(), 30u);
  EXPECT_NEAR(leaves->drift.ay, -1, 1e-6f);
  // Turning only the copy tells the two apart. A callback still tied to the source would leave the
  // copy's direction at 90 degrees and swing the source's instead, which the last check would
  // catch.
  leaves->drift.SetAngle(180);
  EXPECT_NEAR(leaves->drift.ax, -1, 1e-6f) << "the copy's angle has its own callback";
  EXPECT_NEAR(s.drift.ay, -1, 1e-6f);
}

// Fields by name, as the composer sets them.
TEST(MeshRecords, FieldsByName) {
  ScopedViewSize view(800, 600);
  KL_ClockConstructor c;
  // Six values in the stored order, so the fifth, 640, lands in extra1.
  EXPECT_TRUE(c.SetField("clock_rect", "0,0,0,0,640,360"));
  EXPECT_TRUE(c.SetField("size", "300"));
  // A link is given as its path and its stamp with a bar between them.
  EXPECT_TRUE(c.SetField("hands_texture", "hands.png|1007"));
  EXPECT_EQ(c.clock_rect.extra1.Get(), 640);
  EXPECT_EQ(c.hands_texture.Data(), (FileLinkData{u"hands.png", 1007}));
  KL_3D_in_2D_array_Constructor s;
  // Setting the angle by name must also renew the direction, not just store the number, so the
  // derived value is what gets checked.
  EXPECT_TRUE(s.SetField("drift_angle", "90"));
  EXPECT_NEAR(s.drift.ay, -1, 1e-6f);
  EXPECT_TRUE(s.SetField("count", "40"));
  EXPECT_EQ(s.count.Get(), 40u);
}

}  // namespace
}  // namespace zv::test
