/*
 * Tests the sliding left part and the particles of the death wall. The Wall fixture builds the
 * objects in an engine with tweens installed, and the tests step time and read the part's local x,
 * which moves between -8 when hidden and 2 when shown.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenSystem.h"
#include "flow/Managers/CameraDeathTrigger.h"

namespace {

// The wall with its sliding left part at (2, 0) and particles on a child.
struct Wall {
  Wall() {
    engine::TweenSystem::Install(engine);
    engine.objects().BeginBatch();
    engine::GameObject* root = engine::World::CreateGameObject("DeathZone");
    left = engine::World::CreateGameObject("Left", root);
    left->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    particles = engine::World::CreateGameObject("Sparks", root)->AddComponent<engine::ParticleSystem>();
    wall = root->AddComponent<CameraDeathTrigger>();
    wall->leftTrigger = left;
    engine.objects().EndBatch();
  }
  void Seconds(float seconds) {
    // Frames last 0.02 s, 50 to the second. Adding 0.5 rounds to the nearest count, so a float
    // product just under a whole number does not lose a frame.
    for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) engine.Frame(0.02);
  }
  float leftX() const { return left->transform().localPosition().x; }

  engine::Engine engine;
  engine::GameObject* left = nullptr;
  engine::ParticleSystem* particles = nullptr;
  CameraDeathTrigger* wall = nullptr;
};

TEST(CameraDeathTrigger, StartsHiddenTenUnitsLeftAndSlidesInAndOutOverTwoSeconds) {
  Wall w;
  // The placed x of 2 less ten units gives -8.
  EXPECT_FLOAT_EQ(w.leftX(), -8.0f);
  EXPECT_FALSE(w.particles->isEmitting());

  w.wall->Activate();
  EXPECT_TRUE(w.particles->isEmitting());
  w.Seconds(1.0f);
  EXPECT_GT(w.leftX(), -8.0f);
  EXPECT_LT(w.leftX(), 2.0f);
  // Brings the total to 2.1 s, just past the two-second slide.
  w.Seconds(1.1f);
  EXPECT_NEAR(w.leftX(), 2.0f, 1e-4f);

  // A hide in the middle of a show takes over from where the part is.
  w.wall->Activate();
  w.wall->HideLeft(true);
  EXPECT_FALSE(w.particles->isEmitting());
  w.Seconds(2.1f);
  EXPECT_NEAR(w.leftX(), -8.0f, 1e-4f);
}

}  // namespace
