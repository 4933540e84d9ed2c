// The engine context, the process-wide maps and the losable registry.
#include <gtest/gtest.h>

#include <vector>

#include "render/engine_context.h"
#include "render/losable.h"
#include "render/picture_view.h"
#include "support/test_images.h"

namespace zv::test {
namespace {

// Checks the process-wide state that rendering shares: the engine context, the screen viewport,
// the render object map, the view stack and the registry of objects that must react to a lost
// device. These outlive a single test, so the tests set or clear what they rely on. Losable
// objects join the registry that is current when they are constructed, and that registry then
// passes device loss and reset on to them.
class EngineContextTest : public EngineDeviceTest {};

TEST_F(EngineContextTest, RenderUnitSwitchReadsBackBufferAndKeepsManagerWithoutDocument) {
  PictureView first, second;
  MRV_DocResManager registry;
  auto* manager = reinterpret_cast<DocumentResources*>(&registry);  // only compared, never used
  SetEngineContext({&first, manager, &registry}, dev());
  EXPECT_EQ(Engine().backBufferWidth, 64u);
  EXPECT_EQ(Engine().backBufferHeight, 64u);
  EXPECT_EQ(Engine().offscreenMultiple, 3u);
  EXPECT_EQ(Engine().pictureView, &first);
  EXPECT_EQ(Engine().drawView, &first);
  EXPECT_EQ(Engine().losableRegistry, &registry);

  // Null document fields must not wipe the ones already set, while the view is replaced each time.
  SetEngineContext({&second, nullptr, nullptr}, dev());  // document not loaded yet
  EXPECT_EQ(Engine().pictureView, &second);
  EXPECT_EQ(Engine().drawView, &second);
  EXPECT_EQ(Engine().resourceManager, manager);
  EXPECT_EQ(Engine().losableRegistry, &registry);
}

TEST_F(EngineContextTest, DestroyedRegistryStopsBeingCurrent) {
  {
    MRV_DocResManager registry;
    MakeResourceManagerCurrent(nullptr, &registry);
  }
  // The destructor has to clear the context's pointer, or later objects would register with a dead
  // registry.
  EXPECT_EQ(Engine().losableRegistry, nullptr);
}

TEST_F(EngineContextTest, RenderTargetDescFollowsTheBoundTarget) {
  EXPECT_EQ(GetRenderTargetDesc().Width, 64u);
  ComPtr<IDirect3DSurface9> target;
  device_->MakeTarget(320, 256, D3DFMT_A8R8G8B8, &target);
  EXPECT_EQ(GetRenderTargetDesc().Width, 320u);
  EXPECT_EQ(GetBackBufferDesc().Width, 64u);
  // Without a device there is nothing to query, and the description must come back zeroed.
  Engine().device = nullptr;
  EXPECT_EQ(GetRenderTargetDesc().Width, 0u);
}

TEST_F(EngineContextTest, ScreenViewportStartsEmptyThenPublishesScales) {
  ScreenViewport& v = ScreenViewport::Get();
  EXPECT_EQ(&v, &ScreenViewport::Get());
  // These values show only while no result of an earlier Publish remains in the shared instance.
  EXPECT_EQ(v.scaleX(), 0);
  EXPECT_EQ(v.pictureWidth(), 0u);
  EXPECT_EQ(v.pictureQuad().c[0].z, 1.0f);
  EXPECT_EQ(v.pictureQuad().c[0].v, 1.0f);
  ComPtr<IDirect3DSurface9> target;
  device_->MakeTarget(320, 256, D3DFMT_A8R8G8B8, &target);
  v.Publish(ScreenQuad::FromRect(0, 48, 320, 208), 160, 64, 800, 600);
  // The scales come from the bound target, 320 / 160 and 256 / 64. The quad is only 160 high and
  // would give 2.5.
  EXPECT_FLOAT_EQ(v.scaleX(), 2);
  EXPECT_FLOAT_EQ(v.scaleY(), 4);
  EXPECT_EQ(v.pictureWidth(), 800u);
  EXPECT_EQ(v.pictureQuad().c[1].y, 48);
}

TEST(RenderObjectMapTest, LaterObjectReplacesAndEitherErases) {
  RenderObjectMap map;
  GUID id{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // Made-up addresses: the map may store and compare these pointers but must not follow them.
  auto* a = reinterpret_cast<MRV_RenderObj*>(0x1000);
  auto* b = reinterpret_cast<MRV_RenderObj*>(0x2000);
  map.Insert(id, a);
  map.Insert(id, b);
  EXPECT_EQ(map.size(), 1u);
  EXPECT_EQ(map.Find(id), b);
  map.Erase(id);
  EXPECT_EQ(map.Find(id), nullptr);
  EXPECT_EQ(&RenderObjects(), &RenderObjects());
}

TEST(ViewRectStackTest, LastPushedIsTop) {
  ViewRectStack& stack = GetViewStack();
  // The stack is shared by the whole process, so earlier entries have to go first.
  stack.Clear();
  EXPECT_EQ(stack.Top(), nullptr);
  stack.Push(ScreenQuad::FromRect(0, 0, 10, 10));
  stack.Push(ScreenQuad::FromRect(0, 0, 20, 20));
  EXPECT_EQ(stack.Top()->c[3].x, 20);
  stack.Pop();
  EXPECT_EQ(stack.Top()->c[3].x, 10);
  stack.Pop();
  stack.Pop();  // popping an empty stack is harmless
  EXPECT_EQ(stack.size(), 0u);
}

// Counts its device callbacks.
class CountingLosable : public MRV_LosableObj {
 public:
  void OnLostDevice() override { ++lost; }
  void OnResetDevice() override { ++reset; }
  int lost = 0, reset = 0;
};

TEST(LosableRegistry, ObjectsLeaveTheRegistryTheyJoined) {
  MRV_DocResManager first, second;
  Engine().losableRegistry = &first;
  auto object = std::make_unique<CountingLosable>();
  EXPECT_EQ(object->registry(), &first);
  // 32 hex digits, 4 hyphens and 2 braces.
  EXPECT_EQ(object->key().name.size(), 38u) << "braced GUID text";
  EXPECT_EQ(object->key().name.front(), u'{');
  EXPECT_TRUE(first.Contains(object->key()));

  Engine().losableRegistry = &second;  // another document became current
  CountingLosable other;
  EXPECT_EQ(second.size(), 1u);
  // Leaving must go through the registry the object remembers. Using the current one would leave a
  // dangling entry in the first.
  object.reset();
  EXPECT_EQ(first.size(), 0u) << "left the registry it registered with";
  EXPECT_EQ(second.size(), 1u) << "the current registry is untouched";
  Engine().losableRegistry = nullptr;
}

TEST(LosableRegistry, PassesReachEveryObjectOnce) {
  MRV_DocResManager registry;
  Engine().losableRegistry = &registry;
  CountingLosable a, b;
  // With no current registry the next object joins none, while the two above keep theirs.
  Engine().losableRegistry = nullptr;
  CountingLosable unregistered;
  registry.ReleaseLosables();
  registry.RestoreLosables();
  registry.RestoreLosables();
  EXPECT_EQ(a.lost, 1);
  EXPECT_EQ(b.lost, 1);
  // A pass leaves objects registered, so a second restore reaches them again.
  EXPECT_EQ(a.reset, 2);
  EXPECT_EQ(unregistered.lost, 0);
  EXPECT_EQ(unregistered.registry(), nullptr);
}

TEST(LosableRegistry, CallbackMayDestroyAnotherObject) {
  MRV_DocResManager registry;
  Engine().losableRegistry = &registry;
  struct Killer : MRV_LosableObj {
    std::unique_ptr<CountingLosable>* victims = nullptr;
    void OnLostDevice() override {
      // Either victim may still be ahead in the running pass, so the pass must not hold on to
      // pointers it collected before this callback.
      victims[0].reset();
      victims[1].reset();
    }
    void OnResetDevice() override {}
  };
  std::unique_ptr<CountingLosable> victims[2] = {std::make_unique<CountingLosable>(),
                                                 std::make_unique<CountingLosable>()};
  // Declared after the victims so that it is destroyed before the array it points to.
  Killer killer;
  killer.victims = victims;
  registry.ReleaseLosables();
  EXPECT_EQ(registry.size(), 1u);
  Engine().losableRegistry = nullptr;
}

TEST(LosableRegistry, ObjectOutlivingItsRegistryDiesQuietly) {
  auto registry = std::make_unique<MRV_DocResManager>();
  Engine().losableRegistry = registry.get();
  CountingLosable survivor;
  // The dying registry has to clear its objects' back pointers; otherwise the survivor's
  // destructor would try to leave a registry that no longer exists.
  registry.reset();
  EXPECT_EQ(survivor.registry(), nullptr);
  EXPECT_EQ(Engine().losableRegistry, nullptr);
}

}  // namespace
}  // namespace zv::test
