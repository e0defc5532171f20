/*
 * Drives a crusher along its waypoints to check when it pushes, when it kills and when it plays
 * its smash. Press describes a crusher that shuts within a second and then waits, so each test
 * sees a single closing. The hero either stands free in its path, stands with a wall behind it, or
 * is kept far away.
 */
#include <gtest/gtest.h>

#include "engine/character/CharacterActor.h"
#include "engine/character/CharacterContact.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "level/Props/Hazards/Crusher.h"
#include "tests/level/Props/Hazards/HazardTestScene.h"

using hazard_test::HazardScene;

namespace {

// A press that closes from the right onto the origin, where the hero stands, and stays shut.
nlohmann::json Press(float closeSeconds) {
  // Waypoints are offsets from the start, so the press goes from x 2.5 to 2.5 - 2.2 = 0.3. The
  // wait of 5 s there outlasts the longest run below, 1.5 s. The id lets the waypoint's event name
  // the press itself as its target.
  return {{"name", "Press"},
          {"id", "press"},
          {"template", "templates/Level/Crusher.json"},
          {"position", {2.5, 0}},
          {"set",
           {{{"component", "Crusher"},
             {"fields",
              {{"loopType", 2},
               {"waypoints",
                {{{"position", {0, 0}}, {"speed", closeSeconds}, {"waitTime", 0.1}, {"OnReachedWaypoint", nlohmann::json::array()}},
                 {{"position", {-2.2, 0}},
                  {"speed", 1},
                  {"waitTime", 5},
                  {"OnReachedWaypoint",
                   {{{"target", "press"}, {"component", "Crusher"}, {"operation", "PlayHitEvent"}}}}}}}}}}}}};
}

TEST(CrusherTest, PushingTheHeroFromOneSideOnlyDoesNotKill) {
  HazardScene level;
  auto* crusher = level.Build(Press(0.5f), 0)->GetComponent<Crusher>();
  ASSERT_NE(crusher, nullptr);
  engine::CharacterActor* actor = level.heroObject->GetComponent<engine::CharacterActor>();
  bool pushReported = false;
  // 75 frames are 1.5 s, enough for the 0.1 s wait and the 0.5 s closing.
  for (int frame = 0; frame < 75; ++frame) {
    level.Frames(1);
    for (const engine::CharacterContact& contact : actor->contacts())
      pushReported |= contact.fromPlatform && contact.gameObject.get() == &crusher->gameObject();
  }
  EXPECT_TRUE(pushReported) << "the controller reports the press's push as a contact of the hero's move";
  EXPECT_TRUE(level.health->isAlive());
  EXPECT_LT(level.heroObject->transform().position().x, -0.5f) << "the hero was pushed along";
  // A push alone must not be noted as a cause of death either.
  EXPECT_FALSE(level.manager->LastDeathHazard.has_value());
}

TEST(CrusherTest, PinningTheHeroAgainstAWallKillsItAsTheCrusher) {
  HazardScene level;
  // The wall's right face is at -0.85 + 0.6 = -0.25, just where the left side of the hero's 0.5
  // wide capsule is, so there is no room to give way.
  level.Wall({-0.85f, 0.0f}, {1.2f, 4.0f});
  level.Build(Press(0.5f), 0);
  level.Seconds(1.5f);
  EXPECT_FALSE(level.health->isAlive());
  // The fallback text makes a failure show plainly that no death was recorded.
  EXPECT_EQ(level.nameAtDeath.value_or("<none>"), "Crusher");
}

TEST(CrusherTest, ItsWaypointEventsPlayItsSmash) {
  HazardScene level({-40.0f, 0.0f});
  auto* crusher = level.Build(Press(0.3f), 0)->GetComponent<Crusher>();
  ASSERT_TRUE(crusher->smashParticles);
  EXPECT_FALSE(crusher->smashParticles->isPlaying());
  // The 0.1 s wait and the 0.3 s closing end at 0.4 s, so the press is shut by now.
  level.Seconds(0.6f);
  EXPECT_TRUE(crusher->smashParticles->isPlaying()) << "the shut waypoint's event plays the smash";
}

TEST(CrusherTest, ItIsAWaypointMoverThatScenesStillDriveByItsMoverOperations) {
  HazardScene level({-40.0f, 0.0f});
  auto* crusher = level.Build(Press(0.5f), 0)->GetComponent<Crusher>();
  level.Frames(1);
  // Stopped after one frame. Left running, the press would be shut by 0.6 s, so an unchanged x
  // after a second shows that the stop held.
  crusher->SetActive(false);
  const float x = crusher->transform().position().x;
  level.Seconds(1.0f);
  EXPECT_FLOAT_EQ(crusher->transform().position().x, x) << "stopped by the mover's own operation";
}

}  // namespace
