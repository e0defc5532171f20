/*
 * Boots the whole game, loads one gallery scene and plays it through an autopilot that feeds in
 * pad input frame by frame. The fixture brings the game to a settled level; the first test then
 * only watches the props work, while the second takes the hero from room to room to the exit. That
 * second test is one continuous run, so each section starts from where the previous one left the
 * hero. Waits are bounded by a number of frames, so a stuck step fails instead of hanging.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "flow/Managers/GameManager.h"
#include "flow/Managers/LevelManager.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/Props/BigBucket.h"
#include "level/Props/Hooks/AnchorCollapsing.h"
#include "level/Props/Hooks/AnchorElectric.h"
#include "level/Props/Hooks/AnchorMomentum.h"
#include "level/Props/Hooks/AnchorSwitchCollapsing.h"
#include "level/Props/Projectile.h"
#include "level/Props/ProjectileVomit.h"
#include "level/Props/SavePoint.h"
#include "level/Props/Switches/FlipFlop.h"
#include "tests/support/GameHarness.h"
#include "tools/replays/ReplayPilot.h"

namespace {

constexpr const char* k_Gallery = "scenes/Gallery Anchors.json";

// Looks only at root objects and returns the first with that name, or null. An object nested under
// another is not found, which is why the rail anchor is looked up by type instead.
engine::GameObject* Find(const std::string& name) {
  for (engine::GameObject* g : engine::Engine::Current().objects().roots()) {
    if (g->name == name) return g;
  }
  return nullptr;
}
// Searches the named root and its children. Null means either that no such root exists or that it
// carries no such component.
template <class T>
T* FindOn(const std::string& name) {
  engine::GameObject* object = Find(name);
  return object ? object->GetComponentInChildren<T>() : nullptr;
}

// The real game, booted headless on the desktop paths with a pad, in the gallery of anchor
// variants and launchers, played by the replay autopilot one physics step a frame.
class GalleryAnchorsTest : public ::testing::Test {
 protected:
  GalleryAnchorsTest() : game(replays::HarnessOptions()), pilot(game) {}
  // The order matters: the pad is there before the boot is awaited, and a new save is begun before
  // the gallery loads. Both the game and its hero can still be null while booting, so the wait
  // tests them in that order.
  void SetUp() override {
    game.Pad();
    ASSERT_TRUE(game.RunUntil([this] { return game.game() && game.game()->hero; }, 1200))
        << "the game never started";
    ASSERT_GE(engine::BuildSettings::BuildIndexByPath(k_Gallery), 0) << "the gallery is in the build";
    game.game()->SaveManager.NewGame(1);
    ASSERT_TRUE(game.LoadAndSettle(k_Gallery));
    pilot.Idle(10);
  }
  GameManager& gm() { return *game.game(); }
  Hero& hero() { return *gm().hero; }
  float HeroX() { return pilot.HeroAt().x; }

  // Declared before the pilot because members are built in that order and the pilot is constructed
  // from the game.
  testsupport::GameHarness game;
  replays::Pilot pilot;
};

TEST_F(GalleryAnchorsTest, EveryRoomHoldsItsObjectAndTheyRunOnTheirOwn) {
  EXPECT_EQ(gm().GameState, GameState::InLevel);
  ASSERT_NE(FindOn<AnchorCollapsing>("Crumbling Anchor"), nullptr);
  ASSERT_NE(FindOn<AnchorSwitchCollapsing>("Drop Anchor"), nullptr);
  ASSERT_NE(engine::World::FindObjectOfType<AnchorMomentum>(), nullptr) << "the rail anchor, under its track";
  auto* electric = FindOn<AnchorElectric>("Electric Anchor");
  auto* spitter = FindOn<ProjectileVomit>("Spitter");
  auto* bucket = FindOn<BigBucket>("Bucket");
  ASSERT_NE(electric, nullptr);
  ASSERT_NE(spitter, nullptr);
  ASSERT_NE(bucket, nullptr);
  bool wasLive = false;
  bool wasOff = false;
  // Shots fly towards smaller x, so the farthest one is the minimum. Starting from the spitter's
  // own x means that without any shot the value would never drop.
  float farthestShot = spitter->transform().position().x;
  // Steps one frame at a time because the anchor's live and off phases have to be caught as they
  // pass; a single long wait would show only the last state.
  for (int i = 0; i < 500; ++i) {
    pilot.Idle(1);
    wasLive = wasLive || electric->isLive();
    wasOff = wasOff || !electric->isLive();
    // A pool entry may be empty or hold a shot that has not been fired, so both are ruled out
    // before its position counts.
    for (const engine::Ref<Projectile>& shot : spitter->pool) {
      if (shot && shot->isFired) farthestShot = std::min(farthestShot, shot->transform().position().x);
    }
  }
  EXPECT_LT(farthestShot, 80.0f) << "the spitter's shots cross the room to the far wall";
  EXPECT_TRUE(wasLive && wasOff) << "the electric anchor follows its timer";
  EXPECT_GE(spitter->numberFired, 3) << "the spitter fires on its timer";
  EXPECT_GE(bucket->numberFired, 1) << "the bucket pours";
  EXPECT_TRUE(hero().health->isAlive()) << "nothing reaches the start";
}

TEST_F(GalleryAnchorsTest, TheHeroPlaysThroughEveryRoomToTheExit) {
  // Kept for the last check: deaths are compared with this starting value and not with zero.
  const int deaths = gm().DeathCount;
  auto* crumbling = FindOn<AnchorCollapsing>("Crumbling Anchor");
  auto* drop = FindOn<AnchorSwitchCollapsing>("Drop Anchor");
  auto* rail = engine::World::FindObjectOfType<AnchorMomentum>();
  auto* gate = FindOn<FlipFlop>("Drop Gate");
  ASSERT_TRUE(crumbling && drop && rail && gate);

  // The crumbling anchor: hooked and hung from, then a leap up and on; it breaks behind the hero.
  ASSERT_TRUE(pilot.WalkTo(8.0f));
  // A unit vector from the hero's grapple point to the anchor. It is computed after the walk,
  // since it depends on where the hero stands.
  const engine::Vector2 crumbleAim = (crumbling->transform().position().xy() - hero().GetStaticGrapplePoint()).normalized();
  // The condition also does the playing: each call feeds one frame with the hook held, then looks
  // at the anchor. Leaving out the input would let go of the hook.
  ASSERT_TRUE(pilot.IdleUntil(
      [&] {
        pilot.Frame(0.0f, crumbleAim, true);
        return crumbling->heldAtAnchor;
      },
      60))
      << "the crumbling anchor never held the hero";
  // Turns the aim up and to the right while still holding, then lets go in the next frame. The
  // release is what breaks the anchor and starts the leap.
  pilot.Frame(0.0f, {1.0f, 1.0f}, true);
  pilot.Frame(0.0f, {1.0f, 1.0f}, false);
  EXPECT_TRUE(crumbling->isDestroyed) << "it breaks at the release";
  EXPECT_GT(hero().velocity.y, 10.0f);
  ASSERT_TRUE(pilot.LandAt(15.0f));

  // The drop anchor: held until it falls, which opens the gate.
  ASSERT_TRUE(pilot.WalkTo(21.5f));
  EXPECT_TRUE(gate->isClosed);
  const engine::Vector2 dropAt = drop->transform().position().xy();
  const engine::Vector2 aim = (dropAt - hero().GetStaticGrapplePoint()).normalized();
  ASSERT_TRUE(pilot.IdleUntil(
      [&] {
        pilot.Frame(0.0f, aim, true);
        return drop->eventFired;
      },
      200))
      << "the drop anchor never fell";
  ASSERT_TRUE(pilot.IdleUntil([&] { return drop->isDestroyed; }, 300)) << "it breaks when the hero lands";
  pilot.Idle(5);
  ASSERT_TRUE(pilot.IdleUntil([&] { return gate->isOpen; }, 120));
  // Lands at the hero's current x, so it comes straight down and is on the ground before the next
  // walk.
  ASSERT_TRUE(pilot.LandAt(HeroX()));

  // Under the electric anchor, on to the rail.
  ASSERT_TRUE(pilot.WalkTo(44.5f)) << "past the gate and under the electric anchor";
  const engine::Vector2 railAt = rail->transform().position().xy();
  const engine::Vector2 railAim = (railAt - hero().GetStaticGrapplePoint()).normalized();
  bool rode = false;
  // Keeps the hook held until the rail has taken the hero and dropped it again. The ride is
  // remembered in a flag because having no anchor is also the state before the hook catches, and
  // that must not end the loop.
  for (int i = 0; i < 200; ++i) {
    pilot.Frame(0.0f, railAim, true);
    if (rail->isActivated) rode = true;
    if (rode && !hero().currentAnchor) break;
  }
  ASSERT_TRUE(rode) << "the rail never took the hero";
  EXPECT_GT(hero().velocity.x, 20.0f) << "flung on along the rail";
  // The landing point is relative to where the rail let go, so it moves with the exact moment of
  // release.
  ASSERT_TRUE(pilot.LandAt(HeroX() + 40.0f));
  EXPECT_GT(HeroX(), 60.0f);

  // Under the spitter's shots and the bucket's shelter, to the exit's switch and into the exit.
  ASSERT_TRUE(pilot.WalkTo(117.5f)) << "through the spitter and bucket rooms";
  auto* exit = FindOn<SavePoint>("Exit");
  ASSERT_NE(exit, nullptr);
  EXPECT_FALSE(exit->collide->enabled()) << "shut until its switch is hooked";
  ASSERT_TRUE(pilot.HookAt({121.0f, 7.5f})) << "the exit switch";
  ASSERT_TRUE(pilot.LandAt(119.0f));
  EXPECT_TRUE(exit->collide->enabled()) << "open";
  int reached = 0;
  gm().LevelManager->OnCheckpointReached.Subscribe([&](int, bool) { ++reached; });
  // The result of the walk is not checked; the checkpoint event and the position below decide
  // whether the exit was reached.
  pilot.WalkTo(121.0f);
  EXPECT_TRUE(pilot.IdleUntil([&] { return reached > 0; }, 120)) << "the hero reached the exit";
  EXPECT_NEAR(HeroX(), exit->transform().position().x, 1.5f) << "inside the exit";
  EXPECT_EQ(gm().DeathCount, deaths) << "without dying on the way";
}

}  // namespace
