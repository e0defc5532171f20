/*
 * Builds the laser strip from its level template and checks two things: that its length drives its
 * parts, and that switching it off and on removes the hazard and restores it. The first test sets
 * the length as scene JSON, so the value passes through the loader before any part is measured.
 * The second moves the hero onto the strip and reads health after a few frames.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeRenderer.h"
#include "level/Props/Hazards/TripLazers.h"
#include "tests/level/Props/Hazards/HazardTestScene.h"

using hazard_test::HazardScene;

namespace {

TEST(TripLazersTest, TheStripTakesItsLengthAndItsCapsSitAtTheEnds) {
  struct Case {
    float length;
    float cap;
  };
  // The caps sit at half the length on either side of the centre: 6 gives -3 and 3, and 4 gives -2
  // and 2.
  for (const Case c : {Case{6.0f, 3.0f}, Case{4.0f, 2.0f}}) {
    HazardScene level({-40.0f, 0.0f});
    nlohmann::json strip{{"name", "Strip"},
                         {"template", "templates/Level/TripLazers.json"},
                         {"position", {0, 0}},
                         {"set", {{{"component", "TripLazers"}, {"fields", {{"length", c.length}}}}}}};
    auto* lazers = level.Build(strip, 0)->GetComponent<TripLazers>();
    EXPECT_FLOAT_EQ(lazers->leftCap->transform().localPosition().x, -c.cap) << c.length;
    EXPECT_FLOAT_EQ(lazers->rightCap->transform().localPosition().x, c.cap) << c.length;
    EXPECT_FLOAT_EQ(lazers->boxCollider->size.x, c.length);
    EXPECT_FLOAT_EQ(dynamic_cast<engine::ShapeRenderer*>(lazers->lazerSprite.get())->size.x, c.length);
  }
}

TEST(TripLazersTest, SwitchedOffTheStripHidesAndLetsTheHeroThrough) {
  HazardScene level({-40.0f, 0.0f});
  auto* lazers = level.Place("templates/Level/TripLazers.json", {0.0f, 0.0f})->GetComponent<TripLazers>();
  level.Frames(1);
  lazers->SetEnabled(false);
  EXPECT_FALSE(lazers->lazerSprite->enabled());
  EXPECT_FALSE(lazers->boxCollider->enabled());
  level.MoveHero({0.0f, 0.0f});
  level.Frames(3);
  EXPECT_TRUE(level.health->isAlive());

  // The hero has not moved since, so switching on must kill someone already standing inside the
  // strip.
  lazers->SetEnabled(true);
  EXPECT_TRUE(lazers->lazerSprite->enabled());
  level.Frames(3);
  EXPECT_FALSE(level.health->isAlive());
  EXPECT_EQ(level.nameAtDeath.value_or("<none>"), "Lasers_Trip_tile");
}

}  // namespace
