/*
 * Follows a laser through its cycle: it is activated with its room, warms up with a narrowing
 * beam, then fires and kills the hero. LaserRoom places the template with its emitter at a height
 * of 5, so most tests differ just in where the hero stands and how long they run. Frames last 0.02
 * s and the warm-up 1 s, which is what the frame counts and waits are built on. Other tests stop
 * and restart the cycle, measure the beam, leave out required parts and put the laser on a moving
 * platform.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "flow/Managers/GameManager.h"
#include "level/Props/Hazards/Lazer.h"
#include "level/Triggers/RoomActivator.h"
#include "tests/level/Props/Hazards/HazardTestScene.h"

using hazard_test::HazardScene;

namespace {

// A laser 5 units above the origin, where the hero stands unless a test moves it.
struct LaserRoom {
  HazardScene level;
  engine::GameObject* emitter = nullptr;
  Lazer* laser = nullptr;
  engine::LineRenderer* line = nullptr;

  explicit LaserRoom(engine::Vector2 heroAt = {0.0f, 0.0f}) : level(heroAt) {
    emitter = level.Place("templates/Level/Lazer.json", {0.0f, 5.0f});
    laser = emitter->GetComponent<Lazer>();
    line = emitter->GetComponent<engine::LineRenderer>();
  }
  // How far below the emitter the beam ends.
  float BeamDepth() const { return -laser->endPoint->transform().localPosition().y; }
};

TEST(LazerTest, WarmsUpWithANarrowingBeamForItsWarmupTimeAndKillsOnlyAfterIt) {
  LaserRoom room;
  ASSERT_TRUE(room.laser->isSetUp());
  room.level.Frames(1);
  EXPECT_TRUE(room.laser->activated) << "its room begins when the scene starts";

  // Wider than the first warm-up width is expected to be, so the narrowing check also holds on the
  // first pass.
  float lastWidth = 2.0f;
  for (int frame = 0; frame < 45; ++frame) {  // 0.9 s of the 1 s warm-up
    room.level.Frames(1);
    ASSERT_FALSE(room.laser->isDeadly) << "frame " << frame;
    EXPECT_TRUE(room.line->enabled());
    EXPECT_LT(room.line->startWidth, lastWidth) << "the warm-up beam narrows, frame " << frame;
    lastWidth = room.line->startWidth;
  }
  EXPECT_TRUE(room.level.health->isAlive()) << "a warming beam does not kill";
  EXPECT_EQ(room.line->colorGradient.Evaluate(0.0f), room.laser->warmupGradient.Evaluate(0.0f));

  // With the earlier 1 + 45 frames this makes 52, or 1.04 s, just past the warm-up.
  room.level.Frames(6);  // past 1 s: firing
  EXPECT_TRUE(room.laser->isDeadly);
  EXPECT_FLOAT_EQ(room.line->startWidth, Lazer::fireWidth);
  EXPECT_EQ(room.line->colorGradient.Evaluate(0.0f), room.laser->fireGradient.Evaluate(0.0f));
  EXPECT_FALSE(room.level.health->isAlive());
  EXPECT_EQ(room.level.nameAtDeath.value_or("<none>"), "Lasers_Trip_tile");
}

TEST(LazerTest, TheFirstFiringFrameOnlyStartsTheBeamAndTheNextOneKills) {
  LaserRoom room;
  room.level.Frames(1);
  while (!room.laser->isDeadly) room.level.Frames(1);
  EXPECT_TRUE(room.level.health->isAlive()) << "the frame that starts the fire casts without killing";
  // The kill comes from a cast made while the laser is already deadly, which first happens in this
  // frame.
  room.level.Frames(1);
  EXPECT_FALSE(room.level.health->isAlive());
}

TEST(LazerTest, TheBeamEndsPastWhatItHitsOrAtItsReach) {
  LaserRoom room({-40.0f, 0.0f});
  // A floor whose top lies 10 units below the cast's start, 11 below the emitter.
  room.level.Wall({0.0f, -6.5f}, {4.0f, 1.0f});
  room.level.Frames(2);
  // The cast starts at 5 - 1 = 4 and meets the floor's top at -6.5 + 0.5 = -6, a distance of 10.
  // Adding the 1 unit above the start gives 11, and the beam runs another 0.15 into what it hits.
  EXPECT_NEAR(room.BeamDepth(), 11.15f, 1e-3f);
  EXPECT_NEAR(-room.line->GetPosition(1).y, 11.15f, 1e-3f) << "the line ends where its end point is";
  EXPECT_EQ(room.line->GetPosition(0).y, -1.0f);

  // The floor reaches from x = -2 to 2, so at x = 20 the beam finds nothing and takes its full
  // reach of 50.
  room.emitter->transform().SetPosition({20.0f, 5.0f, 0.0f});  // nothing below
  room.level.Frames(2);
  EXPECT_NEAR(room.BeamDepth(), 50.0f, 1e-4f);
}

TEST(LazerTest, LeavingTheRoomStopsItAndEnteringAgainStartsANewWarmup) {
  LaserRoom room({-40.0f, 0.0f});
  room.level.Seconds(1.5f);
  ASSERT_TRUE(room.laser->isDeadly);

  // Raised by hand, so the hero need not walk through a room.
  room.emitter->GetComponent<RoomActivator>()->RoomExited.Invoke();
  EXPECT_FALSE(room.laser->activated);
  EXPECT_FALSE(room.laser->isDeadly);
  EXPECT_FALSE(room.line->enabled());
  // Without this reset the next entry would resume the old warm-up and fire too early.
  EXPECT_EQ(room.laser->warmupTimer, 0.0f);
  room.level.Seconds(1.0f);
  EXPECT_FALSE(room.line->enabled()) << "a stopped laser draws nothing";

  room.emitter->GetComponent<RoomActivator>()->RoomEntered.Invoke();
  room.level.Seconds(0.5f);
  EXPECT_FALSE(room.laser->isDeadly) << "half-way through a new warm-up";
  // Together with the 0.5 s above this is 1.1 s since entering, past the warm-up.
  room.level.Seconds(0.6f);
  EXPECT_TRUE(room.laser->isDeadly);
}

TEST(LazerTest, SwitchingItOffAndOnAgainRestartsTheWarmup) {
  LaserRoom room({-40.0f, 0.0f});
  room.level.Seconds(1.5f);
  room.laser->SetEnabled(false);
  EXPECT_FALSE(room.laser->isDeadly);
  room.laser->SetEnabled(true);
  // Enabling activates the laser by itself, with no RoomEntered event raised here.
  EXPECT_TRUE(room.laser->activated);
  room.level.Seconds(0.5f);
  EXPECT_FALSE(room.laser->isDeadly);
}

TEST(LazerTest, AWarmupOfZeroOrLessFiresAtOnceWithoutDividing) {
  for (const float warmup : {0.0f, -1.0f}) {
    LaserRoom room({-40.0f, 0.0f});
    // Set before the first frame, so the laser never runs with the template's own warm-up.
    room.laser->warmupTime = warmup;
    room.level.Frames(2);
    EXPECT_TRUE(room.laser->isDeadly) << warmup;
    // Dividing the timer by a warm-up of zero could give an infinite or NaN width, which this
    // would catch.
    EXPECT_TRUE(std::isfinite(room.line->startWidth)) << warmup;
    EXPECT_FLOAT_EQ(room.line->startWidth, Lazer::fireWidth) << warmup;
  }
}

TEST(LazerTest, AnEmitterMissingARequiredPartIsReportedAndNeverFires) {
  HazardScene level({-40.0f, 0.0f});
  // Starts listening before the emitter is built, because the setup error may be logged during the
  // build.
  engine::LogCapture log;
  engine::GameObject* emitter = level.Build(
      nlohmann::json{{"name", "Bare Laser"},
                     {"components", {{{"type", "Rigidbody2D"}, {"bodyType", 1}}, {{"type", "LineRenderer"}}, {{"type", "Lazer"}}}}},
      0);
  // Longer than a normal warm-up, so a laser that ignored its failed setup would have fired by
  // now.
  level.Seconds(1.5f);
  Lazer* laser = emitter->GetComponent<Lazer>();
  EXPECT_FALSE(laser->isSetUp());
  EXPECT_FALSE(laser->isDeadly);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Lazer cannot be set up"));
}

TEST(LazerTest, ALaserRidingAMoverCastsFromWhereTheMoverCarriesIt) {
  HazardScene level({-40.0f, 0.0f});
  std::vector<engine::GameObject*> roots = level.Build(nlohmann::json::array(
      {{{"name", "Rail"},
        {"template", "templates/Level/MovingPlatform.json"},
        {"position", {0, 6}},
        {"children", {{{"name", "Rider"}, {"template", "templates/Level/Lazer.json"}, {"position", {0, -1}}}}}}}));
  // The floor spans x = -17 to 23 so that it stays under the laser as the platform moves. The
  // rider starts at 6 - 1 = 5, the same height as in LaserRoom, which is why the expected depth is
  // again 11.15.
  level.Wall({3.0f, -6.5f}, {40.0f, 1.0f});
  ASSERT_FALSE(roots.empty());
  engine::GameObject* rail = roots.front();
  Lazer* laser = rail->GetComponentInChildren<Lazer>();
  ASSERT_NE(laser, nullptr);
  const float startX = laser->transform().position().x;
  level.Seconds(2.0f);
  EXPECT_GT(laser->transform().position().x, startX + 1.0f) << "the mover carries the emitter";
  EXPECT_TRUE(laser->isDeadly);
  EXPECT_NEAR(-laser->endPoint->transform().localPosition().y, 11.15f, 1e-3f) << "still cast down onto the floor";
}

}  // namespace
