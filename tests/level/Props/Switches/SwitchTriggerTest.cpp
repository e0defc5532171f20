/*
 * Checks a trigger volume that sends true some time after the hero enters. VolumeScene places it,
 * sets its delay and exit behaviour before the first frame and records what it sends. Tests then
 * move the hero and let time pass on either side of the delay. With resetOnExit the volume stays
 * enabled and answers leaving with false; without it, it disables itself after sending.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/Props/Switches/SwitchTrigger.h"
#include "tests/level/LevelTestScene.h"

using engine::Vector2;

namespace {

// Also the place of the volume itself, so the hero is moved to its centre.
constexpr Vector2 k_Inside{10.0f, 0.0f};
constexpr Vector2 k_Away{0.0f, 0.0f};

struct VolumeScene {
  level_test::LevelScene s;
  SwitchTrigger* trigger = nullptr;
  std::vector<bool> sent;

  VolumeScene(float delay, bool resetOnExit) {
    engine::GameObject* object = s.Place("templates/Level/SwitchTrigger.json", k_Inside);
    trigger = object ? object->GetComponent<SwitchTrigger>() : nullptr;
    // Leaves trigger null when the template gave no SwitchTrigger, which each test asserts first.
    if (!trigger) return;
    trigger->delayBeforeActivate = delay;
    trigger->resetOnExit = resetOnExit;
    trigger->switchTriggered.AddListener([this](bool v) { sent.push_back(v); });
    s.Frames(1);
  }
};

TEST(SwitchTriggerTest, EnteringSendsTrueAfterTheDelayAndThenSwitchesItselfOff) {
  VolumeScene v(0.5f, false);
  ASSERT_NE(v.trigger, nullptr);
  v.s.MoveHero(k_Inside);
  v.s.Seconds(0.4f);
  EXPECT_TRUE(v.sent.empty());
  // Brings the total to 0.6 s, past the delay of 0.5 s that 0.4 s had not reached.
  v.s.Seconds(0.2f);
  EXPECT_EQ(v.sent, std::vector<bool>{true});
  EXPECT_FALSE(v.trigger->enabled());
  v.s.MoveHero(k_Away);
  v.s.Seconds(0.2f);
  EXPECT_EQ(v.sent, std::vector<bool>{true}) << "leaving changes nothing without resetOnExit";
}

TEST(SwitchTriggerTest, WithResetOnExitLeavingSendsFalse) {
  VolumeScene v(0.1f, true);
  ASSERT_NE(v.trigger, nullptr);
  v.s.MoveHero(k_Inside);
  v.s.Seconds(0.3f);
  EXPECT_EQ(v.sent, std::vector<bool>{true});
  // Must stay enabled, as it still has to notice the hero leaving.
  EXPECT_TRUE(v.trigger->enabled());
  v.s.MoveHero(k_Away);
  v.s.Seconds(0.1f);
  EXPECT_EQ(v.sent, (std::vector<bool>{true, false}));
}

TEST(SwitchTriggerTest, WithResetOnExitLeavingBeforeTheDelayEndsCancelsTheActivation) {
  VolumeScene v(0.5f, true);
  ASSERT_NE(v.trigger, nullptr);
  v.s.MoveHero(k_Inside);
  v.s.Seconds(0.2f);
  v.s.MoveHero(k_Away);
  // Runs to 1.2 s after entry, well past the 0.5 s delay, so an activation that had not been
  // cancelled would have added a true.
  v.s.Seconds(1.0f);
  EXPECT_EQ(v.sent, std::vector<bool>{false}) << "the hero is gone, so the switch stays off";
}

}  // namespace
