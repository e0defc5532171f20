/*
 * Checks what a SkeletonRenderer draws and when it counts as visible, using the test figure on a
 * backend that draws nothing. The first test runs frames and reads the draw command back, counting
 * vertices by colour before and after a change of skin. The second places and poses the figure in
 * several ways without running a frame, then compares VisibleIn with an overlap test on
 * worldBounds. Bounds and vertices follow the bones' world transforms, so a pose set by hand has
 * to be worked out before they are read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeleton/Bone.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "tests/support/ScopedGlobals.h"

using namespace engine;

namespace {

// Compares red, green and blue and ignores alpha. The small tolerance allows for rounding when
// colours are multiplied.
int VerticesOfColor(const DrawCommand& c, Color color) {
  int n = 0;
  for (const auto& v : c.vertices) {
    if (std::fabs(v.color.r - color.r) < 1e-4f && std::fabs(v.color.g - color.g) < 1e-4f && std::fabs(v.color.b - color.b) < 1e-4f) ++n;
  }
  return n;
}

TEST(SkeletonRendererTest, DrawsEachShapedSlotInOrderWithSkinAndSlotColours) {
  // Declared before the engine, so the screen size outlives it.
  const testsupport::ScopedScreenSize screen(1280, 720);
  Engine engine;
  RenderSystem::Install(engine, std::make_unique<NullRenderBackend>());
  GameObject* cameraObject = World::CreateGameObject("Camera");
  cameraObject->AddComponent<Camera>()->orthographicSize = 3.0f;
  GameObject* figure = World::CreateGameObject("Figure");
  auto* anim = figure->AddComponent<SkeletonAnimation>();
  ASSERT_TRUE(anim->Initialize(SkeletonData::Load(Paths::ContentFile("skeletons/test-figure.json"))));
  auto* renderer = figure->AddComponent<SkeletonRenderer>();
  renderer->SetSortingOrder(3);

  engine.Frame(1.0 / 60);
  const auto& frame = RenderSystem::Current()->lastFrame();
  // The whole figure comes out as one command, whatever its number of slots.
  ASSERT_EQ(frame.size(), 1u);
  const DrawCommand& c = frame[0];
  EXPECT_EQ(c.objectName, "Figure");
  EXPECT_EQ(c.order, 3);
  // Fans: legs 4, torso 20 (rounded), head 24, arm 4 triangles; the bounding box is not drawn.
  EXPECT_EQ(c.vertices.size(), static_cast<std::size_t>((4 + 20 + 24 + 4) * 3));
  const Color blue{0.30f, 0.62f, 0.85f};
  const Color red{0.85f, 0.27f, 0.25f};
  // Torso and arm share the blue: 24 triangles, 72 vertices. Legs and head have other colours.
  EXPECT_EQ(VerticesOfColor(c, blue), (20 + 4) * 3);

  anim->SetSkin("Red");
  // A white slot colour leaves the arm in the skin's own colour, so it can be counted as red
  // below.
  anim->FindSlot("arm")->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  engine.Frame(1.0 / 60);
  // Fetched again, because the command read above belongs to the previous frame.
  const DrawCommand& after = RenderSystem::Current()->lastFrame()[0];
  EXPECT_EQ(VerticesOfColor(after, blue), 0);
  EXPECT_EQ(VerticesOfColor(after, red), (20 + 4) * 3);
  // The head stays where its bone puts it: above the torso in screen space (y down).
  const Rect bounds = renderer->worldBounds();
  EXPECT_NEAR(bounds.y, 0.0f, 1e-3f);  // the legs reach the root
  // World y points up, so the top is the sum of the parts, 2.65 units above the root.
  EXPECT_NEAR(bounds.y + bounds.height, 1.2f + 0.9f + 0.25f + 0.3f, 1e-3f);
}

}  // namespace

namespace {

// A way to place and pose the test figure.
struct Placement {
  // Also becomes the test's name, so it must be unique and made of letters, digits or underscores.
  const char* name;
  Vector3 parentPosition;
  float parentRotation;
  Vector3 parentScale;
  Vector3 position;
  float rotation;
  Vector3 scale;
  float armRotation;  // the arm bone's own rotation
  float torsoScale;   // the torso bone's scale on both axes (0 folds the upper body away)
};

// Prints a failing case by its name rather than as raw bytes.
void PrintTo(const Placement& p, std::ostream* out) { *out << p.name; }

class SkeletonCullTest : public ::testing::TestWithParam<Placement> {};

// Culling first rules skeletons out by a cheaper box; whatever it skips, the answer must be the
// one the outlines give. The views here lie just off each edge of the outlines' own bounds, or
// just touch them, or hold them: where a box too small would cull what is seen.
TEST_P(SkeletonCullTest, SeesTheFigureExactlyWhenItsOutlinesMeetTheView) {
  const Placement& p = GetParam();
  Engine engine;
  RenderSystem::Install(engine, std::make_unique<NullRenderBackend>());
  GameObject* parent = World::CreateGameObject("Parent");
  // The parent is moved, turned and scaled before the figure joins it; the figure's own local
  // values, set after joining, then apply on top.
  parent->transform().SetLocalPosition(p.parentPosition);
  parent->transform().SetLocalRotation(p.parentRotation);
  parent->transform().SetLocalScale(p.parentScale);
  GameObject* figure = World::CreateGameObject("Figure");
  figure->transform().SetParent(&parent->transform(), false);
  figure->transform().SetLocalPosition(p.position);
  figure->transform().SetLocalRotation(p.rotation);
  figure->transform().SetLocalScale(p.scale);
  auto* anim = figure->AddComponent<SkeletonAnimation>();
  ASSERT_TRUE(anim->Initialize(SkeletonData::Load(Paths::ContentFile("skeletons/test-figure.json"))));
  auto* renderer = figure->AddComponent<SkeletonRenderer>();
  anim->FindBone("arm")->rotation = p.armRotation;
  Bone* torso = anim->FindBone("torso");
  torso->scaleX = p.torsoScale;
  torso->scaleY = p.torsoScale;
  // No frame runs in this test, so the pose set on the bones has to be carried into their world
  // transforms here. Otherwise the bounds would still be those of the old pose.
  anim->skeleton()->UpdateWorldTransform();

  const Rect b = renderer->worldBounds();
  // Edges that just touch count as meeting. With b.x = 0, a view from -3 to 0 is seen, and one
  // moved left by the gap is not. Bounds with neither width nor height belong to a figure scaled
  // to nothing, which is never seen, even by a view around it; a flat one with a single extent
  // still is.
  const auto expected = [&](const Rect& view) {
    return (b.width > 0.0f || b.height > 0.0f) && b.x <= view.x + view.width && view.x <= b.x + b.width &&
           b.y <= view.y + view.height && view.y <= b.y + b.height;
  };
  // Grows with the distance from the origin because floats get coarser there. Near x = 812 and y =
  // -37 it is about 0.085, well above the float step of about 0.00006, so "apart" stays apart
  // after rounding.
  const float gap = 1e-4f * (1.0f + std::fabs(b.x) + std::fabs(b.y));
  const float w = 3.0f;
  // The views beside the figure share its full span on the other axis, so a single edge decides
  // the answer.
  std::vector<std::pair<const char*, Rect>> views = {
      {"left, touching", {b.x - w, b.y, w, b.height}},
      {"left, apart", {b.x - w - gap, b.y, w, b.height}},
      {"right, touching", {b.x + b.width, b.y, w, b.height}},
      {"right, apart", {b.x + b.width + gap, b.y, w, b.height}},
      {"below, touching", {b.x, b.y - w, b.width, w}},
      {"below, apart", {b.x, b.y - w - gap, b.width, w}},
      {"above, touching", {b.x, b.y + b.height, b.width, w}},
      {"above, apart", {b.x, b.y + b.height + gap, b.width, w}},
      {"a corner's tip", {b.x + b.width, b.y + b.height, w, w}},
      {"holding it", {b.x - 1.0f, b.y - 1.0f, b.width + 2.0f, b.height + 2.0f}},
      {"holding it with room", {b.x - 50.0f, b.y - 50.0f, b.width + 100.0f, b.height + 100.0f}},
      {"far away", {b.x + 500.0f, b.y - 500.0f, w, w}},
  };
  for (const auto& [what, view] : views) {
    // Checked both ways: culling a figure that is seen fails, and so does keeping one that is not.
    EXPECT_EQ(renderer->VisibleIn(view), expected(view)) << what;
  }
}

// The negative scales mirror the figure, which swaps the sides of any box carried through the
// transform, and the turns make boxes grow. With the torso at 0 the legs are still there to be
// seen; with the figure's scale at 0 nothing is.
INSTANTIATE_TEST_SUITE_P(
    Placements, SkeletonCullTest,
    ::testing::Values(
        Placement{"AtTheOrigin", {}, 0.0f, {1, 1, 1}, {}, 0.0f, {1, 1, 1}, -90.0f, 1.0f},
        Placement{"FarAlongTheLevel", {}, 0.0f, {1, 1, 1}, {812.25f, -37.5f, 0}, 0.0f, {1, 1, 1}, -90.0f, 1.0f},
        Placement{"FacingLeft", {}, 0.0f, {1, 1, 1}, {4, 2, 0}, 0.0f, {-1, 1, 1}, -90.0f, 1.0f},
        Placement{"TurnedAndStretched", {}, 0.0f, {1, 1, 1}, {-3, 1, 0}, 37.0f, {1.5f, 0.4f, 1}, 25.0f, 1.3f},
        Placement{"UnderATurnedScaledParent", {10, -4, 0}, -120.0f, {2, -0.5f, 1}, {1, 2, 0}, 15.0f, {1, 1, 1},
                  170.0f, 0.7f},
        Placement{"UpperBodyFoldedAway", {}, 0.0f, {1, 1, 1}, {2, 0, 0}, 0.0f, {1, 1, 1}, -90.0f, 0.0f},
        Placement{"ScaledToNothing", {}, 0.0f, {1, 1, 1}, {2, 0, 0}, 0.0f, {0, 0, 1}, -90.0f, 1.0f}),
    [](const ::testing::TestParamInfo<Placement>& c) { return std::string(c.param.name); });

}  // namespace
