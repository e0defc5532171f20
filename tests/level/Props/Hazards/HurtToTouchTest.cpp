/*
 * Checks when HurtToTouch hurts a collider that stays inside its trigger zone, and when it stops.
 * A subclass replaces the attack with a note of the current physics step, so the tests compare
 * step numbers instead of health. The shared scene starts with a crate outside the zone, and each
 * test moves it in and then looks at the recorded steps and at the per-collider entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Rigidbody2D.h"
#include "level/Props/Hazards/HurtToTouch.h"
#include "tests/level/LevelTestScene.h"

using level_test::LevelScene;

namespace {

// Records the physics step of every hurt instead of hurting.
class CountingHurt : public HurtToTouch {
 public:
  int step = 0;
  std::vector<int> hurtSteps;
  void FixedUpdate() override {
    // Counted before the base class runs, so a hurt raised inside its FixedUpdate is stored under
    // the step now in progress.
    ++step;
    HurtToTouch::FixedUpdate();
  }
  void attack(engine::Collider2D& /*other*/) override { hurtSteps.push_back(step); }
};

struct HurtScene {
  LevelScene level{{-20.0f, 0.0f}};
  CountingHurt* hurt = nullptr;
  engine::GameObject* crate = nullptr;

  HurtScene() {
    engine::BoxCollider2D* zone = level.scene.Box("zone", {0.0f, 0.0f}, {2.0f, 2.0f}, true);
    zone->gameObject().SetLayer(Constants::HAZARD_TRIGGER_LAYER);
    hurt = zone->gameObject().AddComponent<CountingHurt>();
    engine::BoxCollider2D* box = level.scene.Box("crate", {10.0f, 0.0f}, {0.5f, 0.5f});
    box->gameObject().SetLayer(Constants::DYNAMIC_OBSTACLE_LAYER);
    box->gameObject().AddComponent<engine::Rigidbody2D>()->SetBodyType(
        engine::Rigidbody2D::BodyType::Kinematic);
    box->Refresh();
    crate = &box->gameObject();
    level.Frames(1);
  }
};

TEST(HurtToTouchTest, HurtsInTheFirstStepAfterContactThenEveryFortySteps) {
  HurtScene s;
  s.crate->transform().SetPosition({0.0f, 0.0f, 0.0f});
  // With the first hurt due by step 4, the third falls by step 84, inside these 100 frames.
  s.level.Frames(100);

  ASSERT_GE(s.hurt->hurtSteps.size(), 3u);
  EXPECT_EQ(s.hurt->hurtSteps[1] - s.hurt->hurtSteps[0], 40) << "0.8 s of summed 0.02 s steps";
  EXPECT_EQ(s.hurt->hurtSteps[2] - s.hurt->hurtSteps[1], 40);
  // The first hurt follows the step that found the crate inside.
  EXPECT_LE(s.hurt->hurtSteps[0], 4);
}

TEST(HurtToTouchTest, LeavingEndsTheCadenceAndEntryAloneHurtsNothing) {
  HurtScene s;
  s.crate->transform().SetPosition({0.0f, 0.0f, 0.0f});
  // Shorter than the 40-step interval, so exactly one hurt is expected.
  s.level.Frames(10);
  ASSERT_EQ(s.hurt->hurtSteps.size(), 1u);
  ASSERT_EQ(s.hurt->colliderSleepDict.size(), 1u);

  s.crate->transform().SetPosition({10.0f, 0.0f, 0.0f});
  // Two more hurts would fall due in this time if the entry had survived the crate's leaving.
  s.level.Frames(100);
  EXPECT_EQ(s.hurt->hurtSteps.size(), 1u);
  EXPECT_TRUE(s.hurt->colliderSleepDict.empty());
}

TEST(HurtToTouchTest, AColliderDestroyedInsideLeavesNoEntry) {
  HurtScene s;
  s.crate->transform().SetPosition({0.0f, 0.0f, 0.0f});
  s.level.Frames(5);
  engine::World::Destroy(s.crate);
  // Runs past the step where a second hurt would be due, so a leftover entry for the destroyed
  // crate would show up as another hurt.
  s.level.Frames(50);
  EXPECT_TRUE(s.hurt->colliderSleepDict.empty());
  EXPECT_EQ(s.hurt->hurtSteps.size(), 1u);
}

TEST(HurtToTouchTest, MasksDecideWhoIsHurt) {
  HurtScene s;
  // The mask holds one bit per layer, and the crate sits on the dynamic-obstacle layer, whose bit
  // is not set here.
  s.hurt->attackMask = 1 << Constants::CHARACTER_LAYER;
  s.crate->transform().SetPosition({0.0f, 0.0f, 0.0f});
  s.level.Frames(60);
  EXPECT_TRUE(s.hurt->hurtSteps.empty()) << "the crate's layer is outside the attack mask";
}

}  // namespace
