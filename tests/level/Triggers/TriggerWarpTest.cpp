/*
 * Sends the hero through a pair of warp doors and checks position, gravity, invincibility and
 * fades along the way. A test opens the entrance through its switch, walks the hero in, then
 * advances time in steps that land between the stages: walk, fade out, arrival, fade in. The fade
 * hooks are replaced by plain waits that record their names, so the order can be read from one
 * list. Other tests remove the destination, the far door or the entrance itself, and the hero must
 * never be left stuck.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "level/Props/Switches/AnchorSwitch.h"
#include "level/Triggers/LevelScreenHooks.h"
#include "level/Triggers/TriggerWarp.h"
#include "level/Triggers/TriggerWarpExit.h"
#include "tests/level/LevelTestScene.h"
#include "tests/level/Props/PropSceneBuilder.h"
#include "tests/support/ScopedGlobals.h"

namespace {

// The two door templates 20 apart with the far door's arrival spot beside it, no camera and no
// UI (the fades stand still for their length); the fades asked for are recorded.
struct WarpScene {
  // The hooks and the fade list come before the level so that they outlive it. An entrance
  // destroyed in mid-warp asks for a fade, and that call must still find them.
  testsupport::ScopedOverride<LevelScreenHooks> hooks{LevelScreenHooks::Installed(), {}};
  std::vector<std::string> fades;
  level_test::LevelScene level{{-10.0f, 0.0f}};
  TriggerWarp* entrance = nullptr;
  TriggerWarpExit* far = nullptr;

  explicit WarpScene(bool withLocation = true) {
    LevelScreenHooks& installed = LevelScreenHooks::Installed();
    // The returned sequence holds nothing but a wait of the requested length, so the warp's later
    // steps run at the same times as with a real fade.
    installed.transitionExit = [this](float seconds, bool) {
      fades.emplace_back("out");
      return engine::Tweens::NewSequence().AppendInterval(seconds);
    };
    installed.transitionEnter = [this](float seconds, bool) {
      fades.emplace_back("in");
      return engine::Tweens::NewSequence().AppendInterval(seconds);
    };
    nlohmann::json door = {{"name", "Entrance"}, {"template", "templates/Level/WarpDoor.json"}, {"position", {0, 0}}};
    // Without a location the exit door is still named; only the arrival spot is missing.
    door["set"] = {{{"component", "TriggerWarp"},
                    {"fields", withLocation ? nlohmann::json{{"warpExit", "far"}, {"warpLocation", "spot"}}
                                            : nlohmann::json{{"warpExit", "far"}}}}};
    const std::vector<engine::GameObject*> roots = prop_test::Build(nlohmann::json::array(
        {door,
         {{"name", "Far"}, {"id", "far"}, {"template", "templates/Level/WarpDoorExit.json"}, {"position", {20, 0}}},
         {{"name", "Spot"}, {"id", "spot"}, {"position", {22, 0}}}}));
    entrance = roots[0]->GetComponent<TriggerWarp>();
    far = roots[1]->GetComponent<TriggerWarpExit>();
    level.Frames(1);
  }
  // The switch's event is raised directly, with no need to hit it. The second that follows gives
  // the panel time to slide before anyone walks in.
  void Open(WarpDoor& door) {
    door.doorSwitch->switchTriggered.Invoke(true);
    level.Seconds(1.0f);
  }
  void WalkInto(float x) {
    level.MoveHero({x, 1.0f});
    level.Frames(2);
  }
  float HeroX() const { return level.hero->transform().position().x; }
  // A local height of 0 is the shut position, which the tests use to tell that a door has closed.
  static float PanelY(const WarpDoor& door) { return door.doorTransform->transform().localPosition().y; }
};

TEST(TriggerWarpTest, TheWarpWalksFadesOutArrivesFadesInAndGivesTheHeroBack) {
  WarpScene s;
  ASSERT_NE(s.entrance, nullptr);
  ASSERT_NE(s.far, nullptr);
  s.Open(*s.entrance);
  s.WalkInto(0.3f);
  ASSERT_TRUE(s.entrance->isWarping);
  EXPECT_TRUE(s.level.health->isInvincible());
  EXPECT_FALSE(s.level.hero->gravityEnabled());
  // Counted from the entry, the checks fall at 0.4 s (walking), 0.6 s (fade out begun), 1.4 s
  // (still dark), 1.6 s (arrived, fade in begun) and 2.2 s (finished). Changing the length of one
  // stage shifts all the later ones.
  s.level.Seconds(0.4f);
  EXPECT_TRUE(s.fades.empty()) << "first the walk to the door";
  EXPECT_NEAR(s.HeroX(), 0.0f, 0.1f);
  s.level.Seconds(0.2f);
  EXPECT_EQ(s.fades, std::vector<std::string>{"out"});
  s.level.Seconds(0.8f);
  EXPECT_NEAR(s.HeroX(), 0.0f, 0.1f) << "still behind the fade";
  s.level.Seconds(0.2f);
  EXPECT_EQ(s.fades, (std::vector<std::string>{"out", "in"}));
  // The hero lands on the spot at 22 and not at the far door's own 20.
  EXPECT_NEAR(s.HeroX(), 22.0f, 1e-3f);
  EXPECT_TRUE(s.level.hero->gravityEnabled());
  EXPECT_FALSE(s.level.health->isInvincible());
  EXPECT_TRUE(s.entrance->isWarping) << "until the screen is back";
  s.level.Seconds(0.6f);
  EXPECT_FALSE(s.entrance->isWarping);
  s.level.Seconds(1.0f);
  EXPECT_FLOAT_EQ(s.PanelY(*s.entrance), 0.0f);
  EXPECT_FLOAT_EQ(s.PanelY(*s.far), 0.0f);
  EXPECT_FALSE(s.entrance->triggerEnabled());
  EXPECT_FALSE(s.far->triggerEnabled());
}

TEST(TriggerWarpTest, ADoorWithNowhereToGoSaysSoAndStaysShut) {
  // The capture must exist before the scene, because the constructor already runs the frame in
  // which the warning can be logged.
  engine::LogCapture log;
  WarpScene s(false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "ERROR: TriggerWarp missing a location to warp to"));
  s.Open(*s.entrance);
  EXPECT_FLOAT_EQ(s.PanelY(*s.entrance), 0.0f);
  EXPECT_FALSE(s.entrance->triggerEnabled());
  s.WalkInto(0.3f);
  EXPECT_FALSE(s.entrance->isWarping);
  EXPECT_TRUE(s.level.hero->gravityEnabled()) << "the hero is not swallowed";
}

TEST(TriggerWarpTest, WithTheFarDoorGoneTheEntranceStillTakesTheHeroToItsPlace) {
  WarpScene s;
  // The arrival spot is an object of its own, so it survives the far door and the warp can still
  // finish there.
  engine::World::Destroy(&s.far->gameObject());
  s.level.Frames(1);
  s.Open(*s.entrance);
  s.WalkInto(0.3f);
  ASSERT_TRUE(s.entrance->isWarping);
  s.level.Seconds(3.0f);
  EXPECT_FALSE(s.entrance->isWarping);
  EXPECT_NEAR(s.HeroX(), 22.0f, 1e-3f);
}

TEST(TriggerWarpTest, AnEntranceDestroyedPartWayPutsTheHeroThroughAndBringsTheScreenBack) {
  WarpScene s;
  s.Open(*s.entrance);
  s.WalkInto(0.3f);
  // One second lies between the start of the fade out and the arrival, so the hero is hidden but
  // not yet moved when the entrance goes.
  s.level.Seconds(1.0f);
  ASSERT_EQ(s.fades, std::vector<std::string>{"out"});
  engine::World::Destroy(&s.entrance->gameObject());
  s.level.Frames(1);
  // A single frame after the destruction everything is settled: teardown has to finish the warp at
  // once, as no later step of it will run.
  EXPECT_EQ(s.fades, (std::vector<std::string>{"out", "in"}));
  EXPECT_NEAR(s.HeroX(), 22.0f, 1e-3f);
  EXPECT_TRUE(s.level.hero->gravityEnabled());
  EXPECT_FALSE(s.level.health->isInvincible());
  s.level.Seconds(2.0f);
  EXPECT_NEAR(s.HeroX(), 22.0f, 0.5f) << "nothing left running moves it back";
  EXPECT_FALSE(s.far->triggerEnabled());
}

}  // namespace
