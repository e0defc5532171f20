/*
 * Plays a two-stop camera cinematic from a trigger volume and checks what it takes from the player
 * and when it gives it back. Entering the volume starts the trigger, which drives the camera's
 * cinematics; reached stops and screen calls land in two lists that the tests compare in order.
 * The tests cover a full run, a run skipped because its flag is already up, a first run that
 * raises the flag, and a trigger destroyed during or before play. Timing matters, since each check
 * falls between two known moments of the timeline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/World.h"
#include "level/Triggers/LevelScreenHooks.h"
#include "level/Triggers/TriggerCinematic.h"
#include "tests/level/LevelTestScene.h"
#include "tests/level/Props/PropSceneBuilder.h"
#include "tests/support/ScopedGlobals.h"

namespace {

// A camera that follows the hero, two places to look at, and a cinematic volume at x 10 whose
// two stops are recorded as they are raised; the screen's HUD and letterbox calls are recorded
// in place of the UI's.
struct CinematicScene {
  // Declared before the level: the level's teardown still reaches them.
  testsupport::ScopedOverride<LevelScreenHooks> hooks{LevelScreenHooks::Installed(), {}};
  std::vector<int> steps;
  std::vector<std::string> screen;
  level_test::LevelScene level{{0.0f, 0.0f}};
  engine::CameraCinematics* cinematics = nullptr;
  TriggerCinematic* trigger = nullptr;

  explicit CinematicScene(const std::string& flag = "") {
    // The override restores the previous hooks when the scene ends. Until then these lambdas write
    // to this object, so it must stay where it was built.
    LevelScreenHooks& installed = LevelScreenHooks::Installed();
    installed.showHUD = [this](bool show) { screen.push_back(show ? "hud on" : "hud off"); };
    installed.showLetterBox = [this] { screen.emplace_back("letterbox on"); };
    installed.hideLetterBox = [this] { screen.emplace_back("letterbox off"); };
    level.manager->GameState = GameState::InLevel;
    engine::GameObject* camera = prop_test::BuildOne(
        {{"name", "Camera"},
         {"position", {0, 0, -10}},
         {"components",
          {{{"type", "Camera"}, {"orthographicSize", 5}},
           {{"type", "CameraRig"}, {"horizontalFollowSmoothness", 0}, {"verticalFollowSmoothness", 0}},
           {{"type", "CameraCinematics"}, {"endDuration", 0.5}}}}});
    cinematics = camera->GetComponent<engine::CameraCinematics>();
    camera->GetComponent<engine::CameraRig>()->AddCameraTarget(level.hero->transform());
    // Each stop eases in for 0.5 s and holds for 0.5 s, so the two take 2 s, and the camera's
    // endDuration adds 0.5 s: about 2.5 s in all.
    auto stop = [](const char* target, float zoom) {
      return nlohmann::json{{"cinematicTarget",
                             {{"targetTransform", target}, {"easeInDuration", 0.5}, {"holdDuration", 0.5}, {"zoom", zoom}}},
                            {"onTargetReached", nlohmann::json::array()}};
    };
    // The timeline names its targets by id although they come later in the array, so all three
    // objects have to be built in one call. The trigger is the first root returned.
    const std::vector<engine::GameObject*> roots = prop_test::Build(nlohmann::json::array(
        {{{"name", "Cinematic"},
          {"position", {10, 0}},
          {"components",
           {{{"type", "TriggerCinematic"},
             {"size", {2, 4}},
             {"playOnceFlag", flag},
             {"cinematicTimeline", {stop("far", 2.0f), stop("farther", 0.0f)}}}}}},
         {{"name", "Far"}, {"id", "far"}, {"position", {30, 5}}},
         {{"name", "Farther"}, {"id", "farther"}, {"position", {40, 5}}}}));
    trigger = roots.front()->GetComponent<TriggerCinematic>();
    for (int i = 0; i < 2; ++i) {
      // The index is captured by value, so each listener records its own stop. Only a true signal
      // counts as reached.
      trigger->cinematicTimeline[static_cast<std::size_t>(i)].onTargetReached.AddListener([this, i](bool on) {
        if (on) steps.push_back(i);
      });
    }
    level.Frames(2);
  }
  // Two frames let the volume notice the hero and the trigger act on it. Tests that check for
  // playing right after this depend on that.
  void Enter() {
    level.MoveHero({10.0f, 0.5f});
    level.Frames(2);
  }
  bool InputTaken() const { return level.hero->tempDisableActive(); }
  bool Invincible() const { return level.health->isInvincible(); }
};

using Steps = std::vector<int>;
using Calls = std::vector<std::string>;

TEST(TriggerCinematicTest, PlaysItsStopsWithTheHerosInputAndTheHUDAwayAndGivesThemBack) {
  CinematicScene s;
  EXPECT_FLOAT_EQ(s.trigger->cinematicTimeline[1].cinematicTarget.zoom, 1.0f) << "an authored zoom of 0 plays as 1";
  s.Enter();
  ASSERT_TRUE(s.trigger->isPlaying());
  EXPECT_TRUE(s.cinematics->isPlaying());
  EXPECT_EQ(s.cinematics->cinematicTargets.size(), 2u);
  EXPECT_TRUE(s.InputTaken());
  EXPECT_TRUE(s.Invincible());
  EXPECT_EQ(s.screen, (Calls{"hud off", "letterbox on"}));

  // At 1.1 s the first stop's second is over and the next is still easing in. At 2.1 s both stops
  // are done, and at 3.1 s the 2.5 s total has passed, so everything must be back.
  s.level.Seconds(1.1f);
  EXPECT_EQ(s.steps, Steps{0});
  s.level.Seconds(1.0f);
  EXPECT_EQ(s.steps, (Steps{0, 1}));
  s.level.Seconds(1.0f);
  EXPECT_FALSE(s.trigger->isPlaying());
  EXPECT_FALSE(s.InputTaken());
  EXPECT_FALSE(s.Invincible());
  EXPECT_EQ(s.screen, (Calls{"hud off", "letterbox on", "hud on", "letterbox off"}));
  EXPECT_TRUE(s.cinematics->cinematicTargets.empty());

  // Out and back in: once per trigger.
  s.level.MoveHero({0.0f, 0.5f});
  s.level.Frames(2);
  s.Enter();
  EXPECT_FALSE(s.trigger->isPlaying());
  EXPECT_EQ(s.steps, (Steps{0, 1}));
}

TEST(TriggerCinematicTest, WithItsFlagAlreadyRaisedItOnlyRaisesItsStopsInOrderAndTakesNothingAway) {
  CinematicScene s("SeenTheFar");
  // The flag has to be up before the hero enters, because entry is when the trigger decides
  // between playing and skipping.
  s.level.manager->LevelFlags.emplace_back("SeenTheFar");
  s.Enter();
  // Both stops are in the list after the two frames of Enter, so a skip raises them without
  // waiting out the timeline. Whatever hangs on the stops still happens for a player who has seen
  // it.
  EXPECT_EQ(s.steps, (Steps{0, 1}));
  EXPECT_FALSE(s.trigger->isPlaying());
  EXPECT_FALSE(s.cinematics->isPlaying());
  EXPECT_FALSE(s.InputTaken());
  EXPECT_TRUE(s.screen.empty()) << "a skipped cinematic leaves the HUD as it was";
  // Skipping must not add the flag a second time.
  EXPECT_EQ(s.level.manager->LevelFlags.size(), 1u);
}

TEST(TriggerCinematicTest, ItsFlagIsRaisedTheFirstTimeItPlays) {
  CinematicScene s("SeenTheFar");
  s.Enter();
  EXPECT_TRUE(s.trigger->isPlaying());
  EXPECT_EQ(s.level.manager->LevelFlags, std::vector<std::string>{"SeenTheFar"});
}

TEST(TriggerCinematicTest, DestroyedWhilePlayingItGivesEverythingBackAndHearsNoMore) {
  CinematicScene s;
  s.Enter();
  ASSERT_TRUE(s.trigger->isPlaying());
  engine::World::Destroy(&s.trigger->gameObject());
  s.level.Frames(1);
  EXPECT_FALSE(s.InputTaken());
  EXPECT_FALSE(s.Invincible());
  EXPECT_EQ(s.screen, (Calls{"hud off", "letterbox on", "hud on", "letterbox off"}));
  // The camera outlives the trigger, so its event is raised by hand here. An empty step list shows
  // that the destroyed trigger no longer passes it on, and the 2 s that follow cover the stops
  // that were still to come.
  s.cinematics->OnCinematicTargetReached.Invoke(0);
  s.level.Seconds(2.0f);
  EXPECT_TRUE(s.steps.empty());
}

TEST(TriggerCinematicTest, ATriggerThatNeverPlayedTouchesNothingWhenItGoes) {
  CinematicScene s;
  // The input is disabled by the test and not by the trigger, so a trigger that handed input back
  // without having taken it would fail here.
  s.level.hero->DisableInputTemp(InputData::INPUT_TYPE_ALL);
  engine::World::Destroy(&s.trigger->gameObject());
  s.level.Frames(1);
  EXPECT_TRUE(s.InputTaken()) << "someone else's disable stays";
  EXPECT_TRUE(s.screen.empty());
}

}  // namespace
