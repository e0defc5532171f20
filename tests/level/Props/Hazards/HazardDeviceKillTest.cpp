/*
 * Runs hazard devices against a target at the origin and checks who dies and what the manager
 * records as the cause. Each table row carries a function that places its device and the time the
 * device needs, so one test body serves a whole table. The first table aims at the hero and
 * compares the name captured at the moment of death. The second aims at another object with health
 * and expects the hero's record to stay unset. A separate test covers the laser, which spares such
 * an object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "flow/Managers/GameManager.h"
#include "tests/level/Props/Hazards/HazardTestScene.h"
#include "tests/support/CaseNames.h"

using hazard_test::HazardScene;

namespace {

// A horizontal press that closes from the right on whatever stands at the origin.
nlohmann::json PressFromTheRight() {
  return {{"name", "Press"},
          {"template", "templates/Level/Crusher.json"},
          {"position", {2.5, 0}},
          {"set",
           {{{"component", "Crusher"},
             {"fields",
              {{"loopType", 2},
               {"waypoints",
                {{{"position", {0, 0}}, {"speed", 0.5}, {"waitTime", 0.1}, {"OnReachedWaypoint", nlohmann::json::array()}},
                 {{"position", {-2.2, 0}}, {"speed", 0.5}, {"waitTime", 5}, {"OnReachedWaypoint", nlohmann::json::array()}}}}}}}}}};
}

struct DeviceCase {
  const char* name;
  const char* hazardName;
  // Puts the device where it reaches the origin, where the victim stands.
  std::function<void(HazardScene&)> place;
  // Long enough for the device to act: the proximity mine has a 1.2 s countdown and gets 2 s,
  // while devices that kill on contact get 0.5 s.
  float seconds;
};

// GoogleTest finds this by its name and signature and prints the case name for a failing
// parameter.
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }

const DeviceCase k_Devices[] = {
    {"a crusher pressing the hero against a wall", "Crusher",
     [](HazardScene& s) {
       // The wall's right face lies at -0.85 + 1.2 / 2 = -0.25, just left of the hero, so the
       // press coming from the right has something to squeeze against.
       s.Wall({-0.85f, 0.0f}, {1.2f, 4.0f});
       // The unused int selects the overload that takes a single object and returns its root.
       s.Build(PressFromTheRight(), 0);
     },
     2.0f},
    {"a laser firing down onto the hero", "Lasers_Trip_tile",
     [](HazardScene& s) { s.Place("templates/Level/Lazer.json", {0.0f, 5.0f}); }, 1.6f},
    {"a proximity mine going off beside the hero", "ProxMine",
     [](HazardScene& s) { s.Place("templates/Level/ProximityMine.json", {1.5f, 0.0f}); }, 2.0f},
    {"a sea mine the hero bumps into", "SeaMine",
     [](HazardScene& s) { s.Place("templates/Level/SeaMine.json", {1.1f, 0.0f}); }, 0.5f},
    {"a drone flying into the hero", "Drone", [](HazardScene& s) { s.Place("templates/Level/Drone.json", {0.0f, 0.0f}); },
     0.5f},
    {"a trip laser strip across the hero", "Lasers_Trip_tile",
     [](HazardScene& s) { s.Place("templates/Level/TripLazers.json", {0.0f, 0.0f}); }, 0.5f},
};

class HazardDeviceKill : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(HazardDeviceKill, WritesItsHazardNameBeforeTheHeroDies) {
  HazardScene level({0.0f, 0.0f});
  GetParam().place(level);
  level.Seconds(GetParam().seconds);

  EXPECT_FALSE(level.health->isAlive());
  ASSERT_TRUE(level.nameAtDeath.has_value()) << "the hero never died";
  EXPECT_EQ(*level.nameAtDeath, GetParam().hazardName) << "the name must be on record when the death is raised";
}

INSTANTIATE_TEST_SUITE_P(Devices, HazardDeviceKill, ::testing::ValuesIn(k_Devices), testsupport::NameOfCase{});

// The same devices against something with health that is not the hero; the hero waits far away.
const DeviceCase k_OtherVictims[] = {
    {"a proximity mine's blast", "", [](HazardScene& s) { s.Place("templates/Level/ProximityMine.json", {1.5f, 0.0f}); },
     2.0f},
    {"a sea mine's blast", "",
     [](HazardScene& s) { s.Place("templates/Level/SeaMine.json", {1.05f, 0.0f}); }, 0.5f},
    {"a drone", "", [](HazardScene& s) { s.Place("templates/Level/Drone.json", {0.0f, 0.0f}); }, 0.5f},
    {"a trip laser strip", "", [](HazardScene& s) { s.Place("templates/Level/TripLazers.json", {0.0f, 0.0f}); }, 0.5f},
};

class HazardDeviceOtherVictim : public ::testing::TestWithParam<DeviceCase> {};

// The hazardName column is not read here, since what matters is that no name gets recorded.
TEST_P(HazardDeviceOtherVictim, KillsItWithoutTouchingTheHerosDeathRecord) {
  HazardScene level({-40.0f, 0.0f});
  Health* victim = level.Victim({0.0f, 0.0f});
  level.Frames(1);
  GetParam().place(level);
  level.Seconds(GetParam().seconds);

  EXPECT_FALSE(victim->isAlive());
  EXPECT_TRUE(level.health->isAlive());
  EXPECT_FALSE(level.manager->LastDeathHazard.has_value());
}

INSTANTIATE_TEST_SUITE_P(Devices, HazardDeviceOtherVictim, ::testing::ValuesIn(k_OtherVictims),
                         testsupport::NameOfCase{});

TEST(HazardDeviceKillTest, ALaserStopsAtSomethingThatIsNotTheHeroAndHarmsNothing) {
  HazardScene level({-40.0f, 0.0f});
  Health* victim = level.Victim({0.0f, 0.0f});
  level.Place("templates/Level/Lazer.json", {0.0f, 5.0f});
  // Twice the laser's 1 s warm-up, so the beam has been firing for a while when the victim is
  // checked.
  level.Seconds(2.0f);

  EXPECT_TRUE(victim->isAlive());
  EXPECT_FALSE(level.manager->LastDeathHazard.has_value());
}

}  // namespace
