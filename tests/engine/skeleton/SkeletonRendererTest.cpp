#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "tests/support/ScopedGlobals.h"

using namespace engine;

namespace {

int VerticesOfColor(const DrawCommand& c, Color color) {
  int n = 0;
  for (const auto& v : c.vertices) {
    if (std::fabs(v.color.r - color.r) < 1e-4f && std::fabs(v.color.g - color.g) < 1e-4f && std::fabs(v.color.b - color.b) < 1e-4f) ++n;
  }
  return n;
}

TEST(SkeletonRendererTest, DrawsEachShapedSlotInOrderWithSkinAndSlotColours) {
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
  ASSERT_EQ(frame.size(), 1u);
  const DrawCommand& c = frame[0];
  EXPECT_EQ(c.objectName, "Figure");
  EXPECT_EQ(c.order, 3);
  // Fans: legs 4, torso 20 (rounded), head 24, arm 4 triangles; the bounding box is not drawn.
  EXPECT_EQ(c.vertices.size(), static_cast<std::size_t>((4 + 20 + 24 + 4) * 3));
  const Color blue{0.30f, 0.62f, 0.85f};
  const Color red{0.85f, 0.27f, 0.25f};
  EXPECT_EQ(VerticesOfColor(c, blue), (20 + 4) * 3);

  anim->SetSkin("Red");
  anim->FindSlot("arm")->color = Color{1.0f, 1.0f, 1.0f, 1.0f};
  engine.Frame(1.0 / 60);
  const DrawCommand& after = RenderSystem::Current()->lastFrame()[0];
  EXPECT_EQ(VerticesOfColor(after, blue), 0);
  EXPECT_EQ(VerticesOfColor(after, red), (20 + 4) * 3);
  // The head stays where its bone puts it: above the torso in screen space (y down).
  const Rect bounds = renderer->worldBounds();
  EXPECT_NEAR(bounds.y, 0.0f, 1e-3f);  // the legs reach the root
  EXPECT_NEAR(bounds.y + bounds.height, 1.2f + 0.9f + 0.25f + 0.3f, 1e-3f);
}

}  // namespace
