/*
 * Checks a prop that hides and reveals itself by scaling, with its object inactive while hidden.
 * HiddenScene builds the bridge from its template at twice its width, so a prop that came back at
 * scale 1 instead of its own would fail. The tests then call Toggle, Hide or Reveal, let time
 * pass, and compare the active flag with the scale, because the two change at different moments.
 */
#include <gtest/gtest.h>

#include "level/Props/HiddenObject.h"
#include "tests/level/LevelTestScene.h"
#include "tests/level/Props/PropSceneBuilder.h"

namespace {

constexpr const char* k_Reveal = "open";  // the test bank's sound for the reveal event

// The hidden bridge as a level places it, scaled up so that its own scale is seen to come back.
struct HiddenScene {
  level_test::LevelScene level{{-30.0f, 0.0f}};
  HiddenObject* prop = nullptr;

  explicit HiddenScene(bool startHidden = true) {
    engine::GameObject* object = prop_test::BuildOne(
        {{"name", "Bridge"},
         {"template", "templates/Level/HiddenBridge.json"},
         {"scale", {2, 1, 1}},
         {"set", {{{"component", "HiddenObject"}, {"fields", {{"startHidden", startHidden}}}}}}});
    prop = object ? object->GetComponent<HiddenObject>() : nullptr;
    level.Frames(1);
  }
  bool Shown() const { return prop->gameObject().activeSelf(); }
  float ScaleX() const { return prop->transform().localScale().x; }
};

TEST(HiddenObjectTest, StartsHiddenAndToggleRevealsItGrowingBackToItsOwnScale) {
  HiddenScene s;
  ASSERT_NE(s.prop, nullptr);
  EXPECT_FALSE(s.Shown());
  EXPECT_FLOAT_EQ(s.ScaleX(), 0.0f);
  EXPECT_FLOAT_EQ(s.prop->initialScale.x, 2.0f);

  s.prop->Toggle();
  EXPECT_TRUE(s.Shown()) << "there at once, from nothing";
  EXPECT_FLOAT_EQ(s.ScaleX(), 0.0f);
  EXPECT_EQ(s.level.Played(k_Reveal), 1);
  // Still zero at 0.08 s and full by 0.68 s, so the growth has to fit between the two.
  s.level.Seconds(0.08f);
  EXPECT_FLOAT_EQ(s.ScaleX(), 0.0f) << "it waits a moment before growing";
  s.level.Seconds(0.6f);
  EXPECT_NEAR(s.ScaleX(), 2.0f, 1e-4f);
}

TEST(HiddenObjectTest, ToggleOnAShownPropHidesItAndItGoesOnlyOnceTheShrinkEnds) {
  HiddenScene s(false);
  EXPECT_TRUE(s.Shown());
  EXPECT_FLOAT_EQ(s.ScaleX(), 2.0f);
  s.prop->Toggle();
  EXPECT_EQ(s.level.Played(k_Reveal), 1);
  // Active at 0.4 s and gone at 0.6 s, so the object is switched off between those times.
  s.level.Seconds(0.4f);
  EXPECT_TRUE(s.Shown()) << "still shrinking";
  s.level.Seconds(0.2f);
  EXPECT_FALSE(s.Shown());
  EXPECT_NEAR(s.ScaleX(), 0.0f, 1e-4f);
}

TEST(HiddenObjectTest, ARevealSoonAfterAHideWinsAndThePropStays) {
  HiddenScene s(false);
  s.prop->Hide();
  s.level.Seconds(0.2f);
  s.prop->Reveal();
  // One second runs well past the point where the interrupted hide would have switched the object
  // off.
  s.level.Seconds(1.0f);
  EXPECT_TRUE(s.Shown()) << "the hide's end must not take it away";
  EXPECT_NEAR(s.ScaleX(), 2.0f, 1e-4f);
}

}  // namespace
