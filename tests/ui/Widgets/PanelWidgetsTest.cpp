/*
 * Adds one widget per test to an object from MakeRect, drives the engine with Frame or Frames, and
 * reads the widget's effect back from anchors, text, colour, scale or position. Checks within a
 * test build on each other: the time gathered and the pose reached by one step are where the next
 * begins. The time scale is engine-wide state that two of the tests change, and the fixture's
 * TearDown puts it back to 1.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/text/Text.h"
#include "tests/ui/Widgets/WidgetTestSupport.h"
#include "ui/Widgets/FPSCounter.h"
#include "ui/Widgets/SafeArea.h"
#include "ui/Widgets/UIActivateAnim.h"

namespace {

using PanelWidgets = widgettest::WidgetTest;

// The anchors are the safe area's edges as fractions of the screen. For the notch case the lower
// edge is 100 / 2000 = 0.05 and the upper (100 + 1800) / 2000 = 0.95.
TEST_F(PanelWidgets, SafeAreaFitsTheAnchorsToTheScreensSafePart) {
  struct Case {
    const char* name;
    int width, height;
    engine::Rect safe;
    engine::Vector2 min, max;
  };
  const Case cases[] = {
      {"no cut-out", 1920, 1080, {0, 0, 1920, 1080}, {0, 0}, {1, 1}},
      {"left cut-out", 2000, 1000, {100, 0, 1900, 1000}, {0.05f, 0}, {1, 1}},
      {"notch and rounded bottom", 1000, 2000, {0, 100, 1000, 1800}, {0, 0.05f}, {1, 0.95f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea(c.safe);
    auto* panel = MakeRect(c.name);
    // No frame runs before the checks, so the component must have fitted the anchors by the time
    // it is added. The screen therefore has to be set first.
    panel->gameObject().AddComponent<SafeArea>();
    EXPECT_NEAR(panel->anchorMin.x, c.min.x, 1e-6f);
    EXPECT_NEAR(panel->anchorMin.y, c.min.y, 1e-6f);
    EXPECT_NEAR(panel->anchorMax.x, c.max.x, 1e-6f);
    EXPECT_NEAR(panel->anchorMax.y, c.max.y, 1e-6f);
  }
}

TEST_F(PanelWidgets, FrameCounterShowsTheMeanRateOnRealTimeInItsColourBand) {
  // With game time stopped, a counter that used scaled time would never reach its half second.
  engine::Time::SetTimeScale(0.0f);
  auto* text = MakeRect("FPS")->gameObject().AddComponent<engine::Text>();
  text->SetText("-");
  auto* counter = text->gameObject().AddComponent<FPSCounter>();
  counter->fpsText = text;
  struct Case {
    double dt;
    int frames;
    const char* shown;
    engine::Color color;
  };
  // Each row spans exactly half a second, as in 4 x 0.125 or 16 x 1/32. These are exact binary
  // fractions, so the sum meets the limit without rounding error.
  const Case cases[] = {
      {0.125, 4, "8", {1, 0, 0, 1}},
      {1.0 / 16.0, 8, "16", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
      {1.0 / 32.0, 16, "32", {0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Frames(c.frames - 1, c.dt);
    EXPECT_NE(text->text(), c.shown) << "not before the half second is up";
    Frames(1, c.dt);
    EXPECT_EQ(text->text(), c.shown);
    const engine::Color shown = text->settings().color;
    EXPECT_NEAR(shown.r, c.color.r, 1e-6f);
    EXPECT_NEAR(shown.g, c.color.g, 1e-6f);
    EXPECT_NEAR(shown.b, c.color.b, 1e-6f);
  }
  // A frame of no length makes the rate infinite: the text keeps its last number.
  Frames(1, 0.0);
  // Half a second passes again with the zero-length frame inside it. A plain count would give 17 /
  // 0.5 = 34, so the test also shows that the frame was not simply counted in.
  Frames(16, 1.0 / 32.0);
  EXPECT_EQ(text->text(), "32");
}

TEST_F(PanelWidgets, ActivateAnimPopsInOnGameTimeAndPopsOutThenHidesItsObject) {
  auto* rect = MakeRect("Popup", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 300}, {0, 50});
  engine::GameObject& popup = rect->gameObject();
  // A scale other than 1 shows that the pop-in returns to the object's own scale.
  popup.transform().SetLocalScale({2, 2, 1});
  Frame();  // the layout places it at local y 50
  auto* anim = popup.AddComponent<UIActivateAnim>();
  EXPECT_FLOAT_EQ(popup.transform().localScale().x, 0.0f) << "hidden from creation";

  engine::Time::SetTimeScale(0.0f);
  Frames(120);
  EXPECT_FLOAT_EQ(popup.transform().localScale().x, 0.0f) << "game time stands still";
  engine::Time::SetTimeScale(1.0f);
  Frames(25);  // inside the 0.5 s delay
  EXPECT_FLOAT_EQ(popup.transform().localScale().x, 0.0f);
  // Together with the 25 frames before, this makes 65 / 60 = 1.08 s of game time, enough for the
  // delay and the pop-in.
  Frames(40);
  EXPECT_NEAR(popup.transform().localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(popup.transform().localScale().z, 1.0f, 1e-4f);

  anim->SetEnabled(false);
  EXPECT_TRUE(popup.activeSelf()) << "the pop-out plays first";
  Frames(35);
  EXPECT_FALSE(popup.activeSelf());
  EXPECT_NEAR(popup.transform().localScale().x, 0.0f, 1e-4f);
  // The pop-out ends 20 units below the resting place at 50. The second showing must not take this
  // lowered position for its own.
  EXPECT_NEAR(popup.transform().localPosition().y, 30.0f, 1e-3f);

  // Shown again, it comes back to its own place.
  popup.SetActive(true);
  anim->SetEnabled(true);
  Frames(65);
  EXPECT_NEAR(popup.transform().localScale().x, 2.0f, 1e-4f);
  EXPECT_NEAR(popup.transform().localPosition().y, 50.0f, 1e-3f);
}

TEST_F(PanelWidgets, ActivateAnimReenabledDuringThePopOutStaysShown) {
  auto* rect = MakeRect("Popup");
  engine::GameObject& popup = rect->gameObject();
  auto* anim = popup.AddComponent<UIActivateAnim>();
  Frames(65);
  anim->SetEnabled(false);
  Frames(10);
  anim->SetEnabled(true);
  // Ten frames leave the pop-out unfinished. These 70 are long enough for it to have hidden the
  // object, had enabling not cancelled it.
  Frames(70);
  EXPECT_TRUE(popup.activeSelf());
  EXPECT_NEAR(popup.transform().localScale().x, 1.0f, 1e-4f);
}

}  // namespace
