/*
 * Checks the random alpha of a flickering light against its authored colour and its longest wait.
 * LampScene builds a shape with the flicker on the same object, and the tests step frames while
 * reading the shape's colour.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/ShapeRenderer.h"
#include "level/Props/FlickerSprite.h"
#include "tests/level/LevelTestScene.h"
#include "tests/level/Props/PropSceneBuilder.h"

namespace {

struct LampScene {
  level_test::LevelScene level{{-30.0f, 0.0f}};
  FlickerSprite* flicker = nullptr;
  engine::ShapeRenderer* light = nullptr;

  // Frequency is a longest wait in seconds, not a rate: 0 changes the light every frame, 0.2 at
  // least five times a second.
  explicit LampScene(float frequency) {
    engine::GameObject* object = prop_test::BuildOne(
        {{"name", "Light"},
         {"components",
          {{{"type", "ShapeRenderer"}, {"shape", 2}, {"color", "#FFCC00CC"}},
           {{"type", "FlickerSprite"}, {"minIntensity", 0.25}, {"maxIntensity", 0.75}, {"frequency", frequency}}}}});
    flicker = object->GetComponent<FlickerSprite>();
    light = object->GetComponent<engine::ShapeRenderer>();
  }
};

TEST(FlickerSpriteTest, WithNoWaitItPicksANewAlphaEveryFrameWithinItsShareOfTheAuthoredOne) {
  LampScene s(0.0f);
  const float authored = s.flicker->startAlpha;
  // The authored alpha is hex CC, 204 / 255 = 0.8. With shares of 0.25 and 0.75 the light must
  // stay between 0.2 and 0.6.
  EXPECT_NEAR(authored, 0.8f, 0.01f);
  std::set<float> seen;
  for (int i = 0; i < 20; ++i) {
    s.level.Frames(1);
    const float a = s.light->color.a;
    EXPECT_GE(a, authored * 0.25f - 1e-6f);
    EXPECT_LE(a, authored * 0.75f + 1e-6f);
    EXPECT_FLOAT_EQ(s.light->color.r, 1.0f) << "the colour is kept";
    seen.insert(a);
  }
  // Random picks may repeat by chance, so two of the 20 frames are allowed to match earlier ones.
  EXPECT_GE(seen.size(), 18u);
}

TEST(FlickerSpriteTest, ItWaitsNoLongerThanItsFrequencyBetweenChanges) {
  LampScene s(0.2f);
  int changes = 0;
  float last = s.light->color.a;
  for (int i = 0; i < 100; ++i) {  // two seconds
    s.level.Frames(1);
    if (s.light->color.a != last) ++changes;
    last = s.light->color.a;
  }
  // Two seconds at 0.2 s each would give 10 changes; one is allowed to fall outside the window.
  EXPECT_GE(changes, 9) << "at least one change every 0.2 s";
  EXPECT_LT(changes, 100) << "not every frame";
}

}  // namespace
