/*
 * Places a drone with the hero 40 units away and checks that its drawing bobs as BobHeight
 * predicts at the engine's current time, between about -0.5 and 0.5.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "level/Props/Hazards/Drone.h"
#include "tests/level/Props/Hazards/HazardTestScene.h"

using hazard_test::HazardScene;

namespace {

TEST(DroneTest, ItsDrawingBobsHalfAUnitAboutItsPlaceFromARandomPhase) {
  HazardScene level({-40.0f, 0.0f});
  auto* drone = level.Place("templates/Level/Drone.json", {0.0f, 3.0f})->GetComponent<Drone>();
  EXPECT_GE(drone->floatPhase, 0.0f);
  EXPECT_LE(drone->floatPhase, std::numbers::pi_v<float> / 2.0f);
  float lowest = 1.0f, highest = -1.0f;
  // At 0.02 s a frame this covers 2.4 s, and the checks after the loop need that run to reach both
  // extremes whatever phase was drawn.
  for (int frame = 0; frame < 120; ++frame) {
    level.Frames(1);
    const float y = drone->graphicsContainer->transform().localPosition().y;
    EXPECT_FLOAT_EQ(y, drone->BobHeight(engine::Time::time()));
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(highest, 0.5f, 0.02f);
  EXPECT_NEAR(lowest, -0.5f, 0.02f);
  EXPECT_FLOAT_EQ(drone->BobHeight(0.0f), std::sin(drone->floatPhase * std::numbers::pi_v<float> * 1.2f) * 0.5f);
}

}  // namespace
