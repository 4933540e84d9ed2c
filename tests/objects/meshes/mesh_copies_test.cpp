// The run-time half of the butterflies: one tree per copy, kept to the count as it
// changes, the oldest going first; the body and wing meshes and where each is drawn.
#include <gtest/gtest.h>

#include "objects/meshes/core/butterfly.h"
#include "objects/meshes/core/butterfly_flight.h"
#include "mesh_test_support.h"
#include "objects/view_size_scope.h"

namespace zv::test {
namespace {

// Runs the copies object directly on a butterfly description, with no device, and checks its trees
// and its two draw lists. The tests set the count before the copies are built, and one also sets
// it afterwards, which changes the trees at once without a frame step. The view size is declared
// before the description, so it is in force while the description is constructed and outlives it.
class CopiesTest : public ::testing::Test {
 protected:
  CopiesTest() : view_(800, 600) {}
  ScopedViewSize view_;
  KL_ButterflyConstructor butterflies_;
};

TEST_F(CopiesTest, BodyAndWingsAreTheTwoMeshes) {
  MeshObjectCopies copies(butterflies_);
  ASSERT_EQ(copies.slots().size(), 2u);
  EXPECT_EQ(copies.slots()[0].texture, &butterflies_.body_texture);
  EXPECT_EQ(copies.slots()[0].mesh, &butterflies_.body_mesh);
  EXPECT_FALSE(copies.slots()[0].transparent);
  EXPECT_EQ(copies.slots()[1].texture, &butterflies_.texture);
  EXPECT_EQ(copies.slots()[1].mesh, &butterflies_.mesh);
  EXPECT_TRUE(copies.slots()[1].transparent);
  ASSERT_EQ(copies.trees().size(), 1u) << "one butterfly by default";
  const FrameTree& tree = *copies.trees().front();
  // Node 0 is the body and nodes 1 and 2 are the wings, which share one mesh. So n butterflies put
  // n entries in the first list and 2n in the second.
  EXPECT_EQ(copies.slots()[0].drawList, (std::vector<const KL_Frame*>{&tree.node(0)}));
  EXPECT_EQ(copies.slots()[1].drawList, (std::vector<const KL_Frame*>{&tree.node(1), &tree.node(2)}));
}

TEST_F(CopiesTest, CountZeroDrawsNothingThoughTheMeshesExist) {
  butterflies_.count.Set(0);
  MeshObjectCopies copies(butterflies_);
  EXPECT_TRUE(copies.trees().empty());
  ASSERT_EQ(copies.slots().size(), 2u);
  EXPECT_TRUE(copies.slots()[0].drawList.empty());
  EXPECT_TRUE(copies.slots()[1].drawList.empty());
  // Nothing is expected of this step except that it returns with no trees to move.
  copies.FrameMove(0.5f);
}

TEST_F(CopiesTest, LoweringTheCountRemovesTheOldestFirst) {
  butterflies_.count.Set(4);
  MeshObjectCopies copies(butterflies_);
  ASSERT_EQ(copies.trees().size(), 4u);
  EXPECT_EQ(copies.slots()[1].drawList.size(), 8u);
  // Addresses identify the trees, so the later checks show that the survivors are the same objects
  // and were not rebuilt.
  const FrameTree* third = copies.trees()[2].get();
  const FrameTree* fourth = copies.trees()[3].get();
  const uint32_t filled = copies.assignments();
  butterflies_.count.Set(2);
  ASSERT_EQ(copies.trees().size(), 2u);
  EXPECT_EQ(copies.trees()[0].get(), third);
  EXPECT_EQ(copies.trees()[1].get(), fourth);
  // Two trees go, yet the lists are filled again only once for the whole change.
  EXPECT_EQ(copies.assignments(), filled + 1);
  EXPECT_EQ(copies.slots()[0].drawList, (std::vector<const KL_Frame*>{&third->node(0), &fourth->node(0)}));
  butterflies_.count.Set(3);
  EXPECT_EQ(copies.trees()[1].get(), fourth) << "new copies join at the end";
  EXPECT_EQ(copies.slots()[1].drawList.size(), 6u);
}

TEST_F(CopiesTest, AStoredCountIsBounded) {
  butterflies_.count.Set(0xFFFFFFFFu);
  MeshObjectCopies copies(butterflies_);
  EXPECT_EQ(copies.trees().size(), kMaxMeshCopies);
}

TEST_F(CopiesTest, FrameMoveRunsTheViewClockAndEveryTree) {
  butterflies_.count.Set(3);
  MeshObjectCopies copies(butterflies_);
  copies.FrameMove(0.1f);
  EXPECT_FLOAT_EQ(butterflies_.time_step, 0.1f);
  EXPECT_FLOAT_EQ(butterflies_.total_time, 0.1f);
  for (const auto& tree : copies.trees()) {
    // The cast is unchecked: it relies on the root of a butterfly tree being controlled by its
    // flight model.
    const auto* flight = static_cast<const ZO_Butterfly*>(tree->root().controller());
    EXPECT_FLOAT_EQ(flight->flap_angle, 0.1f * 7 * 100);
    EXPECT_TRUE(PointNear(Translation(tree->root().world), {flight->x, flight->y, 0}, 3))
        << "each body is where its flight model is, bobbing with its wings";
  }
}

}  // namespace
}  // namespace zv::test
