/*
 * Plays the scene of warp doors, camera triggers, a cinematic and a spawner, first piece by piece
 * and then from end to end with the pad. The piecewise tests put the hero straight into a trigger
 * and follow the sequence it starts through public state: input maps, fade opacity, invincibility,
 * camera room and door height. Order matters in most of them, since a warp moves the hero only
 * behind an opaque screen and gives control back only at its end. Component pointers are good for
 * one load of the scene and are looked up again after a respawn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRooms.h"
#include "engine/core/BuildSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectStore.h"
#include "engine/core/Transform.h"
#include "engine/input/GamepadElement.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/Managers/GameManager.h"
#include "foundation/Util/InputConsts.h"
#include "hero/Attributes/Health.h"
#include "hero/Hero.h"
#include "level/CollectableRobot.h"
#include "level/Props/DissolveEffect.h"
#include "level/Props/HiddenObject.h"
#include "level/Props/SpawnTimer.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "level/Triggers/TriggerCinematic.h"
#include "level/Triggers/TriggerWarp.h"
#include "level/Triggers/TriggerWarpExit.h"
#include "tests/support/GameHarness.h"
#include "ui/UIManager.h"

namespace {

constexpr const char* k_Gallery = "scenes/Gallery Warps.json";
constexpr const char* k_Hub = "scenes/Hub.json";

// An object already marked for destruction can still be among the roots. Skipping it keeps a
// lookup after a reload from returning the outgoing object of the same name.
engine::GameObject* Find(const std::string& name) {
  for (engine::GameObject* g : engine::Engine::Current().objects().roots()) {
    if (g->name == name && !g->destroyRequested()) return g;
  }
  return nullptr;
}

// Gives null both when the object is missing and when it lacks the component, so one null check in
// a test covers both.
template <class T>
T* FindComponent(const std::string& name) {
  engine::GameObject* g = Find(name);
  return g ? g->GetComponent<T>() : nullptr;
}

// The real game, booted headless with a new save, in the gallery of warps, camera triggers,
// spawners and small props.
class GalleryWarpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.RunUntil([this] { return game.game() && game.game()->hero; }, 1200))
        << "the game never started";
    ASSERT_GE(engine::BuildSettings::BuildIndexByPath(k_Gallery), 0) << "the gallery is in the build";
    game.game()->SaveManager.NewGame(1);
    ASSERT_TRUE(game.LoadAndSettle(k_Gallery));
  }
  Hero& hero() { return *game.game()->hero; }
  engine::Vector3 heroAt() { return hero().transform().position(); }
  void PutHero(engine::Vector2 at) {
    hero().TeleportToPosition({at.x, at.y, 0.0f});
    game.Frames(5);
  }
  // Whether the default input category is enabled, which the tests read as the player having
  // control.
  bool GameplayInput() { return game.MapsEnabled(InputConsts::Category::Default); }
  // Returns -1 when the panel or its group is missing. That lies outside the 0 to 1 range of an
  // opacity, so it fails the test for opaque as well as the one for clear.
  float FadeAlpha() {
    engine::GameObject* panel = game.ui() ? game.ui()->fadeScreenObject() : nullptr;
    auto* group = panel ? panel->GetComponent<engine::CanvasGroup>() : nullptr;
    return group ? group->alpha : -1.0f;
  }
  engine::CameraRig& rig() { return *engine::CameraRig::Find(); }
  engine::CameraRooms& rooms() { return *rig().gameObject().GetComponent<engine::CameraRooms>(); }
  // Local height of the moving panel: 0 when shut and k_OpenY when fully open, wherever the door
  // itself stands.
  static float PanelY(const WarpDoor& door) { return door.doorTransform->transform().localPosition().y; }

  testsupport::GameHarness game;
};

TEST_F(GalleryWarpsTest, AWarpTakesTheHeroAndItsBotThroughTheFadeToTheFarDoorAndTheFarDoorLeadsBack) {
  auto* entrance = FindComponent<TriggerWarp>("Warp Entrance");
  auto* far = FindComponent<TriggerWarpExit>("Warp Exit");
  auto* bot = FindComponent<CollectableRobot>("Bot0");
  ASSERT_NE(entrance, nullptr);
  ASSERT_NE(far, nullptr);
  ASSERT_NE(bot, nullptr);
  // The exit refers back to the entrance, and the entrance's isWarping is the one flag watched
  // below for travel in both directions.
  EXPECT_EQ(far->EntranceWarp.get(), entrance);
  EXPECT_FALSE(entrance->triggerEnabled());

  PutHero({12.0f, 0.0f});
  // The bot is collected before the warp and given a second to join the followers, because only
  // then is there someone for the hero to bring along.
  bot->onBotCollected();
  game.RunFor(1.0);
  ASSERT_EQ(hero().followingRobots.size(), 1u);
  EXPECT_EQ(rooms().currentRoomIndex(), 0);

  // Fires the switch's event directly in place of a hook throw. The panel needs time to slide
  // before its height and trigger are checked.
  entrance->doorSwitch->switchTriggered.Invoke(true);
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(PanelY(*entrance), WarpDoor::k_OpenY);
  EXPECT_TRUE(entrance->triggerEnabled());
  EXPECT_FALSE(far->triggerEnabled());

  PutHero({18.0f, 0.0f});
  // The five frames inside PutHero are enough for the trigger to notice the hero and start the
  // warp.
  ASSERT_TRUE(entrance->isWarping);
  EXPECT_FALSE(entrance->triggerEnabled()) << "the door let the hero in once";
  EXPECT_FALSE(GameplayInput());
  EXPECT_TRUE(hero().health->isInvincible());

  // Frozen at the door while the screen goes to opaque; the far door opens without letting in.
  ASSERT_TRUE(game.RunUntil([&] { return FadeAlpha() >= 0.999f; }, 200));
  // Still at the entrance with the screen fully opaque, which shows that the jump is not made
  // while the player could see it.
  EXPECT_NEAR(heroAt().x, 18.0f, 0.05f);
  EXPECT_FALSE(GameplayInput());
  EXPECT_FLOAT_EQ(PanelY(*far), WarpDoor::k_OpenY);
  EXPECT_FALSE(far->triggerEnabled());
  EXPECT_NEAR(rig().rigSize(), rig().startSize() + TriggerWarp::k_ZoomAmount, 1e-3f) << "zoomed in on the door";

  // The arrival: hero and bot at the far door, the camera handed over to the far door's room.
  ASSERT_TRUE(game.RunUntil([&] { return heroAt().x > 30.0f; }, 60));
  // The wait above uses x 30, a value between the doors at 18 and 35. It therefore turns true on
  // the jump itself and not through any small drift.
  EXPECT_NEAR(heroAt().x, 35.0f, 0.05f);
  EXPECT_NEAR(bot->transform().position().x, 35.0f, 0.05f);
  EXPECT_TRUE(bot->followPositionRecord.size() <= 1u) << "the follow record starts again at the far door";
  EXPECT_FALSE(GameplayInput()) << "input stays off until the screen is back";
  // Gives the camera rooms a moment to pick up the hero's new position before the room index is
  // read.
  game.Frames(2);
  EXPECT_EQ(rooms().currentRoomIndex(), 1);
  EXPECT_GE(rig().position().x, 28.0f);
  EXPECT_FLOAT_EQ(rig().rigSize(), rig().startSize()) << "the camera was reset at the far door";

  // The warp counts as running until the fade is over and control is back, so the checks right
  // after it need no further wait.
  ASSERT_TRUE(game.RunUntil([&] { return !entrance->isWarping; }, 120));
  EXPECT_NEAR(FadeAlpha(), 0.0f, 1e-3f);
  EXPECT_TRUE(GameplayInput());
  EXPECT_FALSE(hero().health->isInvincible());
  EXPECT_FALSE(entrance->doorSwitch->isTriggered) << "both switches are reset";
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(PanelY(*entrance), 0.0f);
  EXPECT_FLOAT_EQ(PanelY(*far), 0.0f);
  EXPECT_LT(bot->transform().position().x, 40.0f);

  // Back through the far door: to the entrance's own place, not to the far door's arrival spot.
  far->doorSwitch->switchTriggered.Invoke(true);
  game.RunFor(1.0);
  EXPECT_TRUE(far->triggerEnabled());
  // The far door is entered at x 33, two units to the left of the spot at 35 where the first warp
  // set the hero down.
  PutHero({33.0f, 0.0f});
  ASSERT_TRUE(entrance->isWarping);
  ASSERT_TRUE(game.RunUntil([&] { return !entrance->isWarping; }, 300));
  EXPECT_NEAR(heroAt().x, 18.0f, 0.05f);
  EXPECT_EQ(rooms().currentRoomIndex(), 0);
  EXPECT_TRUE(GameplayInput());
}

TEST_F(GalleryWarpsTest, EnteringADoorWhileItsPairWarpsDoesNothing) {
  auto* entrance = FindComponent<TriggerWarp>("Warp Entrance");
  auto* far = FindComponent<TriggerWarpExit>("Warp Exit");
  ASSERT_NE(entrance, nullptr);
  ASSERT_NE(far, nullptr);
  // Both doors are opened first, so a disabled trigger cannot be the reason why the second entry
  // has no effect.
  entrance->doorSwitch->switchTriggered.Invoke(true);
  far->doorSwitch->switchTriggered.Invoke(true);
  game.RunFor(1.0);
  PutHero({18.0f, 0.0f});
  ASSERT_TRUE(entrance->isWarping);
  // The far door is open, but walking into it now starts nothing new.
  EXPECT_TRUE(far->triggerEnabled()) << "opened by its own switch before the warp";
  engine::Collider2D* farTrigger = far->GetComponent<engine::Collider2D>();
  ASSERT_NE(farTrigger, nullptr);
  // The callback is called by hand with the hero's collider, since the hero is held at the
  // entrance and cannot walk over.
  far->OnTriggerEnter2D(*hero().GetComponent<engine::Collider2D>());
  // Starting a warp turns off the trigger that was entered, as the entrance shows in the test
  // above. A trigger that is still on means the call was ignored.
  EXPECT_TRUE(far->triggerEnabled());
  ASSERT_TRUE(game.RunUntil([&] { return !entrance->isWarping; }, 300));
  EXPECT_NEAR(heroAt().x, 35.0f, 0.05f) << "one warp, to the far door";
  EXPECT_FALSE(far->triggerEnabled()) << "both doors close after a warp";
  EXPECT_FALSE(far->doorSwitch->isTriggered);
}

TEST_F(GalleryWarpsTest, TheCameraOffsetTriggerRaisesTheViewWhileTheHeroIsInside) {
  // Three samples along x, at 36, 42 and 48, stand for before, inside and after the trigger. The
  // offset has to go from 0 to 0.5 and back to 0.
  PutHero({36.0f, 0.0f});
  EXPECT_FLOAT_EQ(rig().offsetY, 0.0f);
  PutHero({42.0f, 0.0f});
  EXPECT_FLOAT_EQ(rig().offsetY, 0.5f);
  PutHero({48.0f, 0.0f});
  EXPECT_FLOAT_EQ(rig().offsetY, 0.0f) << "put back on leaving";
}

TEST_F(GalleryWarpsTest, TheCinematicShowsTheBridgeOnceAndAfterARespawnOnlyRaisesItsSteps) {
  auto* cinematic = FindComponent<TriggerCinematic>("Bridge Cinematic");
  auto* bridge = FindComponent<HiddenObject>("Bridge");
  ASSERT_NE(cinematic, nullptr);
  ASSERT_NE(bridge, nullptr);
  EXPECT_FALSE(bridge->gameObject().activeSelf());
  EXPECT_NE(bridge->appearParticles.get(), nullptr) << "the level's appear effect";
  EXPECT_FLOAT_EQ(cinematic->cinematicTimeline[1].cinematicTarget.zoom, 1.0f) << "an authored zoom of 0 plays as 1";

  PutHero({52.0f, 0.0f});
  ASSERT_TRUE(cinematic->isPlaying());
  EXPECT_TRUE(hero().tempDisableActive());
  EXPECT_TRUE(hero().health->isInvincible());
  ASSERT_TRUE(game.RunUntil([&] { return bridge->gameObject().activeSelf(); }, 200)) << "the first stop reveals it";
  EXPECT_TRUE(cinematic->isPlaying());
  ASSERT_TRUE(game.RunUntil([&] { return !cinematic->isPlaying(); }, 400));
  EXPECT_FALSE(hero().tempDisableActive());
  EXPECT_FALSE(hero().health->isInvincible());
  const auto& flags = game.game()->LevelFlags;
  // This flag records that the cinematic has been seen. It has to outlast the death below for the
  // second visit to skip the show.
  EXPECT_NE(std::find(flags.begin(), flags.end(), "GalleryWarpsBridge"), flags.end());

  // Died and reloaded: the bridge is hidden again until the skipped cinematic raises its step.
  hero().health->Hurt(hero().health->currentHealth(), true);
  // Loss of input is awaited first. Right after the hit the input is still on and the old bridge
  // still exists, so the next wait alone would succeed at once without any reload.
  ASSERT_TRUE(game.RunUntil([&] { return !GameplayInput(); }, 120));
  ASSERT_TRUE(game.RunUntil([&] { return GameplayInput() && Find("Bridge"); }, 600));
  // The reload replaced the scene's objects, so the earlier pointers must not be used any more.
  cinematic = FindComponent<TriggerCinematic>("Bridge Cinematic");
  bridge = FindComponent<HiddenObject>("Bridge");
  ASSERT_NE(bridge, nullptr);
  EXPECT_FALSE(bridge->gameObject().activeSelf());
  PutHero({52.0f, 0.0f});
  EXPECT_TRUE(bridge->gameObject().activeSelf());
  EXPECT_FALSE(cinematic->isPlaying());
  EXPECT_FALSE(hero().tempDisableActive()) << "input is never taken away";
}

TEST_F(GalleryWarpsTest, TheSpawnerRunsOnlyWhileTheCameraIsInItsRoom) {
  auto* spawner = FindComponent<SpawnTimer>("Crate Spawner");
  ASSERT_NE(spawner, nullptr);
  // Two seconds pass with the hero far from the spawner's room, so an empty list means it is idle
  // and not merely waiting for its first crate.
  game.RunFor(2.0);
  EXPECT_FALSE(spawner->enabled());
  EXPECT_TRUE(spawner->spawnedObjects.empty());

  PutHero({78.0f, 0.0f});
  ASSERT_TRUE(game.RunUntil([&] { return rooms().currentRoomIndex() == 2; }, 60));
  EXPECT_TRUE(spawner->enabled());
  game.RunFor(2.5);
  EXPECT_FALSE(spawner->spawnedObjects.empty());
  // The crates fall onto its grate and go there: never more than two about at once.
  for (int i = 0; i < 300; ++i) {
    // The count is checked after every single frame, so even a brief third crate would be caught.
    game.Frame();
    ASSERT_LE(spawner->spawnedObjects.size(), 2u);
  }

  PutHero({100.0f, 0.0f});
  ASSERT_TRUE(game.RunUntil([&] { return !spawner->enabled(); }, 120));
  EXPECT_TRUE(spawner->spawnedObjects.empty()) << "leaving the room clears the copies";
}

// The whole gallery with the pad, as a player would: walk, hook the door's switch, through the
// warp, past the camera triggers, over the bridge the cinematic shows, under the crates, through
// the veil and out.
TEST_F(GalleryWarpsTest, TheGalleryIsPlayedThroughFromTheStartToTheWayOut) {
  // Holds the stick right until the hero reaches x or the limit runs out, and lets go in both
  // cases so that a failed walk does not leave the hero running. A hero already past x counts as
  // arrived at once.
  auto walkTo = [&](float x) {
    game.Pad().SetAxis(engine::GamepadElement::LeftStickX, 1.0f);
    const bool arrived = game.RunUntil([&] { return heroAt().x >= x; }, 1500);
    game.Pad().SetAxis(engine::GamepadElement::LeftStickX, 0.0f);
    return arrived;
  };
  game.Pad();
  game.RunFor(0.5);
  auto* entrance = FindComponent<TriggerWarp>("Warp Entrance");
  auto* cinematic = FindComponent<TriggerCinematic>("Bridge Cinematic");
  auto* bridge = FindComponent<HiddenObject>("Bridge");
  auto* spawner = FindComponent<SpawnTimer>("Crate Spawner");
  auto* veil = FindComponent<DissolveEffect>("Veil");
  ASSERT_TRUE(entrance && cinematic && bridge && spawner && veil);

  ASSERT_TRUE(walkTo(14.0f));
  // Lets the hero come to rest, so the hook is aimed from a steady place near x 14.
  game.Frames(20);
  // The aim stick pushed up and a little right throws the hook at the switch above the door.
  game.Pad().SetAxis(engine::GamepadElement::RightStickX, 0.3f);
  game.Pad().SetAxis(engine::GamepadElement::RightStickY, 1.0f);
  ASSERT_TRUE(game.RunUntil([&] { return entrance->doorSwitch->isTriggered; }, 90)) << "the hook reached the switch";
  game.Pad().SetAxis(engine::GamepadElement::RightStickX, 0.0f);
  game.Pad().SetAxis(engine::GamepadElement::RightStickY, 0.0f);
  // Waits for the door to let the hero in and also for the hero to be back at floor height after
  // the hook, before the walk goes on.
  ASSERT_TRUE(game.RunUntil([&] { return entrance->triggerEnabled() && heroAt().y < 0.1f; }, 120));

  // The target is a little short of x 18, where the other tests enter the door; the wait below
  // covers the moment of entry.
  ASSERT_TRUE(walkTo(17.5f));
  ASSERT_TRUE(game.RunUntil([&] { return entrance->isWarping; }, 60)) << "walked into the open door";
  ASSERT_TRUE(game.RunUntil([&] { return !entrance->isWarping; }, 300));
  EXPECT_NEAR(heroAt().x, 35.0f, 0.1f);
  EXPECT_EQ(rooms().currentRoomIndex(), 1);

  // The cinematic near x 52 interrupts this walk. The stick stays held through it, so the walk
  // resumes when control returns, and the limit has to cover both.
  ASSERT_TRUE(walkTo(60.0f));
  EXPECT_FALSE(cinematic->isPlaying());
  EXPECT_TRUE(bridge->gameObject().activeSelf()) << "the cinematic showed the bridge";
  ASSERT_TRUE(walkTo(80.0f));
  EXPECT_NEAR(heroAt().y, 0.0f, 0.1f) << "across the bridge, not into the pit";
  EXPECT_EQ(rooms().currentRoomIndex(), 2);
  EXPECT_TRUE(spawner->enabled());
  ASSERT_TRUE(walkTo(100.0f));
  EXPECT_TRUE(veil->isDissolving);
  ASSERT_TRUE(game.RunUntil([&] { return !veil->enabled(); }, 60)) << "the veil dissolved away";
  EXPECT_FALSE(spawner->enabled()) << "its room is behind the hero";

  // The stick is not released this time: the way out lies ahead, and the hero keeps running until
  // the hub has loaded.
  game.Pad().SetAxis(engine::GamepadElement::LeftStickX, 1.0f);
  ASSERT_TRUE(game.RunUntilReal([&] { return game.SettledIn(k_Hub); })) << "out into the hub";
  EXPECT_EQ(game.game()->DeathCount, 0);
}

}  // namespace
