#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/camera/CameraSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/files/Paths.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/AllocationCount.h"
#include "tests/support/ScopedGlobals.h"

namespace {

// Counts the contact callbacks its object hears, without keeping anything of them.
class ContactCounter final : public engine::Component {
 public:
  int triggerStays = 0;
  int collisionStays = 0;
  int contactsSeen = 0;
  void OnTriggerStay2D(engine::Collider2D&) override { ++triggerStays; }
  void OnCollisionStay2D(const engine::Collision2D& c) override {
    ++collisionStays;
    contactsSeen += c.contactCount();
  }
};

// A headless scene with something of every per-frame facility: an animated skeleton crossfading
// between two animations, every kind of shape, a line, a canvas with a group and an image, a
// trigger a kinematic body stays in and a box resting on the ground.
class SteadyFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PhysicsLayers::Reset();
    engine::UISystem::Install(engine);
    engine::CameraSystem::Install(engine);
    engine::PhysicsSystem::Install(engine, false);
    render = &engine::RenderSystem::Install(engine, nullptr);
    render->SetSkipDrawing(true);

    engine::World::CreateGameObject("Camera")->AddComponent<engine::Camera>()->orthographicSize = 6.0f;

    engine::GameObject* figure = engine::World::CreateGameObject("Figure");
    skeleton = figure->AddComponent<engine::SkeletonAnimation>();
    ASSERT_TRUE(skeleton->Initialize(engine::SkeletonData::Load(engine::Paths::ContentFile("skeletons/test-figure.json"))));
    figureRenderer = figure->AddComponent<engine::SkeletonRenderer>();
    skeleton->state()->SetAnimation(0, "Idle", true);

    const engine::ShapeRenderer::Shape shapes[] = {engine::ShapeRenderer::Shape::Rectangle,
                                                   engine::ShapeRenderer::Shape::RoundedRectangle,
                                                   engine::ShapeRenderer::Shape::Circle,
                                                   engine::ShapeRenderer::Shape::Polygon};
    float x = -4.0f;
    for (const auto shape : shapes) {
      engine::GameObject* g = engine::World::CreateGameObject("Shape");
      g->transform().SetPosition({x, 2.0f, 0.0f});
      auto* s = g->AddComponent<engine::ShapeRenderer>();
      s->shape = shape;
      s->points = {{0.0f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
      x += 2.0f;
    }
    engine::GameObject* line = engine::World::CreateGameObject("Line");
    auto* lineRenderer = line->AddComponent<engine::LineRenderer>();
    lineRenderer->useWorldSpace = false;
    lineRenderer->SetPositions({{-1.0f, -2.0f, 0.0f}, {0.0f, -1.5f, 0.0f}, {1.0f, -2.0f, 0.0f}});

    engine::GameObject* canvas = engine::World::CreateGameObject("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = engine::World::CreateGameObject("Panel", canvas);
    panel->AddComponent<engine::RectTransform>();
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    panel->AddComponent<engine::Image>();

    engine::GameObject* zone = engine::World::CreateGameObject("Zone");
    auto* zoneBox = zone->AddComponent<engine::BoxCollider2D>();
    zoneBox->size = {4.0f, 4.0f};
    zoneBox->isTrigger = true;
    zoneBox->Refresh();
    engine::GameObject* mover = engine::World::CreateGameObject("Mover");
    mover->AddComponent<engine::Rigidbody2D>()->SetBodyType(engine::Rigidbody2D::BodyType::Kinematic);
    Box(*mover, {0.5f, 0.5f});
    moverContacts = mover->AddComponent<ContactCounter>();

    engine::GameObject* ground = engine::World::CreateGameObject("Ground");
    ground->transform().SetPosition({0.0f, -5.0f, 0.0f});
    Box(*ground, {20.0f, 1.0f});
    engine::GameObject* crate = engine::World::CreateGameObject("Crate");
    crate->transform().SetPosition({3.0f, -4.0f, 0.0f});
    crate->AddComponent<engine::Rigidbody2D>();
    Box(*crate, {1.0f, 1.0f});
    crateContacts = crate->AddComponent<ContactCounter>();
  }
  void TearDown() override { engine::PhysicsLayers::Reset(); }

  static void Box(engine::GameObject& g, engine::Vector2 size) {
    auto* box = g.AddComponent<engine::BoxCollider2D>();
    box->size = size;
    box->Refresh();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(1.0 / 60.0);
  }

  testsupport::ScopedScreenSize screen{1280, 720};
  engine::Engine engine;
  engine::RenderSystem* render = nullptr;
  engine::SkeletonAnimation* skeleton = nullptr;
  engine::SkeletonRenderer* figureRenderer = nullptr;
  ContactCounter* moverContacts = nullptr;
  ContactCounter* crateContacts = nullptr;
};

TEST_F(SteadyFrameTest, AFrameOfAScenePastItsStartAllocatesNothing) {
  if (!testsupport::AllocationCount::available()) GTEST_SKIP() << "the sanitizer's allocator is in place";
  // The crossfade and the crate's fall are over and every list has grown to its size.
  skeleton->state()->SetAnimation(0, "Walk", true)->mixDuration = 0.3f;
  Frames(120);
  const int triggerStays = moverContacts->triggerStays;
  const int collisionStays = crateContacts->collisionStays;

  std::uint64_t allocations = 0;
  {
    const testsupport::AllocationCount counting;
    Frames(60);
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
  // The frames did their work: the contacts went on and the skeleton was culled as seen.
  EXPECT_GT(moverContacts->triggerStays, triggerStays);
  EXPECT_GT(crateContacts->collisionStays, collisionStays);
  EXPECT_GT(crateContacts->contactsSeen, 0);
  EXPECT_TRUE(figureRenderer->isVisible());
}

// Drawn, as in a window: the commands, the UI's items and the recording backend's copy all reuse
// the last frame's room.
TEST_F(SteadyFrameTest, AFrameDrawnPastItsStartAllocatesNothing) {
  if (!testsupport::AllocationCount::available()) GTEST_SKIP() << "the sanitizer's allocator is in place";
  render->SetSkipDrawing(false);
  skeleton->state()->SetAnimation(0, "Walk", true)->mixDuration = 0.3f;
  Frames(120);
  const std::size_t commands = render->lastFrame().size();

  std::uint64_t allocations = 0;
  {
    const testsupport::AllocationCount counting;
    Frames(60);
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
  // Everything is still drawn: four shapes, the line, the figure and the panel's image.
  EXPECT_EQ(render->lastFrame().size(), commands);
  EXPECT_GE(commands, 7u);
}

// Drawn by SDL's software renderer into a picture of the screen's size, as a window would be.
TEST_F(SteadyFrameTest, AFrameDrawnBySdlsRendererPastItsStartAllocatesNothing) {
  if (!testsupport::AllocationCount::available()) GTEST_SKIP() << "the sanitizer's allocator is in place";
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  render->SetBackend(std::make_unique<engine::SdlRenderBackend>(renderer, true));
  render->SetSkipDrawing(false);
  skeleton->state()->SetAnimation(0, "Walk", true)->mixDuration = 0.3f;
  Frames(120);

  std::uint64_t allocations = 0;
  {
    const testsupport::AllocationCount counting;
    Frames(60);
    allocations = counting.count();
  }
  EXPECT_EQ(allocations, 0u);
  EXPECT_GE(render->lastFrame().size(), 7u);
  // The renderer goes with its backend, before the picture it draws into.
  render->SetBackend(std::make_unique<engine::NullRenderBackend>());
  SDL_FreeSurface(surface);
}

TEST_F(SteadyFrameTest, SkippedDrawingStillReportsWhatComesIntoAndGoesOutOfView) {
  Frames(2);
  EXPECT_TRUE(figureRenderer->isVisible());
  EXPECT_TRUE(render->lastFrame().empty()) << "nothing is drawn while the drawing is skipped";
  int hidden = 0;
  figureRenderer->becameInvisible().Subscribe([&] { ++hidden; });
  figureRenderer->transform().SetPosition({100.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_FALSE(figureRenderer->isVisible());
  EXPECT_EQ(hidden, 1);

  // Asked to draw again, the frame is built as before.
  render->SetSkipDrawing(false);
  figureRenderer->transform().SetPosition({0.0f, 0.0f, 0.0f});
  Frames(1);
  EXPECT_TRUE(figureRenderer->isVisible());
  EXPECT_FALSE(render->lastFrame().empty());
}

}  // namespace
