/*
 * Tests how the camera window shrinks while the hero stands on the ground and springs open when he
 * leaves it. The first test feeds NextHeight directly with chosen heights, frame times and rates;
 * the second lets a real hero land on a floor and watches the window of the rig.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "flow/Managers/CameraGroundedBehaviour.h"
#include "hero/Hero.h"
#include "engine/physics/Physics2D.h"
#include "foundation/Util/Constants.h"
#include "tests/level/LevelTestScene.h"

namespace {

TEST(CameraGroundedBehaviour, SettledItClosesTheWindowBySixtiethsOfWhatIsLeftAtSixtyFramesASecond) {
  float height = 0.6f;
  float previous = height;
  for (int frame = 0; frame < 3; ++frame) {
    // The loss is a share of the current height, not of the full one: from 0.6 the window goes to
    // 0.59, then to about 0.5802.
    height = CameraGroundedBehaviour::NextHeight(height, 0.6f, true, 1.0f / 60.0f, 1.0f);
    EXPECT_NEAR(height, previous * (1.0f - 1.0f / 60.0f), 1e-6f);
    previous = height;
  }
  // A rate that would overshoot in one frame closes the window, never past it.
  EXPECT_FLOAT_EQ(CameraGroundedBehaviour::NextHeight(0.6f, 0.6f, true, 0.5f, 4.0f), 0.0f);
  // Leaving the ground opens it again at once.
  EXPECT_FLOAT_EQ(CameraGroundedBehaviour::NextHeight(0.01f, 0.6f, false, 1.0f / 60.0f, 1.0f), 0.6f);
}

TEST(CameraGroundedBehaviour, TheHeroOnTheGroundNarrowsTheRigsWindowAndInTheAirRestoresItsHeight) {
  level_test::LevelScene level({0.0f, 2.0f});
  engine::Physics2D::SetGravity({0.0f, -30.0f});
  // Centred at y = -1 and two units high, the floor has its top at y = 0, below the hero's start
  // at y = 2.
  engine::BoxCollider2D* floor = level.scene.Box("floor", {0.0f, -1.0f}, {40.0f, 2.0f});
  floor->gameObject().SetLayer(Constants::STATIC_OBSTACLE_LAYER);
  floor->Refresh();
  engine::GameObject* rigObject = engine::World::CreateGameObject("Main Camera");
  rigObject->AddComponent<engine::Camera>();
  rigObject->AddComponent<engine::CameraRig>();
  auto* window = rigObject->AddComponent<engine::CameraWindow>();
  // Set before the first frame, in which the behaviour takes this height as the one to restore.
  window->cameraWindowRect.height = 0.5f;
  auto* grounded = rigObject->AddComponent<CameraGroundedBehaviour>();
  level.Frames(1);
  EXPECT_EQ(grounded->target.get(), level.hero);
  EXPECT_FLOAT_EQ(grounded->cameraWindowHeight, 0.5f);

  // If the hero is not grounded yet, the lambda gives him up to 100 frames to land.
  ASSERT_TRUE(level.hero->IsGrounded() || [&] {
    for (int i = 0; i < 100 && !level.hero->IsGrounded(); ++i) level.Frames(1);
    return level.hero->IsGrounded();
  }()) << "the hero never landed on the floor";
  const float before = window->height();
  level.Frames(10);
  EXPECT_LT(window->height(), before);
  EXPECT_GT(window->height(), 0.0f);

  // Clearing the grounded state alone would not last over the floor, so the hero is also sent
  // upwards.
  level.hero->controller()->ForceNotGrounded();
  level.hero->SetVelocity(0.0f, 12.0f);
  level.Frames(3);
  ASSERT_FALSE(level.hero->IsGrounded());
  EXPECT_FLOAT_EQ(window->height(), 0.5f);
}

}  // namespace
