#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Model/GameSaveData.h"
#include "tests/hero/Hook/HookTestScene.h"
#include "tests/support/ScopedGlobals.h"

namespace {

using engine::Vector2;
using hook_test::HookScene;
using hook_test::TestAnchor;
using ID = DefinedAchievements::ID;

// Throws up (nothing to hold) and waits until the hero is out of the throw again.
void ThrowAndMiss(HookScene& s) {
  s.Press({0.0f, 1.0f});
  s.Frame();
  ASSERT_EQ(s.State(), "GrappleStart");
  ASSERT_TRUE(s.FrameUntil([&] { return s.State() != "GrappleStart"; }, 40));
}

TEST(GrappleStatesTest, APressThrowsAndTheThrowEndsWhenTheHookIsBack) {
  HookScene s;
  s.Floor();
  s.Frame(10);
  s.Press({1.0f, 1.0f});
  s.Frame();
  EXPECT_EQ(s.State(), "GrappleStart");
  EXPECT_TRUE(s.start->isGrappling);
  EXPECT_TRUE(s.hook->isActive());
  EXPECT_EQ(s.Track(Hero::THROW_TRACK), "Grapple_Throw");
  EXPECT_EQ(s.manager->GrappleCount, 1);
  EXPECT_EQ(s.hero->unHookedGrapplesInARow, 1);
  EXPECT_EQ(s.start->aimOnStart, (Vector2{1.0f, 1.0f}));
  s.hero->aim = {-1.0f, 0.0f};
  s.Frame();
  EXPECT_EQ(s.hero->inputData.aimAxis, (Vector2{1.0f, 1.0f})) << "the step sees the throw's direction";
  ASSERT_TRUE(s.FrameUntil([&] { return !s.hook->isActive(); }, 20));
  s.Frame(2);
  EXPECT_EQ(s.State(), "Idling");
  EXPECT_FALSE(s.start->isGrappling);
}

struct BufferCase {
  const char* name;
  bool holdFromFirstPress;
  int secondPressFrame;  // -1: none
  bool touch;
  int throws;
};

// With a controller, a held button counts as a press for 1/6 s: a second press made while the
// hook is out and kept held throws again once the hook is back. A button held since the first
// throw does not, nor does anything on touch controls, where the buffer is off.
TEST(GrappleStatesTest, AHeldButtonRethrowsWithinTheBuffer) {
  const std::vector<BufferCase> cases = {
      {"a fresh press kept held", false, 10, false, 2},
      {"held since the first throw", true, -1, false, 1},
      {"touch controls", false, 10, true, 1},
  };
  for (const BufferCase& c : cases) {
    const testsupport::ScopedOverride touchHook(InputData::Hooks::Installed().isUsingTouchController);
    if (c.touch) InputData::Hooks::Installed().isUsingTouchController = [] { return true; };
    {
      HookScene s;
      s.Floor();
      s.Frame(10);
      s.Press({0.0f, 1.0f});
      s.hero->hold = c.holdFromFirstPress;
      for (int frame = 0; frame < 60; ++frame) {
        if (frame == c.secondPressFrame) {
          s.hero->press = true;
          s.hero->hold = true;
        }
        s.Frame();
      }
      EXPECT_EQ(s.manager->GrappleCount, c.throws) << c.name;
      EXPECT_NE(s.State(), "GrappleStart") << c.name << ": the state is left once the hook is back";
    }
  }
}

// A press while the cool-down of an early return still runs is ignored and ends the throw.
TEST(GrappleStatesTest, APressDuringTheCooldownEndsTheThrow) {
  HookScene s;
  s.Floor();
  s.Block("ceiling", {0.0f, 3.6f}, {6.0f, 0.4f}, Constants::DEFAULT_LAYER);
  s.Frame(10);
  s.Press({0.0f, 1.0f});
  s.Frame();
  ASSERT_TRUE(s.FrameUntil([&] { return !s.hook->isActive(); }, 20));
  ASSERT_TRUE(s.hook->onCooldown()) << "the bounce came early";
  ASSERT_EQ(s.State(), "GrappleStart");
  s.hero->press = true;
  s.Frame();
  EXPECT_FALSE(s.start->isGrappling);
  s.Frame();
  EXPECT_NE(s.State(), "GrappleStart");
  EXPECT_EQ(s.manager->GrappleCount, 1);
}

// The 100th throw in a row that holds nothing unlocks its achievement, once; a hold resets the
// count. Without a loaded save nothing is asked.
TEST(GrappleStatesTest, TheHundredthMissUnlocksOnce) {
  HookScene s;
  s.Floor();
  s.Frame(10);
  s.hero->unHookedGrapplesInARow = 98;
  ThrowAndMiss(s);
  EXPECT_TRUE(s.achievements->unlocked.empty()) << "no save loaded";
  s.manager->SaveManager.CurrentSave = GameSaveData{};
  s.hero->unHookedGrapplesInARow = 98;
  ThrowAndMiss(s);
  EXPECT_TRUE(s.achievements->unlocked.empty()) << "99 misses";
  ThrowAndMiss(s);
  EXPECT_EQ(s.achievements->unlocked, (std::vector<ID>{ID::GRAPPLE_MISS_100}));
  ThrowAndMiss(s);
  EXPECT_EQ(s.achievements->unlocked.size(), 1u) << "already in the save";
  EXPECT_EQ(s.hero->unHookedGrapplesInARow, 101);
}

// Holding an object that pulls the hero: the contract's calls in order, gravity off while
// pulled, the hang pose on arrival, and gravity back once the object lets go. The first hold
// of a save unlocks its achievement; later holds do not ask again.
TEST(GrappleStatesTest, APullingAnchorDrawsTheHeroInAndLetsGo) {
  HookScene s;
  s.Floor();
  s.manager->SaveManager.CurrentSave = GameSaveData{};
  TestAnchor* anchor = s.Anchor({0.0f, 7.0f});
  anchor->pullToAttach = true;
  s.Frame(10);
  s.hero->unHookedGrapplesInARow = 98;
  s.Press({0.0f, 1.0f});
  ASSERT_TRUE(s.FrameUntil([&] { return s.State() == "GrappleAttach"; }, 10));
  EXPECT_EQ(anchor->attaches, 1);
  EXPECT_EQ(s.hero->unHookedGrapplesInARow, 0);
  EXPECT_EQ(s.achievements->unlocked, (std::vector<ID>{ID::GRAPPLE_FIRST_BOLT}));
  EXPECT_FALSE(s.hero->gravityEnabled());
  EXPECT_EQ(s.Track(Hero::BODY_TRACK), "Grapple_Pull");
  const int updates = anchor->updates;
  s.Frame(3);
  EXPECT_EQ(anchor->updates, updates + 3) << "once a step";
  ASSERT_TRUE(s.FrameUntil([&] { return s.Track(Hero::BODY_TRACK) == "Grapple_Hang"; }, 40)) << "arrives";
  const int pressesBefore = s.manager->GrappleCount;
  s.Press({1.0f, 0.0f});
  s.Frame();
  EXPECT_EQ(s.State(), "GrappleAttach") << "a press while holding does nothing";
  EXPECT_EQ(s.manager->GrappleCount, pressesBefore);
  anchor->attached = false;
  s.Frame();
  EXPECT_EQ(anchor->detaches, 1);
  EXPECT_FALSE(s.hook->isActive());
  EXPECT_FALSE(s.hero->currentAnchor);
  s.Frame();
  EXPECT_NE(s.State(), "GrappleAttach");
  EXPECT_TRUE(s.hero->gravityEnabled());
  EXPECT_EQ(anchor->detaches, 1) << "let go once";

  anchor->pullToAttach = false;
  s.FrameUntil([&] { return s.hero->IsGrounded(); }, 100);
  s.Frame(10);
  s.Press({0.0f, 1.0f});
  ASSERT_TRUE(s.FrameUntil([&] { return s.State() == "GrappleAttach"; }, 10));
  EXPECT_EQ(s.achievements->unlocked.size(), 1u) << "the save has it now";
}

struct HoldKindCase {
  WhipHookType type;
  const char* bodyAnimation;  // on track 0 while holding
  bool gravityWhileHeld;
  bool runControl;
};

// What a hold does by the object's kind: pulling an object keeps the hero's running control;
// an event hook changes neither the pose nor gravity. Gravity is on after every hold.
TEST(GrappleStatesTest, TheObjectsKindDecidesWhatTheHoldDoes) {
  const std::vector<HoldKindCase> cases = {
      {WhipHookType::PullObject, "Grapple_Pull_Object", true, true},
      {WhipHookType::EventHook, "Idle", true, false},
      {WhipHookType::PullHero, "Grapple_Pull", false, false},
  };
  for (const HoldKindCase& c : cases) {
    HookScene s;
    s.Floor();
    TestAnchor* anchor = s.Anchor({0.0f, 7.0f}, c.type);
    s.Frame(10);
    s.Press({0.0f, 1.0f});
    ASSERT_TRUE(s.FrameUntil([&] { return s.State() == "GrappleAttach"; }, 10));
    EXPECT_EQ(s.Track(Hero::BODY_TRACK), c.bodyAnimation) << static_cast<int>(c.type);
    EXPECT_EQ(s.hero->gravityEnabled(), c.gravityWhileHeld) << static_cast<int>(c.type);
    s.hero->move = {1.0f, 0.0f};
    s.Frame(5);
    EXPECT_EQ(s.hero->velocity.x > 0.5f, c.runControl) << static_cast<int>(c.type);
    s.hero->move = {};
    anchor->attached = false;
    s.Frame(2);
    EXPECT_NE(s.State(), "GrappleAttach");
    EXPECT_TRUE(s.hero->gravityEnabled()) << static_cast<int>(c.type);
  }
}

struct StuckCase {
  const char* name;
  bool wall;                 // the hero is pushed into a wall on its right
  Vector2 drift;             // the attach point's move per step
  bool letsGo;
};

// Pulled toward the object while pushed away from it against something, the hook lets go
// after 0.1 s; in free flight, or while the distance shrinks, it never does.
TEST(GrappleStatesTest, PushedAwayWhileTouchingSomethingTheHookLetsGo) {
  const std::vector<StuckCase> cases = {
      {"scraping a wall, pushed away", true, {-1.0f, 0.0f}, true},
      {"free flight, pushed away", false, {-1.0f, 0.0f}, false},
      {"scraping a wall, coming closer", true, {0.2f, 0.0f}, false},
  };
  for (const StuckCase& c : cases) {
    HookScene s({0.0f, 10.0f});
    if (c.wall) s.Block("wall", {1.02f, 10.0f}, {1.0f, 40.0f}, Constants::DEFAULT_LAYER);
    TestAnchor* anchor = s.Anchor({-8.0f, 12.0f});
    anchor->driftPerStep = c.drift;
    if (c.wall) anchor->heroVelocity = {6.0f, 0.0f};
    s.hook->FireGrapple(s.hero->inputData);
    ASSERT_TRUE(s.hook->TryAttachToAnchor(*anchor->GetComponent<engine::Collider2D>())) << c.name;
    s.Frame();
    ASSERT_EQ(s.State(), "GrappleAttach") << c.name;
    int steps = 0;
    while (anchor->detaches == 0 && steps < 20) {
      s.Frame();
      ++steps;
    }
    EXPECT_EQ(anchor->detaches == 1, c.letsGo) << c.name;
    if (c.letsGo) {
      EXPECT_GE(steps, 5) << c.name << ": 0.1 s of push-away steps";
      EXPECT_LE(steps, 7) << c.name;
    }
  }
}

}  // namespace
